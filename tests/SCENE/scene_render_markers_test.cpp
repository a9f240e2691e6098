// Markers and boxes on a recording device: the arrow over a highlighted model in the
// frame's queue, the two arrows the game modules draw, a box's edges, and the shadow
// texture on a device that has a render texture and on one that has none.

#include "SCENE/scene_render_fixture.h"

#include "COMMON/obb.h"
#include "DEVICE/mesh_server.h"
#include "OS/app_services.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Every pushed state popped again.
void ExpectStatesPopped(const std::vector<std::string> &calls)
{
    std::map<std::string, int> depth;
    for (const std::string &call : calls) {
        if (call.rfind("Push", 0) == 0)
            ++depth[call.substr(call.find(' '))];
        if (call.rfind("Pop", 0) == 0)
            --depth[call.substr(call.find(' '))];
    }
    for (const auto &[state, left] : depth)
        EXPECT_EQ(left, 0) << "state" << state;
}

}  // namespace

class SceneRenderMarkersTest : public SceneRenderTest {
protected:
    CSceneModel *House() { return FirstNode(scene->GetSceneryModels())->item; }

    // The queue's entries that draw the arrow marker.
    std::vector<const CScene::t_scene_draw_entry *> QueuedArrows()
    {
        std::vector<const CScene::t_scene_draw_entry *> arrows;
        t_mesh_ref *arrow = scene->GetMarkerModel(kMarkerArrow)->GetMesh(CSceneModel::kMainMesh);
        for (int i = 0; i < scene->GetDrawQueueCount(); ++i)
            if (scene->GetDrawQueue()[i].mesh == arrow)
                arrows.push_back(&scene->GetDrawQueue()[i]);
        return arrows;
    }

    int MeshesDrawn(const std::string &name)
    {
        return static_cast<int>(std::count_if(device->renderedMeshes.begin(), device->renderedMeshes.end(),
                                              [&](t_mesh_ref *mesh) { return mesh->id.find(name) != std::string::npos; }));
    }
};

TEST_F(SceneRenderMarkersTest, AHighlightedModelHasAnArrowBobbingOverItsTop)
{
    // The railway's finish flags are highlighted from the start.
    Frame(1.0f);
    ASSERT_GT(scene->GetDrawQueueCount(), 0);
    const size_t flags = QueuedArrows().size();
    EXPECT_GT(flags, 0u);

    CSceneModel *house = House();
    scene->SetObjectFlags(house, 0x1000, ~0u);
    // 20 over the top of the house's box, then |sin(time x 3)| x 15 more.
    struct t_case {
        float time, bob;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 14.9624f}, {1.0f, 2.1168f}, {1.2f, 6.6378f}};
    for (const t_case &c : cases) {
        Frame(c.time);
        const auto arrows = QueuedArrows();
        ASSERT_EQ(arrows.size(), flags + 1) << c.time;
        const float *sphere = house->GetWorldSphere();
        auto over = std::find_if(arrows.begin(), arrows.end(), [&](const CScene::t_scene_draw_entry *arrow) {
            return std::fabs(arrow->matrix[0][3] - sphere[0]) < 0.01f &&
                   std::fabs(arrow->matrix[2][3] - sphere[2]) < 0.01f;
        });
        ASSERT_NE(over, arrows.end()) << c.time;
        EXPECT_NEAR((*over)->matrix[1][3], house->GetBoxMax()[1] + 20.0f + c.bob, 0.01f) << c.time;
        EXPECT_EQ((*over)->kind, CScene::kDrawModel);
    }
    EXPECT_EQ(house->GetFlags() & 4u, 0u) << "the queued mark is cleared";
    scene->SetObjectFlags(house, 0, ~0x1000u);
    Frame(1.3f);
    EXPECT_EQ(QueuedArrows().size(), flags);
}

