// The frame's passes on a recording device: states balanced, switches and detail
// levels obeyed, limits held, track runs and bridge parts drawn as they are built.

#include "SCENE/scene_render_fixture.h"

#include "OS/app_services.h"
#include "SCENE/RAILWAYGRAPH/vertex_layout.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace {

// Every pushed render or stage state is popped, and no stack goes deeper than four.
void ExpectBalancedStacks(const std::vector<std::string> &calls)
{
    std::map<std::string, int> depth;
    int deepest = 0;
    for (const std::string &call : calls) {
        std::istringstream words(call);
        std::string verb;
        words >> verb;
        std::string state = call.substr(verb.size());
        if (verb == "Push" || verb == "PushStage") {
            deepest = std::max(deepest, ++depth[verb.substr(4) + state]);
        } else if (verb == "Pop" || verb == "PopStage") {
            EXPECT_GE(--depth[verb.substr(3) + state], 0) << call;
        }
    }
    for (const auto &[state, left] : depth)
        EXPECT_EQ(left, 0) << "state " << state << " left pushed";
    EXPECT_LE(deepest, 4);
    EXPECT_GT(deepest, 0);
}

// Where the birds' first member flies; the birds move only when their frame runs.
std::array<float, 3> FirstBird(CScene &scene)
{
    TGList<CBoid *> &members = scene.GetBirdsSet()->GetBoidSet()->GetMembers();
    members.to_head();
    const CBoid *bird = members.copy_item();
    return {bird->position[0], bird->position[1], bird->position[2]};
}

}  // namespace

TEST_F(SceneRenderTest, EveryPushOfAFrameAndTheMapIsPoppedNoneDeeperThanFour)
{
    Frame(1.0f, 0, true);
    ExpectBalancedStacks(device->calls);
    EXPECT_EQ(device->pushDepth, 0);
}

TEST_F(SceneRenderTest, FlocksOnlyAtDetailFourAndNoBirdsUnderTheSeventhSky)
{
    for (int which : {IAppServices::kSwitchModels, IAppServices::kSwitchTrains, IAppServices::kSwitchEffectDraw})
        application.SetRenderSwitch(which, 0);
    struct t_case {
        int detail;
        const char *sky;
        bool fish, birds;
    } cases[] = {
        {3, "DATA\\SKYBOXES\\skybox4.txt", false, false},
        {4, "DATA\\SKYBOXES\\skybox4.txt", true, true},
        {4, "DATA\\SKYBOXES\\SKYBOX7.TXT", true, false},
        {4, "DATA\\SKYBOXES\\skybox5.txt", true, false},
    };
    // The fish and birds draw from memory; so does other scenery, which a frame without
    // the flocks shows.
    auto memoryDrawsOfAFrame = [this](float at) {
        device->memoryDraws.clear();
        Frame(at);
        return device->memoryDraws.size();
    };
    float time = 1.0f;
    for (const t_case &c : cases) {
        application.detailLevel = c.detail;
        scene->SetSkyBox(c.sky);
        application.SetRenderSwitch(IAppServices::kSwitchFlocks, 0);
        const size_t without = memoryDrawsOfAFrame(time += 0.05f);
        application.SetRenderSwitch(IAppServices::kSwitchFlocks, 1);
        // The flocks' first frame only takes the time.
        memoryDrawsOfAFrame(time += 0.05f);
        const std::array<float, 3> before = FirstBird(*scene);
        EXPECT_EQ(memoryDrawsOfAFrame(time += 0.05f) > without, c.fish) << c.detail << " " << c.sky;
        EXPECT_EQ(FirstBird(*scene) != before, c.birds) << c.detail << " " << c.sky;
    }
}

// A scene that was never loaded draws the default sky it was made with.
TEST_F(SceneRenderTest, ANewSceneDrawsTheDefaultSky)
{
    scene.reset();
    scene = std::make_unique<CScene>();
    auto callsOfAFrame = [this](float at) {
        device->calls.clear();
        Frame(at);
        return device->calls.size();
    };
    application.SetRenderSwitch(IAppServices::kSwitchSky, 0);
    const size_t without = callsOfAFrame(1.0f);
    application.SetRenderSwitch(IAppServices::kSwitchSky, 1);
    EXPECT_GT(callsOfAFrame(1.1f), without);
    EXPECT_STREQ(scene->GetSkyListPath(), "DATA\\SKYBOXES\\skybox4.txt");
}

