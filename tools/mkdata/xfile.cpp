/*
 * Writes a tree of frames as an X text file, and flattens the same tree into placed triangles.
 * EncodeXFile writes the header and hands the root to PutFrame. PutFrame recurses: each frame
 * writes its transform matrix, then its meshes through PutMesh, then its children, with one more
 * space of indent per level. PutMesh checks the mesh before writing anything of it, then writes
 * positions and faces, normals, optional texture coordinates and vertex colours, and the material
 * list. ModelTriangles walks the same tree depth first and combines placements from the root down.
 */
#include "xfile.h"

#include "mkdata_fail.h"

#include <cmath>
#include <cstdio>

namespace {

// Every real with six decimals: the decimal point is always there, and a value that
// rounds to zero is written without a sign.
void PutReal(std::string &out, float value)
{
    char text[32];
    // A value such as -3e-7 is replaced by 0.0 before formatting, so it comes out as 0.000000 and
    // not -0.000000. The value is widened to double to match the %f conversion.
    std::snprintf(text, sizeof text, "%.6f", std::fabs(value) < 5e-7f ? 0.0 : static_cast<double>(value));
    out += text;
}

void PutInt(std::string &out, uint32_t value)
{
    out += std::to_string(value);
}

void Indent(std::string &out, int depth)
{
    out.append(static_cast<size_t>(depth), ' ');
}

// Elements of an array of records: "," between them, ";" after the last.
const char *Separator(size_t i, size_t count)
{
    // With a count of 3, elements 0 and 1 end in a comma and element 2 ends in a semicolon.
    return i + 1 < count ? ",\n" : ";\n";
}

void PutVectors(std::string &out, int depth, const std::vector<t_vec3> &vectors)
{
    Indent(out, depth);
    // Each list opens with its element count. Then comes one line per vector, with three reals
    // each followed by ';', for example 1.000000;0.000000;0.000000; and then the separator.
    PutInt(out, static_cast<uint32_t>(vectors.size()));
    out += ";\n";
    for (size_t i = 0; i < vectors.size(); ++i) {
        Indent(out, depth);
        for (float c : {vectors[i].x, vectors[i].y, vectors[i].z}) {
            PutReal(out, c);
            out += ';';
        }
        out += Separator(i, vectors.size());
    }
}

void PutTriangles(std::string &out, int depth, const std::vector<t_x_triangle> &triangles)
{
    Indent(out, depth);
    PutInt(out, static_cast<uint32_t>(triangles.size()));
    out += ";\n";
    for (size_t i = 0; i < triangles.size(); ++i) {
        Indent(out, depth);
        // Every face is written with a corner count of 3, followed by its three indices separated
        // by commas.
        out += "3;";
        PutInt(out, triangles[i][0]);
        out += ',';
        PutInt(out, triangles[i][1]);
        out += ',';
        PutInt(out, triangles[i][2]);
        out += ';';
        out += Separator(i, triangles.size());
    }
}

void PutMaterial(std::string &out, int depth, const t_x_material &material)
{
    Indent(out, depth);
    out += "Material {\n";
    Indent(out, depth + 1);
    for (float c : {material.diffuse.r, material.diffuse.g, material.diffuse.b, material.diffuse.a}) {
        PutReal(out, c);
        out += ';';
    }
    out += ";\n";
    Indent(out, depth + 1);
    PutReal(out, material.power);
    out += ";\n";
    for (const t_vec3 &colour : {material.specular, material.emissive}) {
        Indent(out, depth + 1);
        for (float c : {colour.x, colour.y, colour.z}) {
            PutReal(out, c);
            out += ';';
        }
        out += ";\n";
    }
    if (!material.texture.empty()) {
        Indent(out, depth + 1);
        out += "TextureFilename {\n";
        Indent(out, depth + 2);
        out += "\"" + material.texture + "\";\n";
        Indent(out, depth + 1);
        out += "}\n";
    }
    Indent(out, depth);
    out += "}\n";
}

void CheckMesh(const t_x_mesh &mesh)
{
    size_t count = mesh.triangles.size();
    // The counts must agree before any index is read. There must be one normal triangle and one
    // material index per triangle, and texture coordinates and colours must be either absent or
    // one per position. At least one material is required, and there must be fewer than 65535
    // positions.
    bool consistent = mesh.normalTriangles.size() == count && mesh.triangleMaterials.size() == count &&
                      (mesh.uvs.empty() || mesh.uvs.size() == mesh.positions.size()) &&
                      (mesh.colours.empty() || mesh.colours.size() == mesh.positions.size()) &&
                      !mesh.materials.empty() && mesh.positions.size() < 65535;
    // The index checks run only while the counts agree, so triangle i is never looked up past the
    // end of the normal-triangle or material lists. The first bad index stops the loop.
    for (size_t i = 0; consistent && i < count; ++i)
        for (int k = 0; k < 3; ++k)
            consistent = consistent && mesh.triangles[i][k] < mesh.positions.size() &&
                         mesh.normalTriangles[i][k] < mesh.normals.size() && mesh.triangleMaterials[i] >= 0 &&
                         static_cast<size_t>(mesh.triangleMaterials[i]) < mesh.materials.size();
    // A mesh with no triangles fails too, even when every list agrees.
    if (!consistent || count == 0)
        Fail("the mesh %s is not consistent", mesh.name.c_str());
}

void PutMesh(std::string &out, int depth, const t_x_mesh &mesh)
{
    // Checking first means Fail ends the run before any text of this mesh has been appended.
    CheckMesh(mesh);
    Indent(out, depth);
    out += "Mesh " + mesh.name + " {\n";
    PutVectors(out, depth + 1, mesh.positions);
    PutTriangles(out, depth + 1, mesh.triangles);

    Indent(out, depth + 1);
    out += "MeshNormals {\n";
    PutVectors(out, depth + 2, mesh.normals);
    PutTriangles(out, depth + 2, mesh.normalTriangles);
    Indent(out, depth + 1);
    out += "}\n";

    if (!mesh.uvs.empty()) {
        Indent(out, depth + 1);
        out += "MeshTextureCoords {\n";
        Indent(out, depth + 2);
        PutInt(out, static_cast<uint32_t>(mesh.uvs.size()));
        out += ";\n";
        for (size_t i = 0; i < mesh.uvs.size(); ++i) {
            Indent(out, depth + 2);
            PutReal(out, mesh.uvs[i].x);
            out += ';';
            PutReal(out, mesh.uvs[i].y);
            out += ';';
            out += Separator(i, mesh.uvs.size());
        }
        Indent(out, depth + 1);
        out += "}\n";
    }

    if (!mesh.colours.empty()) {
        Indent(out, depth + 1);
        out += "MeshVertexColors {\n";
        Indent(out, depth + 2);
        PutInt(out, static_cast<uint32_t>(mesh.colours.size()));
        out += ";\n";
        for (size_t i = 0; i < mesh.colours.size(); ++i) {
            Indent(out, depth + 2);
            // Each colour line starts with the index of the position it belongs to. The four
            // channels follow, and an extra semicolon closes the record.
            PutInt(out, static_cast<uint32_t>(i));
            out += ';';
            const t_rgba &c = mesh.colours[i];
            for (float channel : {c.r, c.g, c.b, c.a}) {
                PutReal(out, channel);
                out += ';';
            }
            out += ';';
            out += Separator(i, mesh.colours.size());
        }
        Indent(out, depth + 1);
        out += "}\n";
    }

    Indent(out, depth + 1);
    out += "MeshMaterialList {\n";
    Indent(out, depth + 2);
    // The material count comes first, then the face count, then one material index per triangle.
    // The materials themselves follow in index order, so index i selects the i-th one written.
    PutInt(out, static_cast<uint32_t>(mesh.materials.size()));
    out += ";\n";
    Indent(out, depth + 2);
    PutInt(out, static_cast<uint32_t>(mesh.triangleMaterials.size()));
    out += ";\n";
    for (size_t i = 0; i < mesh.triangleMaterials.size(); ++i) {
        Indent(out, depth + 2);
        PutInt(out, static_cast<uint32_t>(mesh.triangleMaterials[i]));
        // The list of indices ends in two semicolons in this version of the format.
        out += i + 1 < mesh.triangleMaterials.size() ? ",\n" : ";;\n";
    }
    for (const t_x_material &material : mesh.materials)
        PutMaterial(out, depth + 2, material);
    Indent(out, depth + 1);
    out += "}\n";

    Indent(out, depth);
    out += "}\n";
}

void PutFrame(std::string &out, int depth, const t_x_frame &frame)
{
    Indent(out, depth);
    out += "Frame " + frame.name + " {\n";
    Indent(out, depth + 1);
    out += "FrameTransformMatrix {\n";
    // The file's matrix transforms row vectors: its rows are the images of the x, y
    // and z axes, then the translation.
    const float(*m)[4] = frame.placement.m;
    for (int row = 0; row < 4; ++row) {
        Indent(out, depth + 2);
        for (int column = 0; column < 4; ++column) {
            // The placement is read transposed. For output rows 0 to 2, column c takes m[c][row];
            // for row 3 it takes m[c][3], so m's fourth column becomes the translation row. The
            // fourth output column is 0, 0, 0, 1.
            float value = column < 3 ? m[column][row < 3 ? row : 3] : (row < 3 ? 0.0f : 1.0f);
            PutReal(out, value);
            // Reals within a row are separated by commas, rows end in ",\n", and the whole matrix
            // ends in ";;\n".
            out += row == 3 && column == 3 ? ";;\n" : (column == 3 ? ",\n" : ",");
        }
    }
    Indent(out, depth + 1);
    out += "}\n";
    for (const t_x_mesh &mesh : frame.meshes)
        PutMesh(out, depth + 1, mesh);
    for (const t_x_frame &child : frame.children)
        PutFrame(out, depth + 1, child);
    Indent(out, depth);
    out += "}\n";
}

void CollectTriangles(const t_x_frame &frame, const t_placement &parent, std::vector<t_model_triangle> &out)
{
    // Each frame's placement is combined with the one accumulated from its ancestors, and its
    // children receive the result.
    t_placement placement = parent * frame.placement;
    for (const t_x_mesh &mesh : frame.meshes)
        for (size_t i = 0; i < mesh.triangles.size(); ++i) {
            t_model_triangle triangle;
            for (int k = 0; k < 3; ++k) {
                // Positions, texture coordinates and colours share the position index v. Normals
                // come from the separate normal triangle.
                uint32_t v = mesh.triangles[i][k];
                triangle.positions[k] = placement.Point(mesh.positions[v]);
                triangle.normals[k] = placement.Normal(mesh.normals[mesh.normalTriangles[i][k]]);
                // Meshes without texture coordinates give (0, 0), and meshes without colours give
                // opaque white.
                triangle.uvs[k] = mesh.uvs.empty() ? t_vec2{0, 0} : mesh.uvs[v];
                triangle.colours[k] = mesh.colours.empty() ? t_rgba{1, 1, 1, 1} : mesh.colours[v];
            }
            // No index is checked on this path, so the meshes must already be consistent. The
            // triangles must not outlive the frame tree, because this pointer refers into its
            // material lists.
            triangle.material = &mesh.materials[static_cast<size_t>(mesh.triangleMaterials[i])];
            out.push_back(triangle);
        }
    for (const t_x_frame &child : frame.children)
        CollectTriangles(child, placement, out);
}

}  // namespace

std::vector<t_model_triangle> ModelTriangles(const t_x_frame &root)
{
    std::vector<t_model_triangle> triangles;
    CollectTriangles(root, t_placement{}, triangles);
    return triangles;
}

std::string EncodeXFile(const t_x_frame &root)
{
    // This is the X format's header: version 0302, text encoding and 32-bit reals.
    std::string out = "xof 0302txt 0032\n\n";
    PutFrame(out, 0, root);
    return out;
}
