#pragma once

#include "DEVICE/mesh_fixture.h"

#include "SCENE/FX/gr_fx.h"
#include "SCENE/MODEL/scene_model.h"
#include "SCENE/MODEL/scene_model_owner.h"
#include "SCENE/RAILWAYGRAPH/recording_doubles.h"

#include <memory>
#include <string>
#include <vector>

// The unit cube of the X fixtures as a whole file, with its two materials.
inline std::string CubeFile(const std::string &meshName = "Cube")
{
    return fixtures::XFile(
        fixtures::XUnitCube({fixtures::XMaterial({1, 1, 1, 1}), fixtures::XMaterial({1, 0, 0, 1})}, meshName));
}

// A scene as the model sees it: the re-inserts it is asked for, and an effect manager
// on the test's device.
class CRecordingOwner : public ISceneModelOwner {
public:
    explicit CRecordingOwner(CRendDevice *device) : effects(device) {}
    void ReinsertModel(CSceneModel *model) override { reinserted.push_back(model); }
    CGrFx *GetEffectManager() override { return &effects; }

    CGrFx effects;
    std::vector<CSceneModel *> reinserted;
};

// The offscreen device with model files in the current folder, a recording owner and a
// recording application for the sounds.
class ModelTest : public MeshTest {
protected:
    void SetUp() override
    {
        MeshTest::SetUp();
        owner = std::make_unique<CRecordingOwner>(m_device.get());
    }
    void TearDown() override
    {
        owner.reset();
        MeshTest::TearDown();
    }

    // The unit cube of the X fixtures, scaled by the factor, under DATA/MODELS.
    void WriteCube(const std::string &name, float scale = 1.0f)
    {
        const std::array<float, 16> scaling = {scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, 1};
        const std::string cube =
            fixtures::XUnitCube({fixtures::XMaterial({1, 1, 1, 1}), fixtures::XMaterial({1, 0, 0, 1})});
        Write("DATA/MODELS/" + name, fixtures::XFile(fixtures::XFrame("Root", scaling, cube)));
    }

    // A model of the owner, loaded from DATA\MODELS\<name>.
    std::unique_ptr<CSceneModel> Load(const std::string &name, int lodFlag, int expected = 1)
    {
        auto model = std::make_unique<CSceneModel>(owner.get(), m_device.get());
        EXPECT_EQ(model->Load(("DATA\\MODELS\\" + name).c_str(), lodFlag), expected) << name;
        return model;
    }

    std::unique_ptr<CRecordingOwner> owner;
    CRecordingApplication application;
};

// Rotation by 90 degrees about y (x goes to -z) with a translation.
inline void TurnedAndMoved(float m[4][4], float tx, float ty, float tz)
{
    const float rows[4][4] = {{0, 0, 1, tx}, {0, 1, 0, ty}, {-1, 0, 0, tz}, {0, 0, 0, 1}};
    std::memcpy(m, rows, sizeof rows);
}
