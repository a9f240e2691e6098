// Sounds: the ambient table with its random choice, pausing, the vehicles' sounds
// following their vehicles, and stopping them without losing the train list's place.

#include "scene_fixture.h"
#include "scene_pick_application.h"

#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/scene_folder_fixture.h"
#include "platform/win/crt_rand.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Seeds the program's generator so that its next number is value.
void NextRandIs(int value)
{
    for (unsigned int seed = 0;; ++seed) {
        platform::CrtSrand(seed);
        if (platform::CrtRand() == value) {
            platform::CrtSrand(seed);
            return;
        }
    }
}

const char kAmbientFolder[] = "DATA\\SOUNDS\\AMBIENT\\";

}  // namespace

class SceneSoundTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_scene = std::make_unique<CScene>();
    }
    void TearDown() override
    {
        m_scene.reset();
        platform::CrtSrand(1);
        SceneTest::TearDown();
    }

    // The ambient sounds made since the log was last cleared, each with its settings.
    std::vector<std::string> SoundCalls()
    {
        std::vector<std::string> calls;
        for (const std::string &line : m_app.log)
            if (line.rfind("CreateSound(", 0) == 0 || line.rfind("SetSound", 0) == 0 ||
                line.rfind("PlaySound", 0) == 0)
                calls.push_back(line);
        m_app.log.clear();
        return calls;
    }

    CPickApplication m_app;
    std::unique_ptr<CScene> m_scene;
};

TEST_F(SceneSoundTest, TheAmbientTableGoesByTheModelsNameInAnyCase)
{
    // Added through AddModel: the table's sound with its four settings, then played.
    m_app.log.clear();
    CSceneModel *birds = m_scene->AddModel("DATA\\MODELS\\OBJECTS\\HOUSES\\300.X", 0, 1, 0);
    ASSERT_NE(birds, nullptr);
    const std::vector<std::string> calls = SoundCalls();
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[0], "CreateSound(" + std::string(kAmbientFolder) + "birds.wav, 0)");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetSoundDistances(1, 100.000000, 1000.000000)"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetSoundGain(1, 0.700000)"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetSoundParam(1, 0.500000)"), calls.end());
    EXPECT_EQ(calls.back(), "PlaySound(1, 1, 1)");

    struct t_case {
        const char *path;
        const char *sound;  // none: silent
    };
    const t_case cases[] = {
        {"DATA\\MODELS\\OBJECTS\\HOUSES\\2520.x", "eng.wav"},
        {"DATA\\MODELS\\OBJECTS\\HOUSES\\181.x", nullptr},
        {"DATA\\MODELS\\OBJECTS\\HOUSES\\153.x", nullptr},
        {"DATA\\MODELS\\OBJECTS\\HOUSES\\100.x", nullptr},
    };
    for (const t_case &c : cases) {
        CSceneModel *model = m_scene->AddModel(c.path, 0, 1, 0);
        ASSERT_NE(model, nullptr) << c.path;
        m_app.log.clear();
        EXPECT_EQ(m_scene->PlayAmbientSound(model), 1);
        const std::vector<std::string> made = SoundCalls();
        if (c.sound) {
            ASSERT_FALSE(made.empty()) << c.path;
            EXPECT_EQ(made[0], "CreateSound(" + std::string(kAmbientFolder) + c.sound + ", 0)");
        } else {
            EXPECT_TRUE(made.empty()) << c.path;
        }
    }
}

TEST_F(SceneSoundTest, TheThreeSoundsOf2233AreDrawnAtThirtyAndSeventyPerCent)
{
    CSceneModel *model = m_scene->AddModel("DATA\\MODELS\\OBJECTS\\HOUSES\\2233.x", 0, 1, 0);
    ASSERT_NE(model, nullptr);
    const struct {
        int rand;
        const char *sound;
    } cases[] = {
        {0, "3.012.wav"},
        {9830, "3.012.wav"},   // r about 0.299997
        {9831, "3.013.wav"},   // r about 0.300027
        {22936, "3.013.wav"},  // r about 0.699972
        {22937, "3.015.wav"},  // r about 0.700003
        {32767, "3.015.wav"},
    };
    for (const auto &c : cases) {
        NextRandIs(c.rand);
        m_app.log.clear();
        EXPECT_EQ(m_scene->PlayAmbientSound(model), 1);
        const std::vector<std::string> made = SoundCalls();
        ASSERT_FALSE(made.empty());
        // The sound it replaces is released first.
        EXPECT_EQ(made[0], "CreateSound(" + std::string(kAmbientFolder) + c.sound + ", 0)") << c.rand;
    }
}