TEST_F(SceneRenderTest, TheTerrainIsLeftOutWithNoTerrainOrItsSwitchOff)
{
    // The terrain's light projected over track and vehicles sets texture matrices too.
    application.SetRenderSwitch(IAppServices::kSwitchProjectedTextures, 0);
    Frame(1.0f);
    EXPECT_GT(device->textureTransforms, 0) << "the terrain sets its texture matrices";
    device->textureTransforms = 0;
    Frame(1.1f, 1);
    EXPECT_EQ(device->textureTransforms, 0);
    application.SetRenderSwitch(IAppServices::kSwitchTerrain, 0);
    Frame(1.2f);
    EXPECT_EQ(device->textureTransforms, 0);
}

TEST_F(SceneRenderTest, WithLightingOffNoLightIsSetOrEnabled)
{
    Frame(1.0f);
    EXPECT_GT(device->lightEnables, 0);
    device->lightEnables = 0;
    device->lightSets = 0;
    application.SetRenderSwitch(IAppServices::kSwitchLighting, 0);
    Frame(1.1f, 0, true);
    EXPECT_EQ(device->lightEnables, 0);
    EXPECT_EQ(device->lightSets, 0);
}

TEST_F(SceneRenderTest, TrackRunsAreStripsAndBridgePartsTakeTheirOwnTextures)
{
    Frame(1.0f);
    const std::string trackDraw = "DrawPrimitive ";
    const std::string trackFormat = " " + std::to_string(device->ConvertVertexFlags(VertexLayout.flags));
    int runs = 0;
    int bridgeParts = 0;
    const std::vector<std::string> &calls = device->calls;
    for (size_t i = 0; i < calls.size(); ++i) {
        const std::string &call = calls[i];
        if (call.rfind(trackDraw, 0) == 0 && call.size() > trackFormat.size() &&
            call.compare(call.size() - trackFormat.size(), trackFormat.size(), trackFormat) == 0) {
            EXPECT_EQ(call, trackDraw + std::to_string(PRIMITIVE_TRIANGLESTRIP) + trackFormat);
            ++runs;
        }
        if (call.rfind("DrawIndexed", 0) == 0 && i > 0 && calls[i - 1].rfind("Bind 0 APP 21", 0) == 0) {
            // Part i of a bridge with texture 214 + i, the five in order.
            EXPECT_EQ(calls[i - 1], "Bind 0 APP " + std::to_string(214 + bridgeParts % 5));
            EXPECT_EQ(call, "DrawIndexed " + std::to_string(PRIMITIVE_TRIANGLELIST));
            ++bridgeParts;
        }
    }
    EXPECT_GT(runs, 0);
    EXPECT_GT(bridgeParts, 0);
    EXPECT_EQ(bridgeParts % 5, 0);
}

TEST_F(SceneRenderTest, FiveThousandModelsInViewFillTheQueueToItsEnd)
{
    // A grid of houses in front of the camera, all filed in the split tree.
    for (int i = 0; i < 5000; ++i) {
        CSceneModel *house = scene->AddModel(kHouse, 1, 1, 0);
        ASSERT_NE(house, nullptr);
        const float matrix[4][4] = {{1, 0, 0, 300.0f + (i % 100) * 20.0f},
                                    {0, 1, 0, 0},
                                    {0, 0, 1, -500.0f + (i / 100) * 20.0f},
                                    {0, 0, 0, 1}};
        house->SetMatrix(matrix, 1);
        // Half of them would bring an arrow marker too.
        if (i % 2 == 0)
            scene->SetObjectFlags(house, 0x1000, ~0u);
    }
    Frame(1.0f);
    EXPECT_EQ(scene->GetDrawQueueCount(), 4096);
    // Every model culling queued lost its mark, so the next frame finds them again.
    Frame(1.1f);
    EXPECT_EQ(scene->GetDrawQueueCount(), 4096);
}
