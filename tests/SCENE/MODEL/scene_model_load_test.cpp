/*
 * Checks how CSceneModel::Load fills its mesh slots from a main X file and its "_l0", "_l1" and
 * "_min" siblings, and what it copies from the main mesh: boxes, frame matrix, materials, vertex
 * size and file name. It also checks that a missing or broken main file leaves the model empty,
 * that house paths get a chimney smoke effect, and that meshes and effects go back when the model
 * dies. Each test writes cube files into the fixture's current folder and loads them through
 * ModelTest. It then asks the device's mesh server which meshes are still held.
 */
#include "model_fixture.h"

#include "SCENE/FX/particle_effect.h"

#include <cstring>

namespace {

TEST_F(ModelTest, DetailMeshesLoadByTheFlagAndTheFilesPresent)
{
    // Which of "_l0", "_l1" and "_min" exist beside "m.x", and the slots filled.
    const struct {
        // The table shows the rule. With flag 1, "_l0" fills the far slot, "_l1" fills the
        // collision slot and "_min" is ignored. With flag 0, only "_min" is used, for the far
        // slot, and there is never a collision mesh.
        int lodFlag;
        bool l0, l1, min;
        bool far, collision;
        const char *farFile;
    } cases[] = {
        {1, true, true, true, true, true, "m_l0.x"},
        {1, true, false, false, true, false, "m_l0.x"},
        {1, false, true, false, false, true, nullptr},
        {1, false, false, true, false, false, nullptr},
        {0, true, true, false, false, false, nullptr},
        {0, true, true, true, true, false, "m_min.x"},
        {0, false, false, false, false, false, nullptr},
    };
    // Each case gets its own folder and current directory, so no sibling file is left over from an
    // earlier case. The model lives in an inner scope so that it is destroyed before the server is
    // checked below.
    for (const auto &c : cases) {
        TempFolder folder;
        CurrentDirectory here(folder.Path());
        const std::string prefix = "DATA/MODELS/";
        folder.Write(prefix + "m.x", CubeFile());
        if (c.l0)
            folder.Write(prefix + "m_l0.x", CubeFile("L0"));
        if (c.l1)
            folder.Write(prefix + "m_l1.x", CubeFile("L1"));
        if (c.min)
            folder.Write(prefix + "m_min.x", CubeFile("Min"));
        {
            CSceneModel model(owner.get(), m_device.get());
            ASSERT_EQ(model.Load("DATA\\MODELS\\m.x", c.lodFlag), 1);
            const std::string what = std::string("lod ") + std::to_string(c.lodFlag) + (c.l0 ? " l0" : "") +
                                     (c.l1 ? " l1" : "") + (c.min ? " min" : "");
            EXPECT_NE(model.GetMesh(CSceneModel::kMainMesh), nullptr) << what;
            EXPECT_EQ(model.GetMesh(CSceneModel::kFarMesh) != nullptr, c.far) << what;
            EXPECT_EQ(model.GetMesh(CSceneModel::kCollisionMesh) != nullptr, c.collision) << what;
            // A far mesh can come from two different files. Comparing its pointer with the
            // server's entry for the expected file shows which one filled the slot; this works
            // only while the model still holds that entry.
            if (c.farFile) {
                EXPECT_EQ(model.GetMesh(CSceneModel::kFarMesh),
                          m_server->FindMesh((std::string("DATA\\MODELS\\") + c.farFile).c_str()))
                    << what;
            }
            // Every slot's vertex buffer and face count follow whether the slot has a mesh: 12
            // faces for a loaded cube, 0 and no buffer for an empty slot.
            for (int slot = 0; slot < CSceneModel::kMeshSlots; ++slot) {
                const bool present = model.GetMesh(slot) != nullptr;
                EXPECT_EQ(model.GetVertexBuffer(slot) != nullptr, present) << what << " slot " << slot;
                EXPECT_EQ(model.GetFaceCount(slot), present ? 12 : 0) << what << " slot " << slot;
            }
        }
        // Every mesh went back to the device with the model.
        EXPECT_EQ(m_server->FindMesh("DATA\\MODELS\\m.x"), nullptr);
        // The check also passes when "m_l0.x" was never written, so it holds for every case.
        EXPECT_EQ(m_server->FindMesh("DATA\\MODELS\\m_l0.x"), nullptr);
    }
}

TEST_F(ModelTest, LoadTakesBoxSphereBlockAndMaterialsOfTheMainMesh)
{
    // The root frame scales the unit cube by 4, so its corners at ±0.5 end at ±2. The expected box
    // therefore shows that the box is measured after the frame's transform.
    WriteCube("m.x", 4.0f);
    auto model = Load("m.x", 1);
    float boxMin[3], boxMax[3];
    model->GetLocalBox(boxMin, boxMax);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(boxMin[i], -2.0f, 1e-5f);
        EXPECT_NEAR(boxMax[i], 2.0f, 1e-5f);
        // The world box is the local box until the model is placed.
        EXPECT_EQ(model->GetBoxMin()[i], boxMin[i]);
        EXPECT_EQ(model->GetBoxMax()[i], boxMax[i]);
    }
    float block[16], expected[16];
    // The frame matrix is the device's matrix for the main mesh in slot 0, compared byte for byte.
    model->GetFrameMatrix(block);
    m_device->GetMeshMatrix(model->GetMesh(0), expected);
    EXPECT_EQ(std::memcmp(block, expected, sizeof block), 0);
    EXPECT_EQ(model->GetMaterialCount(), 2);
    // The model hands out the server's own texture array, compared by pointer, so both must be the
    // same object.
    EXPECT_EQ(model->GetMaterialTextures(), m_server->GetMaterialTextures(model->GetMesh(0)));
    EXPECT_EQ(model->GetVertexSize(), 24);
    EXPECT_STREQ(model->GetFileName(), "DATA\\MODELS\\m.x");
}