TEST_F(SceneRenderMarkersTest, TheArrowsStandAtTheirPointUnderAWhiteLightAndPutEverythingBack)
{
    const float point[3] = {120.0f, 40.0f, -80.0f};
    t_rend_color material[4] = {{0.2f, 0.3f, 0.4f, 1.0f}, {0.1f, 0.1f, 0.1f, 1.0f}, {}, {}};
    device->SetMaterial(&material[0], &material[1], &material[2], &material[3]);
    device->SetRenderState(RENDERSTATE_LIGHTING, 0);
    device->BeginScene();
    scene->RenderArrow(device.get(), point);
    scene->RenderVArrow(device.get(), point, 0.5f);
    device->EndScene();

    EXPECT_EQ(MeshesDrawn("arrow.x"), 2) << "arrow.x and v_arrow.x";
    EXPECT_EQ(MeshesDrawn("v_arrow.x"), 1);
    const float(*arrow)[4] = scene->GetMarkerModel(kMarkerArrow)->GetRenderMatrix();
    const float(*vertical)[4] = scene->GetMarkerModel(kMarkerVerticalArrow)->GetRenderMatrix();
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(arrow[k][3], point[k]);
    // |sin(0.5 x 3) x 15| above the point.
    EXPECT_NEAR(vertical[1][3], point[1] + 14.9624f, 0.001f);
    EXPECT_FLOAT_EQ(vertical[0][3], point[0]);

    // The sun: white diffuse, the ambient triple, along the scene's light direction.
    EXPECT_EQ(device->sceneLight.type, LIGHTTYPE_DIRECTIONAL);
    EXPECT_FLOAT_EQ(device->sceneLight.diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(device->sceneLight.diffuse.g, 1.0f);
    EXPECT_FLOAT_EQ(device->sceneLight.diffuse.b, 1.0f);
    float direction[3];
    scene->GetLightDirection(direction);
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(device->sceneLight.direction[k], direction[k]);
    EXPECT_FLOAT_EQ(device->sceneLight.range, 999999.0f);
    EXPECT_FLOAT_EQ(device->sceneLight.ambient.r, 0.35f);
    EXPECT_FLOAT_EQ(device->sceneLight.ambient.b, 0.35f);

    ExpectStatesPopped(device->calls);
    EXPECT_EQ(device->GetRenderState(RENDERSTATE_LIGHTING), 0);
    t_rend_color after[4];
    device->GetMaterial(&after[0], &after[1], &after[2], &after[3]);
    EXPECT_FLOAT_EQ(after[0].g, 0.3f) << "the material is put back";
    EXPECT_FLOAT_EQ(after[1].r, 0.1f);

    // With the lighting switch off no light is set.
    application.SetRenderSwitch(IAppServices::kSwitchLighting, 0);
    device->lightSets = 0;
    device->lightEnables = 0;
    scene->RenderArrow(device.get(), point);
    scene->RenderVArrow(device.get(), point, 1.0f);
    EXPECT_EQ(device->lightSets, 0);
    EXPECT_EQ(device->lightEnables, 0);
}

TEST_F(SceneRenderMarkersTest, ABoxIsItsTwelveEdgesInOneColourFlushedAtOnce)
{
    // Turned a quarter about y: axis 0 along z, axis 2 along -x; half sizes 10, 20, 30.
    t_obb box = {{{0.0f, 0.0f, -1.0f, 100.0f}, {0.0f, 1.0f, 0.0f, 50.0f}, {1.0f, 0.0f, 0.0f, -20.0f}},
                 {10.0f, 20.0f, 30.0f}};
    const int flushes = device->lineFlushes;
    CScene::DrawBox(device.get(), 0xFFFF0000u, box);
    ASSERT_EQ(device->lines.size(), 12u);
    EXPECT_EQ(device->lineFlushes, flushes + 1);
    std::set<std::array<float, 3>> corners;
    std::map<int, int> lengths;
    for (const auto &line : device->lines) {
        EXPECT_EQ(line.colour, 0xFFFF0000u);
        corners.insert(line.from);
        corners.insert(line.to);
        float squared = 0.0f;
        for (int k = 0; k < 3; ++k)
            squared += (line.to[k] - line.from[k]) * (line.to[k] - line.from[k]);
        ++lengths[static_cast<int>(std::lround(std::sqrt(squared)))];
    }
    // Four edges along each axis, twice its half size long.
    EXPECT_EQ(lengths, (std::map<int, int>{{20, 4}, {40, 4}, {60, 4}}));
    ASSERT_EQ(corners.size(), 8u);
    for (const auto &corner : corners) {
        EXPECT_NEAR(std::fabs(corner[0] - 100.0f), 30.0f, 0.001f);
        EXPECT_NEAR(std::fabs(corner[1] - 50.0f), 20.0f, 0.001f);
        EXPECT_NEAR(std::fabs(corner[2] + 20.0f), 10.0f, 0.001f);
    }
}

TEST_F(SceneRenderMarkersTest, TheShadowTextureNeedsARenderTexture)
{
    // The offscreen device has none: nothing is drawn.
    EXPECT_EQ(scene->RenderShadowTexture(device.get(), &camera), 0);
    EXPECT_TRUE(device->calls.empty());
    EXPECT_TRUE(device->renderedMeshes.empty());
    EXPECT_EQ(device->renderTextureUnlocks, 0);

    // With one: white, the scenery near the eye drawn from the light, everything put
    // back and the texture unlocked.
    device->renderTexture = true;
    float view[16], projection[16];
    device->GetTransform(TRANSFORM_VIEW, view);
    device->GetTransform(TRANSFORM_PROJECTION, projection);
    const float eye[3] = {100.0f, 300.0f, -100.0f}, target[3] = {100.0f, 0.0f, -200.0f};
    camera.LookAt(eye, target, 0.0f);
    EXPECT_EQ(scene->RenderShadowTexture(device.get(), &camera), 1);
    EXPECT_EQ(device->renderTextureUnlocks, 1);
    EXPECT_EQ(MeshesDrawn("100.x"), 1) << "the house at (100, 5, -200)";
    EXPECT_EQ(MeshesDrawn("strom1.x"), 0) << "the tree 2,700 away";
    ExpectStatesPopped(device->calls);
    float after[16];
    device->GetTransform(TRANSFORM_VIEW, after);
    EXPECT_TRUE(std::equal(view, view + 16, after));
    device->GetTransform(TRANSFORM_PROJECTION, after);
    EXPECT_TRUE(std::equal(projection, projection + 16, after));
}
