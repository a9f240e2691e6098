/*
 * Checks ReadXMesh, which turns a text X file into one vertex buffer, a list of 16-bit indices,
 * attribute ranges and materials. Files are built in memory by the X fixtures and read through the
 * Read helper. VertexAt decodes a vertex through DecodeFVF, so the checks follow whatever layout
 * the reader picked, and FindVertex searches by position and normal because the tests do not fix
 * vertex order. ExpectContiguousSubsets checks the subset rules each loaded mesh must keep, and
 * the tables of bad files check both the failure and a part of its reason text.
 */
#include "platform/d3dx/mesh_x_read.h"

#include "platform/d3d8/d3d8_fvf.h"
#include "support/x_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace fixtures;
using namespace platform;

namespace {

// Passes the string's bytes and length; mesh and reason are filled in place.
bool Read(const std::string &file, t_x_mesh_data &mesh, std::string &reason)
{
    return ReadXMesh(reinterpret_cast<const uint8_t *>(file.data()), file.size(), mesh, reason);
}

// Vertex i's fields as the format lays them out.
struct t_vertex {
    // Zero-initialised, so a field the vertex format lacks reads as zeros.
    float position[3] = {};
    float normal[3] = {};
    // Diffuse colour as stored, in B, G, R, A byte order.
    uint8_t bgra[4] = {};
    float uv[2] = {};
};

t_vertex VertexAt(const t_x_mesh_data &mesh, size_t i)
{
    // The layout gives each optional field's byte offset, negative when the format lacks it; the
    // position sits at offset 0 and is always copied.
    t_fvf_layout layout = DecodeFVF(mesh.fvf);
    const uint8_t *v = &mesh.vertices[i * mesh.vertex_size];
    t_vertex out;
    std::memcpy(out.position, v, sizeof out.position);
    if (layout.normal >= 0)
        std::memcpy(out.normal, v + layout.normal, sizeof out.normal);
    if (layout.diffuse >= 0)
        std::memcpy(out.bgra, v + layout.diffuse, sizeof out.bgra);
    // Only the first set of texture coordinates is read.
    if (layout.tex_sets > 0)
        std::memcpy(out.uv, v + layout.tex_offset[0], sizeof out.uv);
    return out;
}

size_t VertexCount(const t_x_mesh_data &mesh)
{
    // Each vertex takes exactly vertex_size bytes, which must be non-zero for this division.
    return mesh.vertices.size() / mesh.vertex_size;
}

// The vertex at this position (and with this normal, when given); -1 when none.
int FindVertex(const t_x_mesh_data &mesh, const t_xyz &position, const float *normal = nullptr)
{
    // Linear scan with a tolerance of 1e-5 per component; the first match wins, and a null normal
    // matches any normal.
    for (size_t i = 0; i < VertexCount(mesh); ++i) {
        t_vertex v = VertexAt(mesh, i);
        bool same = true;
        for (int k = 0; k < 3; ++k) {
            same = same && std::fabs(v.position[k] - position[static_cast<size_t>(k)]) < 1e-5f;
            same = same && (!normal || std::fabs(v.normal[k] - normal[k]) < 1e-5f);
        }
        if (same)
            return static_cast<int>(i);
    }
    return -1;
}

// The subsets follow one another in material order, and every face of a subset uses
// only the vertices of its range.
void ExpectContiguousSubsets(const t_x_mesh_data &mesh)
{
    // Running totals: where the next range must start, and the lowest material id it may have.
    uint32_t face = 0, vertex = 0, material = 0;
    for (const D3DXATTRIBUTERANGE &range : mesh.attributes) {
        EXPECT_GE(range.AttribId, material);
        EXPECT_EQ(range.FaceStart, face);
        EXPECT_EQ(range.VertexStart, vertex);
        for (uint32_t f = range.FaceStart; f < range.FaceStart + range.FaceCount; ++f)
            for (int k = 0; k < 3; ++k) {
                uint16_t index = mesh.indices[3 * f + static_cast<uint32_t>(k)];
                EXPECT_GE(index, range.VertexStart);
                EXPECT_LT(index, range.VertexStart + range.VertexCount);
            }
        // The next AttribId must be at least this one plus 1, so ids strictly increase and no
        // material has two ranges.
        material = range.AttribId + 1;
        face += range.FaceCount;
        vertex += range.VertexCount;
    }
    // Together the ranges must cover every face and every vertex, with nothing left over.
    EXPECT_EQ(face * 3, mesh.indices.size());
    EXPECT_EQ(vertex, VertexCount(mesh));
}

TEST(XMesh, CubeOfTwoMaterialsSortsItsFacesIntoSubsets)
{
    // A unit cube whose faces the fixture splits between two materials, the first with a texture.
    std::string file = XFile(XFrame("Root", XTranslation(0, 0, 0),
                                    XUnitCube({XMaterial({1, 0, 0, 1}, "tex.tga"), XMaterial({0, 0, 1, 0.5f})})));
    t_x_mesh_data mesh;
    std::string reason;
    ASSERT_TRUE(Read(file, mesh, reason)) << reason;

    // Only position and normal: 12 + 12 bytes per vertex.
    EXPECT_EQ(mesh.fvf, static_cast<uint32_t>(D3DFVF_XYZ | D3DFVF_NORMAL));
    EXPECT_EQ(mesh.vertex_size, 24u);
    // Four corners per side, since each side has its own normal; two triangles each.
    EXPECT_EQ(VertexCount(mesh), 24u);
    EXPECT_EQ(mesh.indices.size(), 36u);
    // Material 0 covers 4 triangles, two sides of 4 corners each; material 1 the other 8
    // triangles.
    ASSERT_EQ(mesh.attributes.size(), 2u);
    EXPECT_EQ(mesh.attributes[0].AttribId, 0u);
    EXPECT_EQ(mesh.attributes[0].FaceCount, 4u);
    EXPECT_EQ(mesh.attributes[0].VertexCount, 8u);
    EXPECT_EQ(mesh.attributes[1].AttribId, 1u);
    EXPECT_EQ(mesh.attributes[1].FaceCount, 8u);
    ExpectContiguousSubsets(mesh);

    ASSERT_EQ(mesh.materials.size(), 2u);
    EXPECT_EQ(mesh.materials[0].TextureFilename, "tex.tga");
    EXPECT_EQ(mesh.materials[1].TextureFilename, "");
    EXPECT_EQ(mesh.materials[0].MatD3D.diffuse.r, 1.0f);
    EXPECT_EQ(mesh.materials[1].MatD3D.diffuse.b, 1.0f);
    EXPECT_EQ(mesh.materials[1].MatD3D.diffuse.a, 0.5f);
    // Power and specular are not passed to XMaterial, so these values come from what that fixture
    // writes.
    EXPECT_EQ(mesh.materials[0].MatD3D.power, 5.0f);
    EXPECT_FLOAT_EQ(mesh.materials[0].MatD3D.specular.g, 0.2f);

    // The file's own winding: each triangle's edges turn towards its outward normal as
    // the file's left-handed clockwise faces do.
    for (size_t f = 0; f < mesh.indices.size() / 3; ++f) {
        t_vertex a = VertexAt(mesh, mesh.indices[3 * f]), b = VertexAt(mesh, mesh.indices[3 * f + 1]),
                 c = VertexAt(mesh, mesh.indices[3 * f + 2]);
        float e1[3], e2[3];
        for (int k = 0; k < 3; ++k) {
            e1[k] = b.position[k] - a.position[k];
            e2[k] = c.position[k] - a.position[k];
        }
        // (b − a) × (c − a); its dot with a's normal is positive only when the corner order turns
        // towards the outward side.
        float cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        EXPECT_GT(cross[0] * a.normal[0] + cross[1] * a.normal[1] + cross[2] * a.normal[2], 0.0f) << "face " << f;
    }
}

TEST(XMesh, FramesArePartOfTheVertices)
{
    const std::vector<t_xyz> triangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<t_corners> face = {{0, 1, 2}};
    // One normal, (1, 0, 0), used by all three corners of the face.
    std::string along = XNormals({{1, 0, 0}}, {{0, 0, 0}});
    // Turns x into y, then moves up 5: the file's row-vector matrix.
    const std::array<float, 16> turn = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 5, 0, 1};
    std::string file = XFile(
        XFrame("Outer", XTranslation(10, 0, 0),
               XMesh("A", triangle, face, along + XTextureCoords({{0.25f, 0.75f}, {1, 0.75f}, {0.25f, 0}})) +
                   XFrame("Inner", turn, XMesh("B", triangle, face, along))) +
        XMesh("Loose", {{0, 0, 7}, {1, 0, 7}, {0, 1, 7}}, face, along));
    t_x_mesh_data mesh;
    std::string reason;
    ASSERT_TRUE(Read(file, mesh, reason)) << reason;

