#include "platform/d3dx/mesh_x_read.h"

#include "platform/d3d8/d3d8_fvf.h"
#include "platform/d3dx/d3dx_fvf.h"
#include "platform/d3dx/mesh_x_check.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// The left-handed conversion gives back the file's own coordinates, winding and
// texture coordinates, which Assimp's X importer turns right-handed.
constexpr unsigned kImportSteps = aiProcess_ConvertToLeftHanded | aiProcess_Triangulate |
                                  aiProcess_JoinIdenticalVertices | aiProcess_ValidateDataStructure;

// One mesh of the file where a frame places it.
struct t_placed_mesh {
    const aiMesh *mesh;
    aiMatrix4x4 placement;
};

void PlaceMeshes(const aiScene *scene, const aiNode *node, const aiMatrix4x4 &parent,
                 std::vector<t_placed_mesh> &placed, std::vector<bool> &inFrame)
{
    aiMatrix4x4 placement = parent * node->mTransformation;
    for (unsigned i = 0; i < node->mNumMeshes; ++i) {
        placed.push_back({scene->mMeshes[node->mMeshes[i]], placement});
        inFrame[node->mMeshes[i]] = true;
    }
    for (unsigned i = 0; i < node->mNumChildren; ++i)
        PlaceMeshes(scene, node->mChildren[i], placement, placed, inFrame);
}

// Every mesh where its frames place it. Assimp's X importer lists the meshes outside
// every frame as the root frame's, in place of the root frame's own meshes, which it
// then hangs in no frame: those take the root frame's placement back, and the
// top-level ones stay where they are.
std::vector<t_placed_mesh> PlacedMeshes(const aiScene *scene, int topLevelMeshes)
{
    std::vector<t_placed_mesh> placed;
    std::vector<bool> inFrame(scene->mNumMeshes, false);
    const aiNode *root = scene->mRootNode;
    if (!root)
        return placed;
    if (topLevelMeshes > 0) {
        for (unsigned i = 0; i < root->mNumMeshes; ++i) {
            placed.push_back({scene->mMeshes[root->mMeshes[i]], aiMatrix4x4()});
            inFrame[root->mMeshes[i]] = true;
        }
        for (unsigned i = 0; i < root->mNumChildren; ++i)
            PlaceMeshes(scene, root->mChildren[i], root->mTransformation, placed, inFrame);
    } else {
        PlaceMeshes(scene, root, aiMatrix4x4(), placed, inFrame);
    }
    for (unsigned i = 0; i < scene->mNumMeshes; ++i)
        if (!inFrame[i])
            placed.push_back({scene->mMeshes[i], root->mTransformation});
    return placed;
}

// The vertex format that holds what any of the meshes has.
uint32_t JoinedFormat(const std::vector<t_placed_mesh> &placed)
{
    uint32_t fvf = D3DFVF_XYZ;
    for (const t_placed_mesh &p : placed) {
        if (p.mesh->HasNormals())
            fvf |= D3DFVF_NORMAL;
        if (p.mesh->HasVertexColors(0))
            fvf |= D3DFVF_DIFFUSE;
        if (p.mesh->HasTextureCoords(0))
            fvf |= D3DFVF_TEX1;
    }
    return fvf;
}

