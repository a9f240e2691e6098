/*
 * Exercises the device's mesh server from end to end. Each test writes .x model files and textures
 * into the fixture's temporary folder, loads them through the device by a backslash path, and
 * checks what the server reports back. The cases cover loading and sharing by name with reference
 * counts, freeing at Done, and rejecting bad files with one log line each. They also cover bounds
 * under a 3 x 4 placement, the shared memory copy of a mesh's data, and segment tests against its
 * faces.
 */
#include "mesh_fixture.h"

#include "COMMON/obb.h"
#include "DEVICE/mesh_copy.h"
#include "DEVICE/texture_server.h"
#include "platform/d3d8/d3d8_buffers.h"

#include <cmath>
#include <cstring>

using namespace fixtures;
using namespace platform;

namespace {

// Three rows of four. Each row's first three entries multiply x, y and z, and the fourth adds the
// translation, which is how the corner loop in BoundsAsLoadedAndPlaced applies a placement.
const float kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

// The cube of the loader's fixtures with the texture "tex.tga" on material 0.
class MeshServer : public MeshTest {
protected:
    void SetUp() override
    {
        MeshTest::SetUp();
        // 0xFFFF0000 is opaque red in the 0xAARRGGBB form that WriteTexture takes.
        WriteTexture("MODELS/tex.tga", 0xFFFF0000);
        Write("MODELS/cube.x",
              XFile(XUnitCube({XMaterial({1, 1, 1, 1}, "tex.tga"), XMaterial({0.25f, 0.5f, 0.75f, 1})})));
    }