TEST_F(SceneSoundTest, PausingStopsEveryScenerySoundAndNothingElse)
{
    ASSERT_NE(m_scene->AddModel("DATA\\MODELS\\OBJECTS\\HOUSES\\300.x", 0, 1, 0), nullptr);
    ASSERT_NE(m_scene->AddModel("DATA\\MODELS\\OBJECTS\\HOUSES\\2520.x", 1, 1, 0), nullptr);
    ASSERT_NE(m_scene->AddModel("DATA\\MODELS\\OBJECTS\\HOUSES\\100.x", 1, 1, 0), nullptr);
    m_app.log.clear();
    m_scene->PauseAmbientSounds();
    // The silent model asks too; the sound layer ignores handle 0.
    EXPECT_EQ(SoundCalls(), (std::vector<std::string>{"PlaySound(1, 0, 1)", "PlaySound(2, 0, 1)", "PlaySound(0, 0, 1)"}));
}

class SceneVehicleSoundTest : public SceneSoundTest {
protected:
    void SetUp() override
    {
        SceneSoundTest::SetUp();
        // Every vehicle has its standing and signal sounds, and none of the rest.
        m_app.silentPart = "2speed";
        m_folder.Write("scene_rgraph.dat", FixtureRailway());
        ASSERT_EQ(m_scene->GetRailwayGraph()->Load(m_folder.PathOf("scene_rgraph.dat").c_str()), 1);
        m_scene->UpdateVehicleMatrices();
    }

    TempFolder m_folder;
};

TEST_F(SceneVehicleSoundTest, EverySoundAVehicleHasMovesToIt)
{
    TGList<CTrain *> *trains = m_scene->GetRailwayGraph()->GetTrains();
    ASSERT_GE(trains->num(), 2);
    std::vector<std::string> expected;
    for (t_list_node<CTrain *> *train = FirstNode(trains); train; train = train->next)
        for (t_list_node<CRailwayVehicle *> *node = FirstNode(train->item->GetVehicles()); node; node = node->next) {
            CRailwayVehicle *vehicle = node->item;
            const float (*world)[4] = vehicle->GetWorldMatrix();
            // Laid on the track, away from the origin.
            EXPECT_GT(std::abs(world[0][3]) + std::abs(world[2][3]), 50.0f);
            for (int i = 0; i < kVehicleSounds; ++i) {
                if (!vehicle->GetSound(i))
                    continue;
                expected.push_back("SetSoundPosition(" + CRecordingApplication::Name(vehicle->GetSound(i)) + ", " +
                                   std::to_string(world[0][3]) + ", " + std::to_string(world[1][3]) + ", " +
                                   std::to_string(world[2][3]) + ")");
            }
        }
    // Not all nine, not none.
    ASSERT_GT(expected.size(), 0u);
    ASSERT_LT(expected.size(), static_cast<size_t>(kVehicleSounds) * 3);
    m_app.log.clear();
    m_scene->UpdateVehicleSounds();
    EXPECT_EQ(SoundCalls(), expected);
}

TEST_F(SceneVehicleSoundTest, StoppingTheSoundsKeepsTheTrainListsPlace)
{
    TGList<CTrain *> *trains = m_scene->GetRailwayGraph()->GetTrains();
    // A walk of the train list is under way, standing on its second train.
    trains->push_state();
    trains->to_head();
    trains->succ();
    t_list_node<CTrain *> *place = trains->Act();
    ASSERT_NE(place, nullptr);
    m_app.log.clear();
    m_scene->StopVehicleSounds();
    EXPECT_EQ(trains->Act(), place);
    trains->pop_state();
    // Each vehicle stopped what it plays.
    EXPECT_FALSE(SoundCalls().empty());

    // Without trains nothing moves and nothing stops.
    m_scene->GetRailwayGraph()->Clear();
    m_app.log.clear();
    m_scene->UpdateVehicleSounds();
    m_scene->StopVehicleSounds();
    EXPECT_TRUE(SoundCalls().empty());
}
