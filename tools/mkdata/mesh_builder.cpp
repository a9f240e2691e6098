/*
 * Collects the triangles of one mesh and turns them into an indexed t_x_mesh. Callers add
 * materials and select one, may set a vertex colour, and push and pop placements. Each Triangle
 * call transforms its corners by the top placement, drops faces of near-zero area, orders the
 * corners to face along their normals, and records the current material and colour. ProjectUVs can
 * overwrite the UVs of recent triangles. Build then merges identical corners into shared vertices
 * and normals.
 */
#include "mesh_builder.h"

#include "mkdata_fail.h"

#include <map>
#include <tuple>

namespace {

// Exact keys: equal floats join, nothing else does, so joining never moves a vertex.
using t_vertex_key = std::tuple<float, float, float, float, float, float, float, float, float>;
using t_normal_key = std::tuple<float, float, float>;

// -0 and 0 are one value for joining.
float Canonical(float v)
{
    // -0.0 == 0 is true, so both signs become +0.0 before they go into a key.
    return v == 0 ? 0.0f : v;
}

}  // namespace

t_x_material Material(const t_rgba &colour, const std::string &texture)
{
    t_x_material material;
    material.diffuse = colour;
    material.texture = texture;
    return material;
}

int CMeshBuilder::AddMaterial(const t_x_material &material)
{
    m_materialList.push_back(material);
    // Returns the index the new material gets (0 for the first), which is the value SetMaterial
    // accepts.
    return static_cast<int>(m_materialList.size()) - 1;
}

void CMeshBuilder::SetMaterial(int index)
{
    if (index < 0 || index >= static_cast<int>(m_materialList.size()))
        Fail("a model chose material %d of %zu", index, m_materialList.size());
    m_material = index;
}

void CMeshBuilder::SetColour(const t_rgba &colour)
{
    m_colour = colour;
    // Once this has been called, Build stores a colour for every vertex, including those from
    // triangles added earlier, which carry whatever m_colour held then.
    m_coloured = true;
}

void CMeshBuilder::PushPlacement(const t_placement &placement)
{
    // The new placement is multiplied on the right of the current top, so it is nested inside
    // every placement already pushed.
    m_placements.push_back(m_placements.back() * placement);
}

void CMeshBuilder::PopPlacement()
{
    // The last entry cannot be popped, so Triangle always has a top placement to read.
    if (m_placements.size() < 2)
        Fail("%s", "a model popped a placement it did not push");
    m_placements.pop_back();
}

void CMeshBuilder::Triangle(const t_corner &a, const t_corner &b, const t_corner &c)
{
    const t_placement &placement = m_placements.back();
    t_corner placed[3] = {a, b, c};
    for (t_corner &corner : placed) {
        corner.position = placement.Point(corner.position);
        corner.normal = placement.Normal(corner.normal);
    }
    t_vec3 face = Cross(placed[1].position - placed[0].position, placed[2].position - placed[0].position);
    // A degenerate face returns before any corner or material is recorded, which keeps m_materials
    // at exactly one entry per three corners.
    if (Length(face) < 1e-6f)
        return;
    // The cross product of the first two edges points to the front of a clockwise
    // triangle in a left-handed space.
    t_vec3 facing = placed[0].normal + placed[1].normal + placed[2].normal;
    // If the winding disagrees with the summed corner normals, swapping two corners reverses it.
    if (Dot(face, facing) < 0)
        std::swap(placed[1], placed[2]);
    for (const t_corner &corner : placed)
        m_corners.push_back({corner, m_colour});
    m_materials.push_back(m_material);
}

void CMeshBuilder::ProjectUVs(int first, const std::function<t_vec2(const t_vec3 &position)> &uvOf)
{
    // first counts triangles, so its corners start at first*3. For example, first 10 starts at
    // corner 30 and runs to the end.
    for (size_t i = static_cast<size_t>(first) * 3; i < m_corners.size(); ++i)
        m_corners[i].corner.uv = uvOf(m_corners[i].corner.position);
}

t_x_mesh CMeshBuilder::Build(const std::string &name, bool joinVertices) const
{
    if (m_materialList.empty())
        Fail("the mesh %s has no material", name.c_str());
    t_x_mesh mesh;
    mesh.name = name;
    mesh.materials = m_materialList;
    mesh.triangleMaterials = m_materials;
    std::map<t_vertex_key, uint32_t> vertices;
    std::map<t_normal_key, uint32_t> normals;
    for (size_t i = 0; i < m_corners.size(); i += 3) {
        t_x_triangle triangle, normalTriangle;
        for (int k = 0; k < 3; ++k) {
            const t_placed_corner &pc = m_corners[i + k];
            const t_vec3 &p = pc.corner.position;
            const t_vec3 &n = pc.corner.normal;
            t_vertex_key vertexKey{Canonical(p.x), Canonical(p.y), Canonical(p.z), Canonical(pc.corner.uv.x),
                                   Canonical(pc.corner.uv.y), pc.colour.r, pc.colour.g, pc.colour.b, pc.colour.a};
            t_normal_key normalKey{Canonical(n.x), Canonical(n.y), Canonical(n.z)};
            auto vertex = vertices.end();
            // Without joining, the lookup is skipped, so every corner gets its own vertex and its
            // own normal. insert_or_assign then overwrites the map entry, but that entry is never
            // looked up again.
            if (joinVertices)
                vertex = vertices.find(vertexKey);
            if (vertex == vertices.end()) {
                // A new vertex takes the next index. Its position, UV and optional colour are
                // appended together, so all the arrays stay aligned.
                vertex = vertices.insert_or_assign(vertexKey, static_cast<uint32_t>(mesh.positions.size())).first;
                mesh.positions.push_back(p);
                mesh.uvs.push_back(pc.corner.uv);
                if (m_coloured)
                    mesh.colours.push_back(pc.colour);
            }
            auto normal = normals.end();
            if (joinVertices)
                normal = normals.find(normalKey);
            if (normal == normals.end()) {
                normal = normals.insert_or_assign(normalKey, static_cast<uint32_t>(mesh.normals.size())).first;
                mesh.normals.push_back(n);
            }
            triangle[k] = vertex->second;
            normalTriangle[k] = normal->second;
        }
        mesh.triangles.push_back(triangle);
        mesh.normalTriangles.push_back(normalTriangle);
    }
    // A mesh with 65535 or more vertices fails, so every index fits in 16 bits.
    if (mesh.positions.size() >= 65535)
        Fail("the mesh %s has %zu vertices, more than 16-bit indices reach", name.c_str(), mesh.positions.size());
    return mesh;
}

t_x_frame CMeshBuilder::BuildModel(const std::string &meshName, bool joinVertices) const
{
    t_x_frame root;
    root.name = "Root";
    root.meshes.push_back(Build(meshName, joinVertices));
    return root;
}
