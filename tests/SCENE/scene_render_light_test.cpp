// The terrain's light over what stands on it, on a recording device: which of the
// terrain's two skins lies on stage 1 when each track run, vehicle and far mesh is
// drawn.

#include "SCENE/scene_render_fixture.h"

#include "OS/app_services.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/RAILWAYGRAPH/vertex_layout.h"
#include "SCENE/TERRAIN/grid_block.h"

#include <cmath>

namespace {

// The default skins as the recording device names them: the ground's light and the
// light from above.
const std::string kGroundSkin = "DATA\\TEXTURES\\FX\\brown512.dds";
const std::string kSkySkin = "DATA\\TEXTURES\\FX\\brown512s.dds";
// Farther than this from the eye a run or a vehicle takes the light from above.
constexpr float kNearLight = 200.0f;

float DistanceToBox(const float eye[3], const float boxMin[3], const float boxMax[3])
{
    float squared = 0.0f;
    for (int k = 0; k < 3; ++k) {
        const float outside = std::fmax(std::fmax(boxMin[k] - eye[k], eye[k] - boxMax[k]), 0.0f);
        squared += outside * outside;
    }
    return std::sqrt(squared);
}

// The group and layer a track texture draws: the marker runs' texture is their group's.
std::string TrackGroupOf(const std::string &texture)
{
    if (texture == "APP 207")
        return "APP 206";
    if (texture == "APP 213")
        return "APP 212";
    return texture;
}

}  // namespace

// The fixture scene with skins the recording device names, without flocks or effects.
class SceneRenderLightTest : public SceneRenderTest {
protected:
    void SetUp() override
    {
        SceneRenderTest::SetUp();
        ASSERT_EQ(scene->GetTerrain()->CreateFlat(40.0f, 257, 0, 0.0f), 1);
        for (int which : {IAppServices::kSwitchFlocks, IAppServices::kSwitchEffectDraw})
            application.SetRenderSwitch(which, 0);
    }

    void Look(const float eye[3], const float target[3])
    {
        camera.LookAt(eye, target, 0.0f);
        device->calls.clear();
        device->primitiveVertices.clear();
        device->drawnWorlds.clear();
    }

    const t_track_run *RunAt(const void *vertices)
    {
        for (t_list_node<t_track_run> *node = FirstNode(scene->GetTrackRuns()); node; node = node->next)
            if (scene->GetTrackVertices() + static_cast<size_t>(node->item.firstVertex) * VertexLayout.stride ==
                vertices)
                return &node->item;
        return nullptr;
    }

    // The runs drawn under the ground's light and under the light from above; every
    // group of each layer is in the ground's light until its first run that lies
    // farther than 200 from the eye, and in the light from above from then on.
    void CheckTrackLight(const float eye[3], int *nearRuns, int *farRuns, int *nearAfterFar)
    {
        const std::string strip = "DrawPrimitive " + std::to_string(PRIMITIVE_TRIANGLESTRIP) + " " +
                                  std::to_string(device->ConvertVertexFlags(VertexLayout.flags));
        std::string stage0, stage1, group;
        bool farSeen = false;
        size_t primitive = 0;
        for (const std::string &call : device->calls) {
            if (call.rfind("Bind 0 ", 0) == 0)
                stage0 = call.substr(7);
            if (call.rfind("Bind 1 ", 0) == 0)
                stage1 = call.substr(7);
            if (call.rfind("DrawPrimitive ", 0) != 0)
                continue;
            ASSERT_LT(primitive, device->primitiveVertices.size());
            const void *vertices = device->primitiveVertices[primitive++];
            if (call != strip)
                continue;
            const t_track_run *run = RunAt(vertices);
            ASSERT_NE(run, nullptr);
            if (TrackGroupOf(stage0) != group) {
                group = TrackGroupOf(stage0);
                farSeen = false;
            }
            const bool far = DistanceToBox(eye, run->boxMin, run->boxMax) > kNearLight;
            *nearAfterFar += farSeen && !far ? 1 : 0;
            farSeen = farSeen || far;
            EXPECT_EQ(stage1, farSeen ? kSkySkin : kGroundSkin) << group;
            ++*(farSeen ? farRuns : nearRuns);
        }
    }

    // The vehicles drawn in each light; each within 200 of the eye in the ground's.
    void CheckVehicleLight(const float eye[3], int *nearVehicles, int *farVehicles)
    {
        std::string stage1;
        size_t stream = 0;
        for (const std::string &call : device->calls) {
            if (call.rfind("Bind 1 ", 0) == 0)
                stage1 = call.substr(7);
            if (call.rfind("DrawStream", 0) != 0)
                continue;
            ASSERT_LT(stream, device->drawnWorlds.size());
            const std::array<float, 16> &world = device->drawnWorlds[stream++];
            const float d[3] = {world[3] - eye[0], world[7] - eye[1], world[11] - eye[2]};
            const bool far = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) > kNearLight;
            EXPECT_EQ(stage1, far ? kSkySkin : kGroundSkin);
            ++*(far ? farVehicles : nearVehicles);
        }
    }

    // Where the first vehicle of the fixture's two-vehicle train stands.
    void FirstVehicle(float position[3])
    {
        for (t_list_node<CTrain *> *node = FirstNode(scene->GetRailwayGraph()->GetTrains()); node; node = node->next) {
            if (node->item->GetVehicles()->num() != 2)
                continue;
            const float(*world)[4] = FirstNode(node->item->GetVehicles())->item->GetWorldMatrix();
            for (int k = 0; k < 3; ++k)
                position[k] = world[k][3];
            return;
        }
        FAIL() << "no train of two vehicles";
    }
};