    EXPECT_EQ(mesh.fvf, static_cast<uint32_t>(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1));
    // Three meshes of three corners each, none merged across meshes.
    EXPECT_EQ(VertexCount(mesh), 9u);
    const float x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    // Mesh A moved by the outer frame, with its coordinates as the file gives them.
    int a = FindVertex(mesh, {11, 0, 0}, x);
    ASSERT_GE(a, 0);
    EXPECT_EQ(VertexAt(mesh, static_cast<size_t>(a)).uv[0], 1.0f);
    EXPECT_EQ(VertexAt(mesh, static_cast<size_t>(a)).uv[1], 0.75f);
    // Mesh B turned and moved by the inner frame, then moved by the outer one; its
    // normal turns with it, and it has no coordinates of its own.
    int b = FindVertex(mesh, {10, 6, 0}, y);
    ASSERT_GE(b, 0);
    EXPECT_EQ(VertexAt(mesh, static_cast<size_t>(b)).uv[0], 0.0f);
    // B's corner (0, 1, 0): turned to (−1, 0, 0), then (−1, 5, 0), then (9, 5, 0).
    EXPECT_GE(FindVertex(mesh, {9, 5, 0}, y), 0);
    // A mesh outside every frame stays where it is.
    EXPECT_GE(FindVertex(mesh, {0, 1, 7}, x), 0);
}