    // Loading the same name again does not read the file again: it returns the entry already
    // registered and adds one reference to it.
    t_mesh_ref *Cube() { return m_device->LoadMesh("MODELS\\cube.x"); }
};

// The texture's name holds the mesh's directory with its own separator and one more.
const char kCubeTexture[] = "MODELS\\\\tex.tga";

TEST_F(MeshServer, LoadsTheJoinedMeshAndItsMaterialTextures)
{
    t_mesh_ref *cube = Cube();
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(m_server->FindMesh("MODELS\\cube.x"), cube);
    EXPECT_EQ(m_server->GetNumVertices(cube), 24);
    EXPECT_EQ(m_server->GetNumFaces(cube), 12);
    // Position and normal are three floats each, so a vertex takes 24 bytes.
    EXPECT_EQ(m_server->GetMeshFVF(cube), static_cast<uint32_t>(D3DFVF_XYZ | D3DFVF_NORMAL));
    EXPECT_EQ(m_server->GetVertexSize(cube), 24);

    ASSERT_EQ(m_server->GetNumMaterials(cube), 2);
    t_bitmap *texture = m_server->GetMaterialTexture(cube, 0);
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(m_device->GetTextureServer()->GetBitmapName(texture), kCubeTexture);
    EXPECT_EQ(m_server->GetMaterialTexture(cube, 1), nullptr);
    // The array is indexed by material and agrees with the single-material getter.
    EXPECT_EQ(m_server->GetMaterialTextures(cube)[0], texture);
    // Each material's colour as the file gives it.
    const t_rend_color &white = m_server->GetMaterialColour(cube, 0);
    EXPECT_FLOAT_EQ(white.r, 1.0f);
    EXPECT_FLOAT_EQ(white.b, 1.0f);
    const t_rend_color &tint = m_server->GetMaterialColour(cube, 1);
    EXPECT_FLOAT_EQ(tint.r, 0.25f);
    EXPECT_FLOAT_EQ(tint.g, 0.5f);
    EXPECT_FLOAT_EQ(tint.b, 0.75f);
    EXPECT_FLOAT_EQ(tint.a, 1.0f);

    // The buffers callers draw from themselves.
    CD3DVertexBuffer *vertices = m_server->GetVertexBuffer(cube);
    ASSERT_NE(vertices, nullptr);
    EXPECT_EQ(vertices->FVF(), m_server->GetMeshFVF(cube));
    // 24 vertices of 24 bytes each make 576 bytes.
    EXPECT_EQ(vertices->Length(), 24u * 24u);
    CD3DIndexBuffer *indices = m_server->GetIndexBuffer(cube);
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(indices->Format(), D3DFMT_INDEX16);
    // The indices are 16-bit, three per face, so 12 x 3 x 2 = 72 bytes.
    EXPECT_EQ(indices->Length(), 12u * 3u * 2u);
}

TEST_F(MeshServer, OneNameSharesOneMeshAndOneTexture)
{
    t_mesh_ref *first = Cube();
    ASSERT_NE(first, nullptr);
    // The second load returns the same entry and raises its count to 2.
    EXPECT_EQ(Cube(), first);
    EXPECT_EQ(first->ref_cnt, 2);
    t_bitmap *texture = m_server->GetMaterialTexture(first, 0);
    ASSERT_NE(texture, nullptr);
    // The texture is counted once for the mesh, not once for each load of it.
    EXPECT_EQ(texture->refcount, 1);

    // ReleaseMesh returns the references left; at 1 the entry can still be found.
    EXPECT_EQ(m_device->ReleaseMesh(first), 1);
    EXPECT_EQ(m_server->FindMesh("MODELS\\cube.x"), first);
    // At 0 the entry is gone, and its only texture goes with it, so the texture server's report
    // counts none.
    EXPECT_EQ(m_device->ReleaseMesh(first), 0);
    EXPECT_EQ(m_server->FindMesh("MODELS\\cube.x"), nullptr);
    CapturedLog log;
    m_device->GetTextureServer()->Report();
    EXPECT_TRUE(log.Contains("\n0 total texture(s)")) << log.str();
}

TEST_F(MeshServer, DoneFreesWhatIsStillHeld)
{
    t_mesh_ref *cube = Cube();
    ASSERT_NE(cube, nullptr);
    ASSERT_EQ(Cube(), cube);
    CapturedLog log;
    // The cube is held twice but reported as one mesh: Done counts entries, not references, then
    // frees the entry and its texture.
    m_server->Done();
    EXPECT_EQ(log.str(), "CMeshServer::Done(): 1 meshes still allocated !\n");
    EXPECT_EQ(m_server->FindMesh("MODELS\\cube.x"), nullptr);
    EXPECT_EQ(m_device->GetTextureServer()->FindBitmap(kCubeTexture), nullptr);
    // The device's own shutdown finds nothing more to report.
    log.Clear();
    // Resetting the device runs its own shutdown, which finds the server already empty.
    m_device.reset();
    EXPECT_FALSE(log.Contains("CMeshServer")) << log.str();
}

TEST_F(MeshServer, HoldersCountedByHand)
{
    t_mesh_ref *cube = Cube();
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(m_server->AddMeshRef(cube), cube);
    // Each drop returns the count left: 2 after AddMeshRef, then 1, then 0.
    EXPECT_EQ(m_server->DropMeshRef(cube), 1);
    EXPECT_EQ(m_server->DropMeshRef(cube), 0);
    EXPECT_EQ(m_server->FindMesh("MODELS\\cube.x"), cube) << "dropping never frees";
    // A drop below zero trips an assertion that exits with code 255. EXPECT_EXIT runs the drop in
    // a child process, so the fixture survives.
    EXPECT_EXIT(m_server->DropMeshRef(cube), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

TEST_F(MeshServer, BadFilesLoadNothing)
{
    std::string cube = XFile(XUnitCube({XMaterial({1, 1, 1, 1}), XMaterial({1, 1, 1, 1})}));
    const std::vector<t_xyz> corners = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    std::string many;
    {
        std::vector<t_xyz> positions;
        std::vector<t_corners> faces;
        // 21846 triangles with three unshared corners each give 65538 vertices, just past what
        // 16-bit indices can address.
        for (int i = 0; i < 21846; ++i) {
            float x = static_cast<float>(i);
            positions.insert(positions.end(), {{x, 0, 0}, {x, 1, 0}, {x, 0, 1}});
            faces.push_back({3 * i, 3 * i + 1, 3 * i + 2});
        }
        many = XFile(XMesh("Many", positions, faces));
    }
    // In "counts that disagree" the file declares 4 vertices but lists only 3. In "face index
    // beyond the vertices" the face points at vertex 3 when there are only 3 vertices.
    const struct {
        const char *name;
        std::string file;
    } cases[] = {
        {"empty", ""},
        {"truncated", cube.substr(0, cube.size() / 3)},
        {"another format", Tga32(2, 2, std::vector<uint8_t>(16, 7))},
        {"face index beyond the vertices", XFile(XMesh("M", corners, {{0, 1, 3}}))},
        {"counts that disagree",
         XFile("Mesh M {\n4;\n0.0;0.0;0.0;,\n1.0;0.0;0.0;,\n0.0;1.0;0.0;;\n1;\n3;0,1,2;;\n}\n")},
        {"more than 65535 vertices", many},
    };
    // Every case overwrites the same file. Each must give a null result, exactly one log line
    // starting with the prefix, and no registered entry.
    for (const auto &c : cases) {
        Write("MODELS/bad.x", c.file);
        CapturedLog log;
        EXPECT_EQ(m_device->LoadMesh("MODELS\\bad.x"), nullptr) << c.name;
        // rfind from position 0 can only match at the start, so this checks that the log begins
        // with the prefix.
        EXPECT_EQ(log.str().rfind("CMeshServer::LoadMesh(): cannot load \"MODELS\\bad.x\": ", 0), 0u) << log.str();
        EXPECT_EQ(Lines(log), 1u) << c.name << ": " << log.str();
        EXPECT_EQ(m_server->FindMesh("MODELS\\bad.x"), nullptr) << c.name;
    }
    CapturedLog log;
    // A file that does not exist fails through the same message.
    EXPECT_EQ(m_device->LoadMesh("MODELS\\missing.x"), nullptr);
    EXPECT_TRUE(log.Contains("cannot load \"MODELS\\missing.x\": ")) << log.str();
}

TEST_F(MeshServer, AMissingTextureLeavesItsMaterialWithout)
{
    Write("MODELS/lost.x", XFile(XUnitCube({XMaterial({1, 1, 1, 1}, "missing.tga"), XMaterial({1, 1, 1, 1})})));
    CapturedLog log;
    t_mesh_ref *mesh = m_device->LoadMesh("MODELS\\lost.x");
    ASSERT_NE(mesh, nullptr);
    // The missing texture's name is joined to the mesh's folder just as a found texture's is. The
    // mesh still loads, and only material 0 ends up without a texture.
    EXPECT_TRUE(log.Contains("CMeshServer::LoadMesh(): cannot load texture \"MODELS\\\\missing.tga\"\n")) << log.str();
    EXPECT_EQ(m_server->GetMaterialTexture(mesh, 0), nullptr);
    // One load followed by one release leaves 0 references.
    EXPECT_EQ(m_device->ReleaseMesh(mesh), 0);
}

// Reads exactly three values from expected, so the list must hold at least three.
void ExpectNear3(const float *actual, std::initializer_list<float> expected, float tolerance = 1e-5f)
{
    const float *e = expected.begin();
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(actual[k], e[k], tolerance) << "component " << k;
}

TEST_F(MeshServer, BoundsAsLoadedAndPlaced)
{
    t_mesh_ref *cube = Cube();
    ASSERT_NE(cube, nullptr);
    float min[3], max[3], block[16], sphere[4];
    m_device->GetMeshBounds(cube, min, max);
    ExpectNear3(min, {-0.5f, -0.5f, -0.5f});
    ExpectNear3(max, {0.5f, 0.5f, 0.5f});
    // The 16-value block holds the centre in entries 3, 7 and 11 and the half extents in entries
    // 12 to 14, with entry 15 at zero.
    m_device->GetMeshMatrix(cube, block);
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(block[4 * j + 3], 0.0f, 1e-5f) << "centre " << j;
        EXPECT_NEAR(block[12 + j], 0.5f, 1e-5f) << "half extent " << j;
    }
    EXPECT_EQ(block[15], 0.0f);
    // The radius is half the cube's diagonal: sqrt(3 x 0.25) = sqrt(0.75), about 0.866.
    m_server->GetMeshSphere(cube, sphere);
    ExpectNear3(sphere, {0, 0, 0});
    EXPECT_NEAR(sphere[3], std::sqrt(0.75f), 1e-5f);

    // Turned 45 degrees about y and moved to (10, 2, 0).
    const float c = std::sqrt(0.5f);
    const float placement[12] = {c, 0, c, 10, 0, 1, 0, 2, -c, 0, c, 0};
    // With c = sqrt(0.5), x' = c(x + z) + 10 and z' = c(z - x). Over corners at ±0.5 both sums
    // reach ±1, so the box spans 10 ± c in x and ±c in z, while y only moves to 2 ± 0.5.
    m_server->ComputeMeshBox(cube, placement, min, max);
    ExpectNear3(min, {10 - c, 1.5f, -c});
    ExpectNear3(max, {10 + c, 2.5f, c});
    // The centre moves with the placement, while the rotation leaves the radius unchanged.
    m_server->ComputeMeshSphere(cube, placement, sphere);
    ExpectNear3(sphere, {10, 2, 0});
    EXPECT_NEAR(sphere[3], std::sqrt(0.75f), 1e-5f);
    m_server->ComputeMeshOBB(cube, placement, block);
    t_obb box;
    // The 16 floats are read as a t_obb: the fourth entries of its rows hold the placement's
    // translation, and the first three entries of each row are checked to have unit length.
    std::memcpy(&box, block, sizeof box);
    EXPECT_NEAR(box.row[0][3], 10.0f, 1e-5f);
    EXPECT_NEAR(box.row[1][3], 2.0f, 1e-5f);
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(std::sqrt(box.row[j][0] * box.row[j][0] + box.row[j][1] * box.row[j][1] +
                              box.row[j][2] * box.row[j][2]),
                    1.0f, 1e-5f);
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of corner choose the signs of x, y and z, which gives the eight corners
        // of the cube.
        float p[3] = {corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f}, placed[3],
              local[3];
        for (int row = 0; row < 3; ++row)
            placed[row] = placement[4 * row] * p[0] + placement[4 * row + 1] * p[1] + placement[4 * row + 2] * p[2] +
                          placement[4 * row + 3];
        // Each corner, placed by hand with the same row rule, must give PointToOBBLocal a result
        // under 1e-6 against the box.
        EXPECT_LT(PointToOBBLocal(placed, &box, local), 1e-6f) << "corner " << corner;
    }

    // The entry's own bounds follow SetMeshTransform.
    m_server->SetMeshTransform(cube, placement);
    m_device->GetMeshBounds(cube, min, max);
    ExpectNear3(max, {10 + c, 2.5f, c});
    // Setting kIdentity brings the bounds back to the file's own cube.
    m_server->SetMeshTransform(cube, kIdentity);
    m_device->GetMeshBounds(cube, min, max);
    ExpectNear3(max, {0.5f, 0.5f, 0.5f});
}

TEST_F(MeshServer, TheMemoryCopyIsReadOnceAndAMeshLoadedAfterAReleaseGetsItsOwn)
{
    t_mesh_ref *cube = Cube();
    ASSERT_NE(cube, nullptr);
    const std::shared_ptr<const t_mesh_copy> copy = m_server->GetMeshCopy(cube);
    ASSERT_NE(copy, nullptr);
    // A second call returns the same shared object instead of reading the buffers again.
    EXPECT_EQ(m_server->GetMeshCopy(cube), copy) << "read once";
    EXPECT_EQ(copy->vertexCount, m_server->GetNumVertices(cube));
    // The cube's 24 vertices take 24 bytes each. The indices come three per face, 36 in all.
    EXPECT_EQ(copy->vertices.size(), static_cast<size_t>(copy->vertexCount * m_server->GetVertexSize(cube)));
    EXPECT_EQ(copy->indices.size(), static_cast<size_t>(3 * m_server->GetNumFaces(cube)));
    ASSERT_EQ(copy->ranges.size(), 2u);
    EXPECT_EQ(copy->ranges[0].material, 0);
    EXPECT_EQ(copy->ranges[1].material, 1);
    // The ranges lie end to end in index order, material 0's first, and together they cover every
    // index.
    EXPECT_EQ(copy->ranges[1].firstIndex, copy->ranges[0].indexCount);
    EXPECT_EQ(copy->ranges[0].indexCount + copy->ranges[1].indexCount, copy->indices.size());
    float min[3], max[3];
    m_device->GetMeshBounds(cube, min, max);
    const float doubled[12] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0};
    // The bounds were taken before doubling. The copy's box must still match them afterwards,
    // because it describes the vertices rather than the placed mesh.
    m_server->SetMeshTransform(cube, doubled);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(copy->boxMin[axis], min[axis]) << "the vertices' own box, whatever the mesh transform";
        EXPECT_EQ(copy->boxMax[axis], max[axis]);
    }

    // The file changes while the mesh is out of use: the mesh loaded again is the new
    // file's, and the old copy's holder still has the old vertices.
    const std::vector<uint8_t> before = copy->vertices;
    // This release drops the only reference, so the next Cube() reads the rewritten file.
    EXPECT_EQ(m_device->ReleaseMesh(cube), 0);
    Write("MODELS/cube.x", XFile(XMesh("Flat", {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}, {{0, 1, 2}})));
    t_mesh_ref *again = Cube();
    ASSERT_NE(again, nullptr);
    const std::shared_ptr<const t_mesh_copy> fresh = m_server->GetMeshCopy(again);
    EXPECT_NE(fresh, copy);
    EXPECT_EQ(fresh->vertexCount, 3);
    EXPECT_EQ(fresh->indices, (std::vector<uint16_t>{0, 1, 2}));
    // The old copy's holder keeps the old bytes even after the entry they came from is freed.
    EXPECT_EQ(copy->vertices, before);
}

