#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

// Text X files built piece by piece, for the mesh loader's tests. Every real is
// written with a decimal point, as Assimp's text reader needs.

namespace fixtures {

typedef std::array<float, 3> t_xyz;
typedef std::vector<int> t_corners;

inline std::string XReal(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(value));
    return text;
}

inline std::string XVectors(const std::vector<t_xyz> &vectors)
{
    std::string out = std::to_string(vectors.size()) + ";\n";
    for (size_t i = 0; i < vectors.size(); ++i)
        out += XReal(vectors[i][0]) + ";" + XReal(vectors[i][1]) + ";" + XReal(vectors[i][2]) + ";" +
               (i + 1 < vectors.size() ? ",\n" : ";\n");
    return out;
}

inline std::string XFaces(const std::vector<t_corners> &faces)
{
    std::string out = std::to_string(faces.size()) + ";\n";
    for (size_t i = 0; i < faces.size(); ++i) {
        out += std::to_string(faces[i].size()) + ";";
        for (size_t k = 0; k < faces[i].size(); ++k)
            out += std::to_string(faces[i][k]) + (k + 1 < faces[i].size() ? "," : ";");
        out += i + 1 < faces.size() ? ",\n" : ";\n";
    }
    return out;
}

// The whole file: header and body.
inline std::string XFile(const std::string &body)
{
    return "xof 0302txt 0032\n" + body;
}

// A frame with its matrix, given as the file stores it: rows are the images of the
// x, y and z axes, then the translation (row vectors).
inline std::string XFrame(const std::string &name, const std::array<float, 16> &matrix, const std::string &body)
{
    std::string out = "Frame " + name + " {\nFrameTransformMatrix {\n";
    for (int i = 0; i < 16; ++i)
        out += XReal(matrix[static_cast<size_t>(i)]) + (i == 15 ? ";;\n" : ",");
    return out + "}\n" + body + "}\n";
}

inline std::array<float, 16> XTranslation(float x, float y, float z)
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

// A mesh; the extras (normals, coordinates, colours, material list) go inside.
inline std::string XMesh(const std::string &name, const std::vector<t_xyz> &positions,
                         const std::vector<t_corners> &faces, const std::string &extras = "")
{
    return "Mesh " + name + " {\n" + XVectors(positions) + XFaces(faces) + extras + "}\n";
}

inline std::string XNormals(const std::vector<t_xyz> &normals, const std::vector<t_corners> &faces)
{
    return "MeshNormals {\n" + XVectors(normals) + XFaces(faces) + "}\n";
}

inline std::string XTextureCoords(const std::vector<std::array<float, 2>> &uvs)
{
    std::string out = "MeshTextureCoords {\n" + std::to_string(uvs.size()) + ";\n";
    for (size_t i = 0; i < uvs.size(); ++i)
        out += XReal(uvs[i][0]) + ";" + XReal(uvs[i][1]) + ";" + (i + 1 < uvs.size() ? ",\n" : ";\n");
    return out + "}\n";
}

inline std::string XColours(const std::vector<std::array<float, 4>> &rgba)
{
    std::string out = "MeshVertexColors {\n" + std::to_string(rgba.size()) + ";\n";
    for (size_t i = 0; i < rgba.size(); ++i)
        out += std::to_string(i) + ";" + XReal(rgba[i][0]) + ";" + XReal(rgba[i][1]) + ";" + XReal(rgba[i][2]) +
               ";" + XReal(rgba[i][3]) + ";;" + (i + 1 < rgba.size() ? ",\n" : ";\n");
    return out + "}\n";
}

// A material of this colour, with a texture when the name is not empty.
inline std::string XMaterial(const std::array<float, 4> &rgba, const std::string &texture = "")
{
    std::string out = "Material {\n" + XReal(rgba[0]) + ";" + XReal(rgba[1]) + ";" + XReal(rgba[2]) + ";" +
                      XReal(rgba[3]) + ";;\n5.000000;\n0.100000;0.200000;0.300000;;\n0.000000;0.000000;0.000000;;\n";
    if (!texture.empty())
        out += "TextureFilename {\n\"" + texture + "\";\n}\n";
    return out + "}\n";
}

inline std::string XMaterialList(const std::vector<int> &faceMaterials, const std::vector<std::string> &materials)
{
    std::string out = "MeshMaterialList {\n" + std::to_string(materials.size()) + ";\n" +
                      std::to_string(faceMaterials.size()) + ";\n";
    for (size_t i = 0; i < faceMaterials.size(); ++i)
        out += std::to_string(faceMaterials[i]) + (i + 1 < faceMaterials.size() ? ",\n" : ";;\n");
    for (const std::string &material : materials)
        out += material;
    return out + "}\n";
}

// The unit cube around the origin: six quads, each with its own normal and its own
// material index (0 for the -z and +z faces, 1 for the others).
inline std::string XUnitCube(const std::vector<std::string> &materials, const std::string &name = "Cube")
{
    std::vector<t_xyz> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    // Quads seen from outside, clockwise (the file's left-handed winding).
    std::vector<t_corners> quads = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}};
    std::vector<t_xyz> normals = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
    std::vector<t_corners> normalFaces;
    for (int i = 0; i < 6; ++i)
        normalFaces.push_back({i, i, i, i});
    return XMesh(name, corners, quads, XNormals(normals, normalFaces) + XMaterialList({0, 0, 1, 1, 1, 1}, materials));
}

}  // namespace fixtures