TEST(XMesh, NormalsWithTheirOwnIndicesColoursAndCoordinates)
{
    // Two triangles sharing corners 0 and 2, each with its own normal.
    std::string extras = XNormals({{0, 0, -1}, {0, 1, 0}}, {{0, 0, 0}, {1, 1, 1}}) +
                         XTextureCoords({{0, 1}, {1, 1}, {1, 0}, {0, 0}}) +
                         XColours({{1, 0.5f, 0, 0.25f}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}});
    // Corners 0 and 2 are used by both triangles with different normals, so each becomes two
    // vertices: 4 positions give 6.
    std::string file =
        XFile(XMesh("Quad", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}}, extras));
    t_x_mesh_data mesh;
    std::string reason;
    ASSERT_TRUE(Read(file, mesh, reason)) << reason;

    EXPECT_EQ(mesh.fvf, static_cast<uint32_t>(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1));
    // 12 position + 12 normal + 4 colour + 8 coordinate bytes make 36.
    EXPECT_EQ(mesh.vertex_size, 36u);
    EXPECT_EQ(VertexCount(mesh), 6u);
    const float minusZ[3] = {0, 0, -1}, up[3] = {0, 1, 0};
    int first = FindVertex(mesh, {0, 0, 0}, minusZ), second = FindVertex(mesh, {0, 0, 0}, up);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // Both copies of corner 0 must carry its colour and its coordinate (0, 1); only the normal
    // differs.
    for (int i : {first, second}) {
        t_vertex v = VertexAt(mesh, static_cast<size_t>(i));
        // Corner 0's colour (r 1, g 0.5, b 0, a 0.25) scaled by 255 and rounded: 0.5 gives 128 and
        // 0.25 gives 64, stored B, G, R, A.
        const uint8_t bgra[4] = {0, 128, 255, 64};
        EXPECT_EQ(std::memcmp(v.bgra, bgra, 4), 0) << int(v.bgra[0]) << " " << int(v.bgra[1]) << " "
                                                    << int(v.bgra[2]) << " " << int(v.bgra[3]);
        EXPECT_EQ(v.uv[0], 0.0f);
        EXPECT_EQ(v.uv[1], 1.0f);
    }
    // A file without materials still has one subset to draw.
    ASSERT_EQ(mesh.attributes.size(), 1u);
    EXPECT_EQ(mesh.materials.size(), 1u);
    ExpectContiguousSubsets(mesh);
}