TEST_F(ModelTest, AModelWithoutMaterialsKeepsItsPath)
{
    // The X reader gives every mesh at least a default material, so the shared entry
    // is told it has none before the model takes it.
    WriteCube("bare.x");
    // The test loads the mesh itself so that it can reach the shared entry that Load will find.
    // This also keeps the entry alive for restoring the count afterwards.
    t_mesh_ref *mesh = m_device->LoadMesh("DATA\\MODELS\\bare.x");
    ASSERT_NE(mesh, nullptr);
    const int32_t materials = mesh->num_materials;
    mesh->num_materials = 0;
    {
        auto model = Load("bare.x", 0);
        EXPECT_EQ(model->GetMaterialCount(), 0);
        EXPECT_EQ(model->GetMaterialTextures(), nullptr);
        EXPECT_STREQ(model->GetFileName(), "DATA\\MODELS\\bare.x");
    }
    mesh->num_materials = materials;
    m_device->ReleaseMesh(mesh);
}

TEST_F(ModelTest, AMissingOrCorruptMainMeshFailsAndKeepsNothing)
{
    // The text stops in the middle of the mesh, so the reader must fail on it.
    Write("DATA/MODELS/bad.x", "xof 0302txt 0032\nMesh Broken {\n8;\n1.0;");
    // A valid "_l0" sibling is written beside the broken file. The last check then shows that a
    // failed load neither keeps the sibling nor leaves it loaded on the server.
    WriteCube("bad_l0.x");
    CapturedLog log;
    for (const char *name : {"missing.x", "bad.x"}) {
        // An expected result of 0 makes the fixture check that Load reports failure.
        auto model = Load(name, 1, 0);
        EXPECT_EQ(model->GetMesh(CSceneModel::kMainMesh), nullptr) << name;
        EXPECT_EQ(model->GetMesh(CSceneModel::kFarMesh), nullptr) << name;
        EXPECT_STREQ(model->GetFileName(), "") << name;
    }
    EXPECT_EQ(m_server->FindMesh("DATA\\MODELS\\bad_l0.x"), nullptr);
}

// The second path differs in letter case and in its extension from the first path and from the
// file written. The test still expects its own offset, so the house lookup must match the path
// without regard to case.
TEST_F(ModelTest, HousesWithAChimneySmokeAtTheirOffset)
{
    const struct {
        const char *path;
        float offset[3];
    } houses[] = {
        {"DATA\\MODELS\\OBJECTS\\HOUSES\\960.x", {55.0f, 150.0f, 0.0f}},
        {"data\\models\\objects\\houses\\2520.X", {-65.0f, 160.0f, -85.0f}},
    };
    Write("DATA/MODELS/OBJECTS/HOUSES/960.x", CubeFile());
    Write("DATA/MODELS/OBJECTS/HOUSES/2520.x", CubeFile());
    for (const auto &house : houses) {
        {
            CSceneModel model(owner.get(), m_device.get());
            ASSERT_EQ(model.Load(house.path, 1), 1);
            ASSERT_NE(model.GetEffect(), nullptr) << house.path;
            // Loading one house registers exactly one effect with the owner's effect manager.
            EXPECT_EQ(owner->effects.GetEffects().num(), 1);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(model.GetEffectOffset()[i], house.offset[i]) << house.path;
        }
        // The model gave its smoke back to the manager.
        EXPECT_EQ(owner->effects.GetEffects().num(), 0) << house.path;
    }
    // A file outside the house paths gets no effect.
    WriteCube("plain.x");
    EXPECT_EQ(Load("plain.x", 1)->GetEffect(), nullptr);
}

TEST_F(ModelTest, ReleaseWithoutMeshesLeavesThemToTheirNewHolder)
{
    WriteCube("m.x");
    auto model = Load("m.x", 1);
    t_mesh_ref *mesh = model->GetMesh(0);
    // AddMeshRefs takes one extra reference on the shared mesh, so the count of 1 from loading
    // becomes 2, and DropMeshRefs takes it back.
    model->AddMeshRefs();
    EXPECT_EQ(mesh->ref_cnt, 2);
    model->DropMeshRefs();
    EXPECT_EQ(mesh->ref_cnt, 1);
    // Release(0) empties the slot without releasing the mesh. The mesh stays on the server, and
    // the test's own ReleaseMesh then brings its count to 0.
    model->Release(0);
    EXPECT_EQ(model->GetMesh(0), nullptr);
    EXPECT_EQ(m_server->FindMesh("DATA\\MODELS\\m.x"), mesh);
    EXPECT_EQ(m_device->ReleaseMesh(mesh), 0);
}

TEST_F(ModelTest, RenderingAnEmptySlotDrawsNothing)
{
    WriteCube("m.x");
    auto model = Load("m.x", 1);
    ASSERT_EQ(model->GetMesh(CSceneModel::kFarMesh), nullptr);
    // Render is called only between BeginScene and EndScene, and the primitive counter is compared
    // with its value before the two calls.
    ASSERT_EQ(m_device->BeginScene(), 1);
    const int before = m_device->GetRenderStats()->primitives;
    // An empty far slot still answers 1 but adds no primitives; the main slot adds the cube's 12.
    EXPECT_EQ(model->Render(m_device.get(), 1, CSceneModel::kFarMesh, 1), 1);
    EXPECT_EQ(m_device->GetRenderStats()->primitives, before);
    EXPECT_EQ(model->Render(m_device.get(), 1, CSceneModel::kMainMesh, 1), 1);
    EXPECT_EQ(m_device->GetRenderStats()->primitives, before + 12);
    ASSERT_EQ(m_device->EndScene(), 1);
}

}  // namespace
