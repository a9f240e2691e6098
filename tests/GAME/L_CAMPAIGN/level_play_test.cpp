/*
 * Plays small campaign levels written through the fixture and checks how a level ends. A train to
 * save reaching its gate wins and signs the user scene with the level's hash, and a level whose
 * items file cannot be read fails to load without touching the player's progress. A time limit
 * starts only with the first order, loses the level when it runs out, and raises the water over
 * that time. Tests lay track and trains, call SaveLevel, then Play and usually StartGame, and
 * drive the simulation with Step, RunFor and RunUntil while reading reports from m_parent and
 * counters from m_level.
 */
#include "level_play_fixture.h"

#include "GAME/level_signature.h"
#include "GAME/main_campaign.h"
#include "MAIN/application.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, so the
// comparison that uses it simply fails.
std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A train to save on a short run to a destination gate, no time limit.
class WinningTest : public LevelPlayTest {
protected:
    // The train on piece 3 has three pieces to run to the gate on piece 6. With secondTrain the
    // same layout is repeated on a line laid 500 away, so there are two trains to save and the
    // first arrival alone cannot win. SaveLevel({}) writes no items, so no time limit applies.
    void WriteLevel(bool secondTrain)
    {
        std::vector<CBaseTrack *> line = LayLine(10);
        Mark(line[6], SUBKIND_DESTINATION_GATE);
        TrainToSave(1, line[3], 40.0f);
        if (secondTrain) {
            std::vector<CBaseTrack *> other = LayLine(10, 0.0f, 500.0f);
            Mark(other[6], SUBKIND_DESTINATION_GATE);
            TrainToSave(2, other[3], 40.0f);
        }
        SaveLevel({});
    }
};

TEST_F(WinningTest, TheLastTrainToSaveAtItsGateWinsOnceAndSignsTheUserScene)
{
    WriteLevel(false);
    Play();
    ASSERT_EQ(m_level->GetTrainsToSaveCount(), 1);
    StartGame();
    ClickTrain(1);
    CTrain *train = Train(1);
    ASSERT_NE(train, nullptr);
    // RunUntil gives up after 30 simulated seconds; the win report is the first outside sign that
    // the train reached its gate.
    ASSERT_TRUE(RunUntil(30.0, [&] { return m_parent->Reported(GAMEEVENT_LEVEL_WON) > 0; }));
    EXPECT_EQ(m_level->EffectsOf(1, EFFECT_SAVED), 1);
    // One more second shows the win is reported only once and the saved train is taken out exactly
    // once, with no list the level keeps still holding it.
    RunFor(1.0);
    EXPECT_EQ(m_parent->Reported(GAMEEVENT_LEVEL_WON), 1);
    EXPECT_EQ(m_parent->Reported(GAMEEVENT_LEVEL_LOST), 0);
    EXPECT_EQ(m_level->removals[1], 1);
    EXPECT_EQ(Train(1), nullptr);
    EXPECT_FALSE(InAnyList(train));

    // The signature must be the folder's hash written as "0x" and eight upper-case hex digits, so
    // a hash of 255 gives "0x000000FF". The folder is passed with a trailing slash, and
    // ComputeLevelHash answers 1 when it succeeds.
    uint32_t hash = 0;
    ASSERT_EQ(ComputeLevelHash((m_folder.Path() + "/").c_str(), &hash), 1);
    // 16 bytes hold the 10 characters and the terminator.
    char expected[16];
    std::snprintf(expected, sizeof expected, "0x%08X", hash);
    EXPECT_EQ(ReadFile(m_folder.PathOf("signature.dat")), expected);
}