TEST(XMesh, WhatTheTextFormatAllows)
{
    // Comments, template declarations, unknown objects, a material named by reference,
    // a brace inside a texture name and skin weights.
    std::string body = "// a comment\n# another\n"
                       "template Mesh {\n <3D82AB44-62DA-11cf-AB39-0020AF71E433>\n DWORD nVertices;\n [...]\n}\n"
                       "Header { 1; 0; 1; }\n"
                       "Material Red {\n1.000000;0.000000;0.000000;1.000000;;\n1.000000;\n"
                       "0.000000;0.000000;0.000000;;\n0.000000;0.000000;0.000000;;\n"
                       "TextureFilename { \"a}b.tga\"; }\n}\n";
    // Material count 1, one index for the single face, and the material named by reference to the
    // top-level Red rather than given inline.
    std::string list = "MeshMaterialList {\n1;\n1;\n0;;\n{ Red }\n}\n";
    // Duplication indices, the skin header and skin weights are accepted with the geometry and
    // leave it as it is: still 3 vertices.
    body += XMesh("Tri", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}},
                  list + "VertexDuplicationIndices { 3; 3; 0, 1, 2; }\n" + XNormals({{0, 0, 1}}, {{0, 0, 0}}) +
                      "XSkinMeshHeader { 1; 1; 1; }\nSkinWeights {\n\"Bone\";\n1;\n2;\n1.000000;\n"
                      "1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;;\n}\n");
    t_x_mesh_data mesh;
    std::string reason;
    ASSERT_TRUE(Read(XFile(body), mesh, reason)) << reason;
    EXPECT_EQ(VertexCount(mesh), 3u);
    ASSERT_EQ(mesh.materials.size(), 1u);
    // The quoted name keeps its brace, so the brace did not end the material object.
    EXPECT_EQ(mesh.materials[0].TextureFilename, "a}b.tga");
}

// A mesh of separate triangles with this many distinct corners.
std::string ManyVertices(int triangles)
{
    std::vector<t_xyz> positions;
    std::vector<t_corners> faces;
    // Three fresh positions per triangle at x = i, so no corners can be merged and the vertex
    // count is 3 times the triangle count.
    for (int i = 0; i < triangles; ++i) {
        float x = static_cast<float>(i);
        positions.insert(positions.end(), {{x, 0, 0}, {x, 1, 0}, {x, 0, 1}});
        faces.push_back({3 * i, 3 * i + 1, 3 * i + 2});
    }
    return XFile(XMesh("Many", positions, faces));
}

TEST(XMesh, SixteenBitIndicesNameAtMost65535Vertices)
{
    t_x_mesh_data mesh;
    std::string reason;
    // 21845 triangles give 65535 vertices, the most that indices 0 to 65534 can name; 21846 give
    // 65538 and must fail.
    EXPECT_TRUE(Read(ManyVertices(21845), mesh, reason)) << reason;
    EXPECT_EQ(VertexCount(mesh), 65535u);
    EXPECT_EQ(mesh.indices.back(), 65534);
    EXPECT_FALSE(Read(ManyVertices(21846), mesh, reason));
    EXPECT_EQ(reason, "more than 65535 vertices");
}