TEST_F(SceneRenderLightTest, TrackGroupsTakeTheGroundsLightUntilTheirFirstFarRun)
{
    // From high above every run is far.
    const float high[3] = {-300.0f, 400.0f, 300.0f}, highTarget[3] = {500.0f, 0.0f, -200.0f};
    int nearRuns = 0, farRuns = 0, nearAfterFar = 0;
    Look(high, highTarget);
    Frame(1.0f);
    CheckTrackLight(high, &nearRuns, &farRuns, &nearAfterFar);
    EXPECT_EQ(nearRuns, 0);
    EXPECT_GT(farRuns, 0);

    // Looking at the last plain run from 100 before it, towards the first one, far
    // away: the runs drawn after a far one come in the light from above even when
    // they are near.
    const t_track_run *first = nullptr, *last = nullptr;
    for (t_list_node<t_track_run> *node = FirstNode(scene->GetTrackRuns()); node; node = node->next) {
        if (node->item.multiRoute || node->item.vertexCount < 3)
            continue;
        first = first ? first : &node->item;
        last = &node->item;
    }
    ASSERT_NE(first, last);
    auto lookAt = [this](const t_track_run *near, const t_track_run *away, float eye[3]) {
        float target[3], towards[3];
        for (int k = 0; k < 3; ++k) {
            target[k] = (near->boxMin[k] + near->boxMax[k]) / 2;
            towards[k] = (away->boxMin[k] + away->boxMax[k]) / 2 - target[k];
        }
        const float length = std::sqrt(towards[0] * towards[0] + towards[2] * towards[2]);
        eye[0] = target[0] - 100.0f * towards[0] / length;
        eye[1] = target[1] + 60.0f;
        eye[2] = target[2] - 100.0f * towards[2] / length;
        Look(eye, target);
    };
    float eye[3];
    nearRuns = farRuns = 0;
    lookAt(last, first, eye);
    Frame(1.1f);
    CheckTrackLight(eye, &nearRuns, &farRuns, &nearAfterFar);
    EXPECT_GT(farRuns, 0);
    EXPECT_GT(nearAfterFar, 0);

    // Looking at the first run the same way: it comes first, in the ground's light.
    nearRuns = 0;
    lookAt(first, last, eye);
    Frame(1.2f);
    CheckTrackLight(eye, &nearRuns, &farRuns, &nearAfterFar);
    EXPECT_GT(nearRuns, 0);
}

TEST_F(SceneRenderLightTest, VehiclesWithin200TakeTheGroundsLightAndTheOthersTheLightFromAbove)
{
    // Only the trains draw from the mesh server's buffers.
    application.SetRenderSwitch(IAppServices::kSwitchModels, 0);
    float vehicle[3];
    FirstVehicle(vehicle);
    const float above[3] = {vehicle[0], vehicle[1] + 150.0f, vehicle[2] + 10.0f};
    const float far[3] = {vehicle[0] - 600.0f, vehicle[1] + 400.0f, vehicle[2]};
    int nearVehicles = 0, farVehicles = 0;
    for (const float *eye : {above, far}) {
        Look(eye, vehicle);
        Frame(1.0f);
        CheckVehicleLight(eye, &nearVehicles, &farVehicles);
    }
    EXPECT_GT(nearVehicles, 0);
    EXPECT_GT(farVehicles, 0);
}

TEST_F(SceneRenderLightTest, FarMeshesAreBlendedInTheGroundsLight)
{
    application.SetRenderSwitch(IAppServices::kSwitchTrains, 0);
    // The fixture's tree, 2,500 from the eye, beyond detail 4's far-mesh distance.
    const float eye[3] = {-300.0f, 400.0f, 300.0f}, tree[3] = {-1500.0f, 12.5f, 2500.0f};
    Look(eye, tree);
    Frame(1.0f);
    std::string stage1;
    int farMeshes = 0;
    for (const std::string &call : device->calls) {
        if (call.rfind("Bind 1 ", 0) == 0)
            stage1 = call.substr(7);
        if (call == "DrawStream blend 1") {
            EXPECT_EQ(stage1, kGroundSkin);
            ++farMeshes;
        }
    }
    EXPECT_GT(farMeshes, 0);
}

TEST_F(SceneRenderLightTest, NothingIsProjectedWithTheSwitchOffOrASingleStage)
{
    // The terrain draws its ground skin on stage 1 itself.
    application.SetRenderSwitch(IAppServices::kSwitchTerrain, 0);
    const float eye[3] = {-300.0f, 400.0f, 300.0f}, target[3] = {500.0f, 0.0f, -200.0f};
    auto skinsBound = [this] {
        int bound = 0;
        for (const std::string &call : device->calls)
            bound += call == "Bind 1 " + kGroundSkin || call == "Bind 1 " + kSkySkin ? 1 : 0;
        return bound;
    };
    Look(eye, target);
    Frame(1.0f);
    EXPECT_GT(skinsBound(), 0);

    application.SetRenderSwitch(IAppServices::kSwitchProjectedTextures, 0);
    Look(eye, target);
    Frame(1.1f);
    EXPECT_EQ(skinsBound(), 0);

    application.SetRenderSwitch(IAppServices::kSwitchProjectedTextures, 1);
    device->stages = 1;
    Look(eye, target);
    Frame(1.2f);
    EXPECT_EQ(skinsBound(), 0);
}