// The development chord, Ctrl+F12, wins as the last train saved does: the level is over,
// so that the rules stop and the counters are no longer drawn under "Level complete".
TEST_F(WinningTest, TheWinChordEndsTheLevel)
{
    // Ctrl is held in the key state with its high bit 0x80, and F12 arrives as a key-down event in
    // the same step.
    constexpr int kCtrl = 29, kF12 = 88, kHeld = 0x80;
    WriteLevel(false);
    Play();
    StartGame();
    ASSERT_EQ(m_level->IsLevelOver(), 0);
    m_input.keys[kCtrl] = kHeld;
    t_input_event event = {};
    event.type = INPUT_KEYDOWN;
    event.scan = kF12;
    m_input.events.push_back(event);
    Step();
    // Ctrl is released after the step, so the chord is seen in that one frame only.
    m_input.keys[kCtrl] = 0;
    EXPECT_EQ(m_parent->Reported(GAMEEVENT_LEVEL_WON), 1);
    EXPECT_EQ(m_level->IsLevelOver(), 1);
}

TEST_F(WinningTest, TheFirstOfTwoTrainsToSaveAtTheGateReportsNothing)
{
    WriteLevel(true);
    Play();
    ASSERT_EQ(m_level->GetTrainsToSaveCount(), 2);
    StartGame();
    ClickTrain(1);
    // Train 1 vanishing means it was saved; the extra second leaves room for any late report.
    ASSERT_TRUE(RunUntil(30.0, [&] { return Train(1) == nullptr; }));
    RunFor(1.0);
    EXPECT_EQ(m_level->EffectsOf(1, EFFECT_SAVED), 1);
    // One train to save is still out, so no win is reported and no signature file is written.
    EXPECT_EQ(m_level->GetTrainsToSaveCount(), 1);
    EXPECT_TRUE(m_parent->reports.empty());
    EXPECT_FALSE(std::ifstream(m_folder.PathOf("signature.dat")).good());
}

// A level that cannot be loaded ends nothing: the level answers the failure, shows it,
// and leaves the scene and the player's progress as they were.
TEST_F(LevelPlayTest, AMalformedItemsFileFailsTheLoadWithAMessage)
{
    LayLine(2);
    SaveLevel({});
    // The saved items file is overwritten with a BUILD entry whose value is a quoted word, which
    // makes the load fail.
    m_folder.Write("scene_items.dat", "BUILD \"two\"\n");
    // Level 0 is marked finished beforehand, so the test can show that the failed load changes
    // neither that entry nor level 1's.
    m_app.Settings().levels.finished[0] = 1;
    Play();
    // There is no StartGame here. The failure is read through Query, the scene stays the
    // builder's, and the level counts as over, so no rules run afterwards.
    EXPECT_EQ(m_level->Query(kLevelQueryLoadFailed), 1);
    EXPECT_EQ(m_level->GetScene(), m_builder.get());
    EXPECT_EQ(m_level->IsLevelOver(), 1);
    // The message names the folder, trailing slash included.
    EXPECT_EQ(std::string(m_app.Modules().GetMessage()), "Error loading : " + m_folder.Path() + "/");
    EXPECT_EQ(m_app.Settings().levels.finished[0], 1);
    EXPECT_EQ(m_app.Settings().levels.finished[1], 0);
    RunFor(1.0);
    EXPECT_TRUE(m_parent->reports.empty());
}

// The clock and the water, on a long line with a train far from its ends.
class ClockTest : public LevelPlayTest {
protected:
    // Unlike WinningTest's helper, this one also plays and starts the level, so each test only
    // fills in the items.
    void WriteLevel(const t_level_items &items)
    {
        std::vector<CBaseTrack *> line = LayLine(12);
        TrainToSave(1, line[4], 40.0f);
        SaveLevel(items);
        Play();
        StartGame();
    }
    // The level after the order to train 1 at the step's time.
    float Order()
    {
        // Returns the simulated time of the click; the tests measure the limit and the water from
        // it.
        ClickTrain(1);
        return Now();
    }
};

TEST_F(ClockTest, WithoutAnOrderTheClockWaitsAndTheWaterStaysDown)
{
    t_level_items items = {};
    items.time = 5;
    items.timeSet = 1;
    items.water = 300;
    items.waterSet = 1;
    WriteLevel(items);
    // A minute passes with no order: nothing is reported, the clock stays stopped and the water
    // stays at its resting level of -100.
    RunFor(60.0);
    EXPECT_TRUE(m_parent->reports.empty());
    EXPECT_EQ(m_level->IsClockRunning(), 0);
    EXPECT_EQ(m_level->GetWaterLevel(), -100.0f);
}