TEST(XMesh, BadFilesFailWithTheirReason)
{
    const std::vector<t_xyz> corners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::string cube = XFile(XUnitCube({XMaterial({1, 1, 1, 1}), XMaterial({1, 1, 1, 1})}));
    // 200 frames nested one inside another, which the test expects to be over the reader's nesting
    // limit.
    std::string deep = "";
    for (int i = 0; i < 200; ++i)
        deep = XFrame("F", XTranslation(0, 0, 0), deep);
    // A brace inside a texture name must not hide the normals that follow.
    std::string hidden = XMaterialList({0}, {XMaterial({1, 1, 1, 1}, "a}b.tga")}) + XNormals({{0, 0, 1}}, {{0, 0, 5}});
    struct Case {
        const char *name;
        std::string file;
        const char *reason;  // a part of it
    };
    // Valid corner indices are 0 to 3, so 4 is the first bad one; the truncated cube and the short
    // vertex list both expect a reason that mentions a line.
    const Case cases[] = {
        {"empty", "", "not an X file"},
        {"another format", "\x89PNG\r\n\x1a\n................", "not an X file"},
        {"binary", "xof 0302bin 0032\x01\x02\x03\x04", "not a text X file"},
        {"truncated", cube.substr(0, cube.size() / 2), "line"},
        {"face index at the count", XFile(XMesh("M", corners, {{0, 1, 4}})), "beyond the mesh's vertex count"},
        {"face index past the count", XFile(XMesh("M", corners, {{0, 1, 9}})), "beyond the mesh's vertex count"},
        {"negative face index", XFile(XMesh("M", corners, {{0, 1, -1}})), "negative"},
        {"face of two corners", XFile(XMesh("M", corners, {{0, 1}})), "fewer than three corners"},
        {"normal index past the count", XFile(XMesh("M", corners, {{0, 1, 2}}, XNormals({{0, 0, 1}}, {{0, 0, 1}}))),
         "beyond the normal count"},
        {"normal faces disagree",
         XFile(XMesh("M", corners, {{0, 1, 2}}, XNormals({{0, 0, 1}}, {{0, 0, 0}, {0, 0, 0}}))),
         "normals' face count"},
        {"hidden normal index", XFile(XMesh("M", corners, {{0, 1, 2}}, hidden)), "beyond the normal count"},
        {"colour index past the count",
         XFile(XMesh("M", corners, {{0, 1, 2}},
                     "MeshVertexColors {\n4;\n0;1.0;1.0;1.0;1.0;;,\n1;1.0;1.0;1.0;1.0;;,\n2;1.0;1.0;1.0;1.0;;,\n"
                     "7;1.0;1.0;1.0;1.0;;;\n}\n")),
         "beyond the vertex count"},
        {"skin weight past the count",
         XFile(XMesh("M", corners, {{0, 1, 2}},
                     "SkinWeights {\n\"Bone\";\n1;\n9;\n1.000000;\n" + std::string(15, ' ') +
                         "1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;;\n}\n")),
         "skin weight names a vertex beyond"},
        {"more vertices announced than given",
         XFile("Mesh M {\n5;\n0.0;0.0;0.0;,\n1.0;0.0;0.0;,\n0.0;1.0;0.0;;\n1;\n3;0,1,2;;\n}\n"), "line"},
        {"fewer coordinates than vertices",
         XFile(XMesh("M", corners, {{0, 1, 2}}, XTextureCoords({{0, 0}, {1, 0}}))), "coord"},
        {"no mesh", XFile(XFrame("Empty", XTranslation(0, 0, 0), "")), "Validation failed"},
        {"frames nested too deeply", XFile(deep), "nested too deeply"},
    };
    // A fresh mesh and reason for each case, so no case can pass on an earlier case's reason text.
    for (const Case &c : cases) {
        t_x_mesh_data mesh;
        std::string reason;
        EXPECT_FALSE(Read(c.file, mesh, reason)) << c.name;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    }
}

}  // namespace

namespace {

// Two separate triangles, the first at x 0..1 and the second at x 10..11, with the
// material list given.
std::string TwoTriangles(const std::string &materialList)
{
    return XMesh("Two", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {10, 0, 0}, {11, 0, 0}, {10, 1, 0}}, {{0, 1, 2}, {3, 4, 5}},
                 materialList);
}

// The red channel of the material each triangle is drawn with, first triangle first.
std::vector<float> RedOfEachTriangle(const t_x_mesh_data &mesh)
{
    // -1 marks a triangle that no range draws; triangles are told apart by their first corner's x,
    // below 5 for the first.
    std::vector<float> red(2, -1.0f);
    for (const D3DXATTRIBUTERANGE &range : mesh.attributes)
        for (uint32_t f = range.FaceStart; f < range.FaceStart + range.FaceCount; ++f) {
            t_vertex corner = VertexAt(mesh, mesh.indices[3 * f]);
            red[corner.position[0] < 5.0f ? 0 : 1] = mesh.materials[range.AttribId].MatD3D.diffuse.r;
        }
    return red;
}

