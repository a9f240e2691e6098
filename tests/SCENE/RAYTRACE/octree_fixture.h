#pragma once

#include "DEVICE/mesh_fixture.h"

#include "SCENE/MODEL/scene_model.h"
#include "SCENE/RAILWAYGRAPH/vehicle_frame.h"
#include "SCENE/RAYTRACE/scene_octree.h"

#include <memory>
#include <vector>

// A shape as the tree sees it, with a box of the test's choosing.
class CTestShape : public COctreeShape {
public:
    CTestShape(const float centre[3], float half, int32_t kind)
    {
        for (int i = 0; i < 3; ++i) {
            m_boxMin[i] = centre[i] - half;
            m_boxMax[i] = centre[i] + half;
        }
        m_kindValue = kind;
    }
};

// The offscreen device with the unit cube "DATA\MODELS\cube.x"; models are that cube
// scaled and moved, so that their boxes and meshes are the test's choice.
class OctreeTest : public MeshTest {
protected:
    void SetUp() override
    {
        MeshTest::SetUp();
        Write("DATA/MODELS/cube.x", fixtures::XFile(fixtures::XUnitCube({fixtures::XMaterial({1, 1, 1, 1}), fixtures::XMaterial({1, 1, 1, 1})})));
    }
    void TearDown() override
    {
        models.clear();
        MeshTest::TearDown();
    }

    // A cube of the given half size around the centre, not in the tree.
    CSceneModel *Cube(const float centre[3], float half)
    {
        models.push_back(std::make_unique<CSceneModel>(nullptr, m_device.get()));
        CSceneModel *model = models.back().get();
        EXPECT_EQ(model->Load("DATA\\MODELS\\cube.x", 0), 1);
        float m[4][4];
        SetIdentity(m);
        for (int i = 0; i < 3; ++i) {
            m[i][i] = 2 * half;
            m[i][3] = centre[i];
        }
        model->SetMatrix(m, 0);
        return model;
    }

    std::vector<std::unique_ptr<CSceneModel>> models;
};

// The scene's own tree.
inline std::unique_ptr<CSceneOctree> SceneTree()
{
    const float centre[3] = {0, 0, 0}, size[3] = {10240, 2000, 10240};
    const int splits[3] = {5, 0, 5};
    return std::make_unique<CSceneOctree>(centre, size, splits);
}