TEST_F(MeshServer, AFlatMeshHasAZeroHalfExtent)
{
    // Four corners in the plane z = 0, joined by one four-index face.
    Write("MODELS/flat.x", XFile(XMesh("Flat", {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}},
                                       {{0, 1, 2, 3}})));
    t_mesh_ref *flat = m_device->LoadMesh("MODELS\\flat.x");
    ASSERT_NE(flat, nullptr);
    float block[16];
    m_device->GetMeshMatrix(flat, block);
    // Entries 12 to 14 are the half extents. They are sorted because the test does not assume
    // which axis comes out flat.
    std::vector<float> extents(block + 12, block + 15);
    std::sort(extents.begin(), extents.end());
    EXPECT_EQ(extents[0], 0.0f);
    EXPECT_NEAR(extents[1], 0.5f, 1e-5f);
    EXPECT_NEAR(extents[2], 0.5f, 1e-5f);
}

TEST_F(MeshServer, SegmentsAgainstTheFaces)
{
    t_mesh_ref *cube = Cube();
    ASSERT_NE(cube, nullptr);
    // "from inside" starts at the centre and meets the far face at z = 0.5. "stopping short" ends
    // at z = -1, before the face at -0.5. Each expected hit is the crossing nearest the start.
    const struct {
        const char *name;
        float start[3];
        float end[3];
        int hits;
        float hit[3];
    } cases[] = {
        {"through the centre", {0.1f, 0.2f, -5}, {0.1f, 0.2f, 5}, 1, {0.1f, 0.2f, -0.5f}},
        {"the other way", {0.1f, 0.2f, 5}, {0.1f, 0.2f, -5}, 1, {0.1f, 0.2f, 0.5f}},
        {"from inside", {0.1f, 0.2f, 0}, {0.1f, 0.2f, 5}, 1, {0.1f, 0.2f, 0.5f}},
        {"stopping short", {0.1f, 0.2f, -5}, {0.1f, 0.2f, -1}, 0, {}},
        {"the cube behind the start", {0.1f, 0.2f, 5}, {0.1f, 0.2f, 10}, 0, {}},
        {"beside the cube", {2, 0.2f, -5}, {2, 0.2f, 5}, 0, {}},
    };
    for (const auto &c : cases) {
        // 42 marks an untouched output: a miss must leave hit as it was.
        float hit[3] = {42, 42, 42};
        EXPECT_EQ(m_server->IntersectMeshNearest(cube, c.start, c.end, hit), c.hits) << c.name;
        if (c.hits)
            ExpectNear3(hit, {c.hit[0], c.hit[1], c.hit[2]});
        else
            ExpectNear3(hit, {42, 42, 42});
    }

    // The first face in index order under a placement: the cube moved 10 along x.
    const float moved[12] = {1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0};
    // The segment ends at the cube's centre, so it crosses only the z = -0.5 face. The unmoved
    // segment, at x = 0.1, misses because the placement moved the faces to x = 9.5 to 10.5.
    const float start[3] = {10.1f, 0.2f, -5}, end[3] = {10.1f, 0.2f, 0}, unmovedStart[3] = {0.1f, 0.2f, -5},
                unmovedEnd[3] = {0.1f, 0.2f, 0};
    float hit[3] = {42, 42, 42};
    EXPECT_EQ(m_server->IntersectMeshFirst(cube, moved, unmovedStart, unmovedEnd, hit), 0);
    ExpectNear3(hit, {42, 42, 42});
    EXPECT_EQ(m_server->IntersectMeshFirst(cube, moved, start, end, hit), 1);
    ExpectNear3(hit, {10.1f, 0.2f, -0.5f});
}

TEST_F(MeshServer, ADegenerateFaceIsNeverHit)
{
    // The three corners lie on the x axis, so the face has no area. The segment crosses that line
    // at (1, 0, 0), yet neither test counts a hit, and hit stays at 42.
    Write("MODELS/line.x", XFile(XMesh("Line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}})));
    t_mesh_ref *line = m_device->LoadMesh("MODELS\\line.x");
    ASSERT_NE(line, nullptr);
    const float start[3] = {1, 0, -1}, end[3] = {1, 0, 1};
    float hit[3] = {42, 42, 42};
    EXPECT_EQ(m_server->IntersectMeshNearest(line, start, end, hit), 0);
    EXPECT_EQ(m_server->IntersectMeshFirst(line, kIdentity, start, end, hit), 0);
    ExpectNear3(hit, {42, 42, 42});
}

}  // namespace