TEST(XMesh, MaterialListsAreCheckedBeforeAssimpReadsThem)
{
    const std::string dark = XMaterial({0.25f, 0, 0, 1}), light = XMaterial({0.75f, 0, 0, 1});
    // Two top-level materials, red 0.25 and 0.75, for the cases that name them by reference.
    const std::string named = "Material Dark {\n0.25;0.0;0.0;1.0;;\n1.0;\n0.0;0.0;0.0;;\n0.0;0.0;0.0;;\n}\n"
                              "Material Light {\n0.75;0.0;0.0;1.0;;\n1.0;\n0.0;0.0;0.0;;\n0.0;0.0;0.0;;\n}\n";
    // A one-face mesh left open so each case can append its own material list and closing brace.
    const std::string oneFace = "Mesh M {\n3;\n0.0;0.0;0.0;,\n1.0;0.0;0.0;,\n0.0;1.0;0.0;;\n1;\n3;0,1,2;;\n";
    struct Case {
        const char *name;
        std::string file;
        const char *reason;          // a part of it; null when the file loads
        std::vector<float> red = {};  // then each triangle's material
    };
    // List fields are material count, index count, then indices: one face needs 1 index, two faces
    // 1 or 2, and with no faces even a single index is refused. One index {1} gives both triangles
    // 0.75; {1, 0} gives 0.75 then 0.25.
    const Case cases[] = {
        {"a declared material is not defined", XFile(oneFace + "MeshMaterialList { 1; 1; 0;; }\n}\n"),
         "defines fewer materials than it declares"},
        {"no faces, one index, no material", XFile("Mesh { 0; 0; MeshMaterialList { 1, 1, 0, } }\n"),
         "neither one per face nor one for all"},
        {"no faces, one index, its material", XFile("Mesh { 0; 0; MeshMaterialList { 1; 1; 0;; " + dark + "} }\n"),
         "neither one per face nor one for all"},
        {"two lists in one mesh",
         XFile(TwoTriangles(XMaterialList({0, 0}, {dark}) + XMaterialList({0, 0}, {dark}))),
         "second material list"},
        {"indices neither per face nor one",
         XFile(oneFace + "MeshMaterialList { 7; 2; 0, 0, " + std::string(7, ' ') + "}\n}\n"),
         "neither one per face nor one for all"},
        {"an index past the defined materials", XFile(TwoTriangles(XMaterialList({0, 1}, {dark}))),
         "names a material beyond the material list"},
        {"an index past the materials by reference",
         XFile(named + TwoTriangles("MeshMaterialList { 2; 2; 0, 2;; { Dark } { Light } }\n")),
         "names a material beyond the material list"},
        {"one index for all faces", XFile(TwoTriangles(XMaterialList({1}, {dark, light}))), nullptr, {0.75f, 0.75f}},
        {"one index per face", XFile(TwoTriangles(XMaterialList({1, 0}, {dark, light}))), nullptr, {0.75f, 0.25f}},
        {"materials by reference",
         XFile(named + TwoTriangles("MeshMaterialList { 2; 2; 1, 0;; { Dark } { Light } }\n")), nullptr,
         {0.75f, 0.25f}},
    };
    // A case with a reason must fail with it; one without must load, give each triangle its
    // expected red and keep the subset rules.
    for (const Case &c : cases) {
        t_x_mesh_data mesh;
        std::string reason;
        bool read = Read(c.file, mesh, reason);
        if (c.reason) {
            EXPECT_FALSE(read) << c.name;
            EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
        } else {
            ASSERT_TRUE(read) << c.name << ": " << reason;
            EXPECT_EQ(RedOfEachTriangle(mesh), c.red) << c.name;
            ExpectContiguousSubsets(mesh);
        }
    }
}

}  // namespace
