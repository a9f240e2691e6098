// The game sound handler: the vehicles' loops with the simulation and the speed, and
// the one-shot sounds of the railway's reports.

#include "game_scene_fixture.h"

#include "GAME/game_campaign.h"

#include "SCENE/RAILWAYGRAPH/graph_result.h"
#include "SCENE/RAILWAYGRAPH/railway_simulation.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"

#include <algorithm>

namespace {

// A vehicle's sounds: standing, signal1, signal2, breaking, the four running loops,
// trains_collision.
constexpr int kStanding = 0, kSignal1 = 1, kSignal2 = 2, kBreaking = 3, kCollision = 8;

// CGameTestServices hands out sound handles as counters 1, 2, ..., so comparing handles identifies
// both the vehicle and which of its sounds a PlaySound call was for.
uintptr_t Handle(CRailwayVehicle *vehicle, int sound)
{
    return reinterpret_cast<uintptr_t>(vehicle->GetSound(sound));
}

}  // namespace

// Each test runs a campaign module over the fixture scene. m_locomotive is the first locomotive of
// train 0, and m_wagon is the vehicle after it in its list, asserted not to be a locomotive.
class GameSoundTest : public GameSceneTest {
protected:
    void SetUp() override
    {
        GameSceneTest::SetUp();
        m_module = std::make_unique<CGameCampaign>(LoadScene(), nullptr);
        m_locomotive = Train(0)->GetFirstLocomotive();
        m_wagon = m_locomotive->GetNode()->next->item;
        ASSERT_FALSE(m_wagon->IsLocomotive());
    }

    // Packs the code, the train in operand 0 and the new speed in operand 2 into a railway event.
    // The result lives on the stack and is only valid during OnEvent.
    void Report(int32_t code, CTrain *train, float newSpeed = 0.0f)
    {
        t_graph_result result = {};
        result.code = code;
        result.operand[0].pointer = train;
        result.operand[2].value = newSpeed;
        t_game_event event = Event(GAMEEVENT_RAILWAY, 1.0f, &result);
        m_module->OnEvent(&event);
    }
    void Send(int32_t code)
    {
        t_game_event event = Event(code, 1.0f);
        m_module->OnEvent(&event);
    }
    // The calls since the last look, as (handle, play, loop).
    std::vector<CGameTestServices::t_play> Played()
    {
        // Draining the log means each check sees only the calls made since the previous drain.
        std::vector<CGameTestServices::t_play> played = m_services.played;
        m_services.played.clear();
        return played;
    }
    static bool Has(const std::vector<CGameTestServices::t_play> &calls, uintptr_t sound, int play, int loop)
    {
        return std::any_of(calls.begin(), calls.end(),
                           [&](const auto &c) { return c.sound == sound && c.play == play && c.loop == loop; });
    }

    std::unique_ptr<CGameCampaign> m_module;
    CRailwayVehicle *m_locomotive = nullptr;
    CRailwayVehicle *m_wagon = nullptr;
};

TEST_F(GameSoundTest, TheSimulationStartsTheIdleLoopsAndItsStopSilencesEverySound)
{
    // Discards the calls made while the module was set up.
    Played();
    Send(GAMEEVENT_SIMULATION_STARTED);
    std::vector<CGameTestServices::t_play> calls = Played();
    EXPECT_TRUE(Has(calls, Handle(m_locomotive, kSignal1), 1, 0));
    EXPECT_FALSE(Has(calls, Handle(m_wagon, kSignal1), 1, 0)) << "only locomotives signal";
    EXPECT_TRUE(Has(calls, Handle(m_locomotive, kStanding), 1, 1));
    EXPECT_TRUE(Has(calls, Handle(m_wagon, kStanding), 1, 1));
    EXPECT_EQ(m_locomotive->GetCurrentSound(), kStanding);

    // A speed of 20 starts a running loop, so the stop must silence more than the idle loop.
    Report(GRAPH_SPEED_CHANGED, Train(0), 20.0f);
    Played();
    Send(GAMEEVENT_SIMULATION_STOPPED);
    calls = Played();
    for (CTrain *train : {Train(0), Train(1), Train(2)})
        for (t_list_node<CRailwayVehicle *> *node = FirstNode(train->GetVehicles()); node; node = node->next) {
            // Sounds 0 to 8 are all nine of a vehicle's sounds. Stopping sends (0, 0) for each of
            // them on every vehicle of all three trains, and clears the current sound to -1.
            for (int sound = 0; sound < 9; ++sound)
                EXPECT_TRUE(Has(calls, Handle(node->item, sound), 0, 0)) << sound;
            EXPECT_EQ(node->item->GetCurrentSound(), -1);
        }
}