TEST_F(ClockTest, AfterTheFirstOrderTheLevelIsLostAtExactlyTheTimeLimit)
{
    t_level_items items = {};
    items.time = 5;
    items.timeSet = 1;
    WriteLevel(items);
    const float ordered = Order();
    EXPECT_EQ(m_level->IsClockRunning(), 1);
    // Steps until within half a step of the 5 s limit, requiring no report before then. The
    // half-step margin keeps float drift from ending the loop a step early or late; the checks
    // after it demand that the loss comes on the step that lands exactly on 5.0.
    while (Now() - ordered < 5.0f - static_cast<float>(kStep) / 2.0f) {
        ASSERT_TRUE(m_parent->reports.empty()) << "lost after " << Now() - ordered << " s";
        Step();
    }
    EXPECT_EQ(Now() - ordered, 5.0f);
    EXPECT_EQ(m_parent->reports, std::vector<int>{GAMEEVENT_LEVEL_LOST});
    EXPECT_EQ(m_level->IsLevelOver(), 1);
}

TEST_F(ClockTest, RisingWaterDrownsTheTrainOnceItPassesTheTrack)
{
    t_level_items items = {};
    items.time = 10;
    items.timeSet = 1;
    items.water = 300;
    items.waterSet = 1;
    WriteLevel(items);
    const float ordered = Order();
    // The water passes the track level 10 after 110 / 300 of the ten seconds.
    ASSERT_TRUE(RunUntil(8.0, [&] { return m_level->EffectsOf(1, EFFECT_DROWNED) > 0; }));
    // 110 / 300 of 10 s is about 3.67 s. The bounds leave room for the step in which the drowning
    // is seen.
    EXPECT_GT(Now() - ordered, 3.6f);
    EXPECT_LT(Now() - ordered, 4.2f);
    EXPECT_GT(m_level->GetScene()->GetWaterLevel(), 10.0f);  // the water plane drawn rises
    EXPECT_EQ(m_parent->reports, std::vector<int>{GAMEEVENT_LEVEL_LOST});
    // The extra second lets the drowned train be taken out, and shows it drowns only once.
    RunFor(1.0);
    EXPECT_EQ(Train(1), nullptr);
    EXPECT_EQ(m_level->EffectsOf(1, EFFECT_DROWNED), 1);
}

TEST_F(ClockTest, WaterWithoutAPositiveTimeLimitStaysDown)
{
    t_level_items items = {};
    items.timeSet = 1;
    items.water = 300;
    items.waterSet = 1;
    WriteLevel(items);
    Order();
    // The time is 0 here, so even after an order the water stays at -100.
    RunFor(2.0);
    EXPECT_EQ(m_level->GetWaterLevel(), -100.0f);
}

TEST_F(ClockTest, APauseMovesNoTrainFurtherThanOneStep)
{
    WriteLevel({});
    Order();
    RunFor(3.0);
    // One step's travel is measured after 3 s of running, once the train is moving.
    const float before = FrontX(1);
    Step();
    const float oneStep = FrontX(1) - before;
    ASSERT_GT(oneStep, 0.0f);
    // The pause is sent as a game event, not by a key.
    m_app.Modules().SendGameEvent(GAMEEVENT_PAUSE, Now());
    const float paused = FrontX(1);
    RunFor(30.0);
    // While paused for 30 s the front must not move at all.
    EXPECT_EQ(FrontX(1), paused);
    m_app.Modules().SendGameEvent(GAMEEVENT_RESUME, Now());
    Step();
    // After the resume, one step must move the train less than two ordinary steps, so none of the
    // paused time is caught up.
    EXPECT_LT(FrontX(1) - paused, 2.0f * oneStep);
}

}  // namespace