uint8_t ColourByte(float channel)
{
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Normals follow the inverse transpose of the placement, which for columns c0, c1, c2
// of its 3 x 3 part is (c1 x c2, c2 x c0, c0 x c1) / det: right under any scale. The
// length is dropped by normalising, the sign of det is kept.
aiVector3D PlaceNormal(const aiMatrix4x4 &m, const aiVector3D &n)
{
    aiVector3D c0(m.a1, m.b1, m.c1), c1(m.a2, m.b2, m.c2), c2(m.a3, m.b3, m.c3);
    aiVector3D placed = (c1 ^ c2) * n.x + (c2 ^ c0) * n.y + (c0 ^ c1) * n.z;
    if ((c0 * (c1 ^ c2)) < 0.0f)
        placed = -placed;
    float length = placed.Length();
    return length > 0.0f ? placed / length : placed;
}

static_assert(sizeof(aiVector3D) == 3 * sizeof(float), "positions and normals are copied as three floats");

// Writes vertex v of the placed mesh at the end of the joined vertices.
void AppendVertex(const t_placed_mesh &p, unsigned v, const t_fvf_layout &layout, std::vector<uint8_t> &out)
{
    size_t at = out.size();
    out.resize(at + static_cast<size_t>(layout.stride), 0);
    uint8_t *vertex = &out[at];
    aiVector3D position = p.placement * p.mesh->mVertices[v];
    std::memcpy(vertex, &position, 3 * sizeof(float));
    if (layout.normal >= 0 && p.mesh->HasNormals()) {
        aiVector3D normal = PlaceNormal(p.placement, p.mesh->mNormals[v]);
        std::memcpy(vertex + layout.normal, &normal, 3 * sizeof(float));
    }
    if (layout.diffuse >= 0) {
        aiColor4D c = p.mesh->HasVertexColors(0) ? p.mesh->mColors[0][v] : aiColor4D(1.0f, 1.0f, 1.0f, 1.0f);
        const uint8_t bgra[4] = {ColourByte(c.b), ColourByte(c.g), ColourByte(c.r), ColourByte(c.a)};
        std::memcpy(vertex + layout.diffuse, bgra, sizeof bgra);
    }
    if (layout.tex_sets > 0 && p.mesh->HasTextureCoords(0)) {
        const float uv[2] = {p.mesh->mTextureCoords[0][v].x, p.mesh->mTextureCoords[0][v].y};
        std::memcpy(vertex + layout.tex_offset[0], uv, sizeof uv);
    }
}

// Appends the faces of one material, each used vertex once, and its attribute range.
bool JoinMaterial(const std::vector<t_placed_mesh> &placed, uint32_t material, const t_fvf_layout &layout,
                  t_x_mesh_data &mesh, std::string &reason)
{
    D3DXATTRIBUTERANGE range = {material, static_cast<uint32_t>(mesh.indices.size() / 3), 0,
                                static_cast<uint32_t>(mesh.vertices.size() / layout.stride), 0};
    for (const t_placed_mesh &p : placed) {
        if (p.mesh->mMaterialIndex != material)
            continue;
        std::vector<int32_t> joined(p.mesh->mNumVertices, -1);
        for (unsigned f = 0; f < p.mesh->mNumFaces; ++f) {
            const aiFace &face = p.mesh->mFaces[f];
            if (face.mNumIndices != 3) {
                reason = "a face is not a triangle";
                return false;
            }
            for (unsigned k = 0; k < 3; ++k) {
                unsigned v = face.mIndices[k];
                if (joined[v] < 0) {
                    if (range.VertexStart + range.VertexCount >= kMostMeshVertices) {
                        reason = "more than " + std::to_string(kMostMeshVertices) + " vertices";
                        return false;
                    }
                    joined[v] = static_cast<int32_t>(range.VertexStart + range.VertexCount++);
                    AppendVertex(p, v, layout, mesh.vertices);
                }
                mesh.indices.push_back(static_cast<uint16_t>(joined[v]));
            }
            ++range.FaceCount;
        }
    }
    if (range.FaceCount > 0)
        mesh.attributes.push_back(range);
    return true;
}

t_color_value MaterialColour(const aiMaterial *material, const char *key, unsigned type, unsigned index,
                             const aiColor4D &fallback)
{
    aiColor4D c = fallback;
    material->Get(key, type, index, c);
    return {c.r, c.g, c.b, c.a};
}

D3DXMATERIAL ReadMaterial(const aiMaterial *material)
{
    D3DXMATERIAL read;
    read.MatD3D.diffuse = MaterialColour(material, AI_MATKEY_COLOR_DIFFUSE, aiColor4D(1.0f, 1.0f, 1.0f, 1.0f));
    read.MatD3D.ambient = MaterialColour(material, AI_MATKEY_COLOR_AMBIENT, aiColor4D(0.0f, 0.0f, 0.0f, 0.0f));
    read.MatD3D.specular = MaterialColour(material, AI_MATKEY_COLOR_SPECULAR, aiColor4D(0.0f, 0.0f, 0.0f, 1.0f));
    read.MatD3D.emissive = MaterialColour(material, AI_MATKEY_COLOR_EMISSIVE, aiColor4D(0.0f, 0.0f, 0.0f, 1.0f));
    read.MatD3D.power = 0.0f;
    material->Get(AI_MATKEY_SHININESS, read.MatD3D.power);
    aiString texture;
    if (material->GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS)
        read.TextureFilename = texture.C_Str();
    return read;
}

}  // namespace

bool ReadXMesh(const uint8_t *bytes, size_t size, t_x_mesh_data &mesh, std::string &reason)
{
    int topLevelMeshes = 0;
    if (!CheckXText(bytes, size, topLevelMeshes, reason))
        return false;
    Assimp::Importer importer;
    const aiScene *scene = importer.ReadFileFromMemory(bytes, size, kImportSteps, "x");
    if (!scene) {
        reason = importer.GetErrorString();
        return false;
    }

    std::vector<t_placed_mesh> placed = PlacedMeshes(scene, topLevelMeshes);
    mesh = t_x_mesh_data();
    mesh.fvf = JoinedFormat(placed);
    mesh.vertex_size = D3DXGetFVFVertexSize(mesh.fvf);
    t_fvf_layout layout = DecodeFVF(mesh.fvf);
    for (unsigned m = 0; m < scene->mNumMaterials; ++m) {
        mesh.materials.push_back(ReadMaterial(scene->mMaterials[m]));
        if (!JoinMaterial(placed, m, layout, mesh, reason))
            return false;
    }
    return true;
}

}  // namespace platform