TEST_F(GameSoundTest, TheRunningLoopFollowsTheSpeedRoundedToAMultipleOf4)
{
    struct t_case {
        float speed;
        int loop;
    };
    // The cases pin the band edges regardless of sign: below 6 the sound is 0 (standing), from 6
    // it is 4, from 14 it is 5, from 26 it is 6, and from 30 it is 7.
    const t_case cases[] = {
        {5.9f, 0},   {6.0f, 4},   {13.99f, 4}, {14.0f, 5}, {25.99f, 5}, {26.0f, 6}, {29.99f, 6}, {30.0f, 7},
        {-5.9f, 0},  {-6.0f, 4},  {-13.99f, 4}, {-14.0f, 5}, {-25.99f, 5}, {-26.0f, 6}, {-29.99f, 6},
        {-30.0f, 7}, {120.0f, 7}, {0.0f, 0},
    };
    Send(GAMEEVENT_SIMULATION_STARTED);
    for (const t_case &c : cases) {
        const int before = m_locomotive->GetCurrentSound();
        Played();
        Report(GRAPH_SPEED_CHANGED, Train(0), c.speed);
        const std::vector<CGameTestServices::t_play> calls = Played();
        EXPECT_EQ(m_locomotive->GetCurrentSound(), c.loop) << c.speed;
        EXPECT_EQ(m_wagon->GetCurrentSound(), c.loop) << c.speed;
        // No calls are made when the band does not change. For example, 120 after -30 stays 7, and
        // 5.9 right after the start stays 0.
        if (before == c.loop) {
            EXPECT_TRUE(calls.empty()) << c.speed << ": the same band restarts nothing";
            continue;
        }
        // On a band change, the locomotive's old sound is stopped, the new loop starts on both
        // vehicles, and signal1 plays once on the locomotive only.
        EXPECT_TRUE(Has(calls, Handle(m_locomotive, before), 0, 0)) << c.speed;
        EXPECT_TRUE(Has(calls, Handle(m_locomotive, c.loop), 1, 1)) << c.speed;
        EXPECT_TRUE(Has(calls, Handle(m_wagon, c.loop), 1, 1)) << c.speed;
        EXPECT_TRUE(Has(calls, Handle(m_locomotive, kSignal1), 1, 0)) << c.speed;
        EXPECT_FALSE(Has(calls, Handle(m_wagon, kSignal1), 1, 0)) << c.speed;
    }
}

TEST_F(GameSoundTest, TheRailwaysReportsPlayTheirSoundsOnce)
{
    // Train 2 holds wagons only. Its reports must play nothing, since these sounds go through a
    // locomotive.
    CTrain *wagonsOnly = Train(2);
    ASSERT_EQ(wagonsOnly->GetFirstLocomotive(), nullptr);
    Played();
    Report(GRAPH_TRAIN_AHEAD, wagonsOnly);
    Report(GRAPH_BRIDGE_OR_TUNNEL, wagonsOnly);
    EXPECT_TRUE(Played().empty()) << "a train of wagons has no locomotive to sound";

    struct t_case {
        int32_t code;
        std::vector<std::pair<CRailwayVehicle *, int>> sounds;
    };
    const t_case cases[] = {
        {GRAPH_TRAIN_AHEAD, {{m_locomotive, kCollision}}},
        {GRAPH_HARD_BRAKING, {{m_locomotive, kBreaking}, {m_wagon, kBreaking}}},
        {GRAPH_BRIDGE_OR_TUNNEL, {{m_locomotive, kSignal2}}},
        {GRAPH_MARKER_AHEAD, {}},
    };
    for (const t_case &c : cases) {
        Report(c.code, Train(0));
        const std::vector<CGameTestServices::t_play> calls = Played();
        // The count is asserted exactly, so no extra calls are allowed, and a mismatch stops the
        // test before calls is indexed. Order matters: for hard braking, the locomotive plays
        // before the wagon.
        ASSERT_EQ(calls.size(), c.sounds.size()) << c.code;
        for (size_t i = 0; i < c.sounds.size(); ++i) {
            EXPECT_EQ(calls[i].sound, Handle(c.sounds[i].first, c.sounds[i].second)) << c.code;
            EXPECT_EQ(calls[i].play, 1);
            EXPECT_EQ(calls[i].loop, 0);
        }
    }
}

TEST_F(GameSoundTest, ARailwayEventWithoutItsRecordIsAProgrammingError)
{
    t_game_event event = Event(GAMEEVENT_RAILWAY, 1.0f, nullptr);
    // A railway event whose data is null must end the process with exit code 255.
    EXPECT_EXIT(m_module->OnEvent(&event), ::testing::ExitedWithCode(255), "");
}
