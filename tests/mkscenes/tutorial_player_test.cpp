// The tutorial levels played by a player who reads the level's script and does only
// what the current step asks, as soon as the step asks it: a click for a message, the
// button, train, point or teleport the step names, nothing while a step watches. Each
// level is won that way, every step names the kind of thing its operation needs, no
// action is refused, and every watching step lasts until what it shows has happened.
// The chapter's scripted solutions win their levels too.

#include "campaign_player.h"
#include "chapter1_solutions.h"

#include "GAME/L_CAMPAIGN/level_saves.h"
#include "GAME/L_CAMPAIGN/level_tutorial.h"
#include "GAME/L_CAMPAIGN/tutorial_ids.h"
#include "GAME/L_CAMPAIGN/tutorial_scripts.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/bridge_track.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/scene.h"

#include "COMMON/camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// The quick-save keys' scan codes.
constexpr int kQuickSaveKey = 63;
constexpr int kLoadGameKey = 64;
// A step the player acts on goes on within this time; a watching step may last this
// much longer than its seconds; after the script the level is won within this time.
constexpr double kActionAnswer = 1.0;
constexpr double kWatchSlack = 1.0;
constexpr double kLastArrival = 60.0;
// A step's camera flight has brought its target into view once the camera has held
// still this long; no flight takes longer than the limit.
constexpr double kStillView = 0.2;
constexpr float kStillDistance = 1.0f;
constexpr double kFlightLimit = 30.0;
// Game seconds a chapter 1 solution may take after its last move.
constexpr double kSolutionTimeout = 60.0;

// What a watching step shows, as the player sees it happen.
enum class Shown {
    kTrainSaved,       // the train to save reached the gate: it left the level, which is not lost
    kTrainGone,        // the service train was wrecked: it left the railway
    kTrainTurnedBack,  // the train ran one way, then the other (bounced or repulsed)
    kPieceLaid,        // the piece to build stands in the railway
    kPieceGone,        // the worn bridge broke and left the railway
    kObstacleCleared,  // the barred piece lost its bar
    kTeleportOpen,     // the teleport is active and has finished opening
};

struct t_watch {
    int step;
    Shown shown;
    int32_t id;
};

// Every watching step of each level's script and what it shows.
const std::map<int, std::vector<t_watch>> kWatches = {
    {1, {{13, Shown::kTrainSaved, tutorial_level1::kWagonTrain}}},
    {2,
     {{5, Shown::kTrainSaved, tutorial_level2::kFirstWagonTrain},
      {6, Shown::kTrainSaved, tutorial_level2::kFirstWagonTrain},
      {9, Shown::kTrainSaved, tutorial_level2::kSecondWagonTrain}}},
    {3,
     {{5, Shown::kTrainSaved, tutorial_level3::kFirstWagonTrain},
      {6, Shown::kPieceGone, tutorial_level3::kBridgeLifetime1},
      {10, Shown::kTrainSaved, tutorial_level3::kSecondWagonTrain},
      {14, Shown::kTrainSaved, tutorial_level3::kThirdWagonTrain}}},
    {4,
     {{6, Shown::kPieceLaid, tutorial_level4::kBuiltTrack},
      {9, Shown::kTrainTurnedBack, tutorial_level4::kSecondServiceTrain},
      {10, Shown::kTrainGone, tutorial_level4::kSecondServiceTrain},
      {12, Shown::kTrainTurnedBack, tutorial_level4::kThirdServiceTrain},
      {13, Shown::kTrainGone, tutorial_level4::kThirdServiceTrain},
      {18, Shown::kPieceLaid, tutorial_level4::kBuiltBridge},
      {21, Shown::kPieceLaid, tutorial_level4::kSecondBuiltTrack},
      {24, Shown::kPieceLaid, tutorial_level4::kBuiltTunnel},
      {28, Shown::kTrainSaved, tutorial_level4::kWagonTrain}}},
    {5,
     {{5, Shown::kObstacleCleared, tutorial_level5::kFirstWreck},
      {8, Shown::kObstacleCleared, tutorial_level5::kSecondWreck},
      {10, Shown::kObstacleCleared, tutorial_level5::kThirdWreck},
      {13, Shown::kTrainGone, tutorial_level5::kFourthKamikaze},
      {19, Shown::kTrainSaved, tutorial_level5::kWagonTrain}}},
    {6,
     {{5, Shown::kTeleportOpen, tutorial_level6::kFirstTeleport},
      {9, Shown::kTeleportOpen, tutorial_level6::kSecondTeleport},
      {13, Shown::kTeleportOpen, tutorial_level6::kThirdTeleport},
      {19, Shown::kTrainSaved, tutorial_level6::kWagonTrain}}},
};

bool IsWatchingStep(int32_t op)
{
    return op == TUTORIAL_WAIT || op == TUTORIAL_WATCH_TRAIN || op == TUTORIAL_WATCH_PIECE;
}

// The function of the first toolbar button of the mask (1 Builder ... 6 "Go !").
int FirstFunctionOf(int32_t mask)
{
    int function = 1;
    while (function < 6 && !(mask & (1 << (function - 1))))
        ++function;
    return function;
}

class TutorialPlayer {
public:
    // With `goBack`, the player quick-saves (F5) at the first step that asks to move a
    // train, moves it, and loads that save (F6 and its entry) while watching it run:
    // the script goes on from the saved step.
    explicit TutorialPlayer(int level, bool goBack = false) : m_levelIndex(level), m_goBack(goBack) {}

    // Plays the level's script to its end, then waits for the win.
    void Play()
    {
        ASSERT_TRUE(m_player.StartLevel(m_levelIndex));
        const t_tutorial_script *script = GetTutorialScript(m_levelIndex);
        ASSERT_NE(script, nullptr);
        ASSERT_EQ(Tutorial()->GetScript(), script);
        for (int index = 0; index < script->count; ++index) {
            SCOPED_TRACE("step " + std::to_string(index));
            ASSERT_TRUE(Level() && !m_player.Lost());
            if (m_goBack && (script->steps[index].op == TUTORIAL_START_TRAIN ||
                             (m_savedStep >= 0 && IsWatchingStep(script->steps[index].op))))
                index = SaveOrLoad(index);
            ASSERT_EQ(Tutorial()->GetStepIndex(), index);
            const t_tutorial_step &step = script->steps[index];
            ExpectItsTarget(step);
            if (IsWatchingStep(step.op))
                Watch(index, step);
            else
                Act(index, step);
        }
        EXPECT_TRUE(m_player.RunUntil(kLastArrival, [this] { return m_player.Won() || m_player.Lost(); }));
        EXPECT_TRUE(m_player.Won());
        EXPECT_FALSE(m_player.Lost());
    }

private:
    CLevelCampaign *Level() { return m_player.Level(); }
    CLevelTutorial *Tutorial() { return Level()->GetTutorial(); }
    CRailwayGraph *Railway() { return Level()->GetScene()->GetRailwayGraph(); }
    CTrain *Train(int32_t id) { return Railway()->FindTrain(id); }
    CBaseTrack *Piece(int32_t id) { return Railway()->FindTrack(id); }
    // The step has gone on, or the level is won (a won level's clocks stand still).
    bool StepEnded(int index) { return m_player.Won() || !Level() || Tutorial()->GetStepIndex() != index; }

    // A piece of the level: in the railway, or taken out of it (to be built, or broken).
    bool IsPieceOfLevel(int32_t id)
    {
        const std::vector<t_removed_piece> &removed = Level()->GetRemovedPieces();
        return Piece(id) || std::any_of(removed.begin(), removed.end(),
                                        [id](const t_removed_piece &piece) { return piece.id == id; });
    }

    void ExpectItsTarget(const t_tutorial_step &step)
    {
        CTrain *train = Train(step.param1);
        const bool toSave = train && train->GetVehicles()->num() > 1;
        switch (step.op) {
        case TUTORIAL_ORDER_SERVICE:
            EXPECT_TRUE(train && !toSave) << "train " << step.param1 << " is no service train";
            break;
        case TUTORIAL_START_TRAIN:
        case TUTORIAL_WATCH_TRAIN:
            EXPECT_TRUE(toSave) << "train " << step.param1 << " is no train to save";
            break;
        case TUTORIAL_SHOW_TRAIN:
            EXPECT_TRUE(train) << "no train " << step.param1;
            break;
        case TUTORIAL_SWITCH_POINT:
            EXPECT_TRUE(Piece(step.param1) && Piece(step.param1)->IsPoint()) << "piece " << step.param1
                                                                              << " is no point";
            break;
        case TUTORIAL_SHOW_PIECE_MARKED:
        case TUTORIAL_SHOW_PIECE:
        case TUTORIAL_WATCH_PIECE:
            EXPECT_TRUE(IsPieceOfLevel(step.param1)) << "no piece " << step.param1;
            break;
        default:
            break;
        }
    }

    // The camera's flight to the step's target has ended: the player sees what to click.
    void WaitForTheView()
    {
        float last[3] = {};
        double stillSince = m_player.Now();
        const bool still = m_player.RunUntil(kFlightLimit, [&] {
            float eye[3];
            g_App->Camera().GetCamera().GetPosition(eye);
            const float dx = eye[0] - last[0], dy = eye[1] - last[1], dz = eye[2] - last[2];
            if (dx * dx + dy * dy + dz * dz > kStillDistance * kStillDistance) {
                std::copy(eye, eye + 3, last);
                stillSince = m_player.Now();
            }
            return m_player.Now() - stillSince >= kStillView;
        });
        EXPECT_TRUE(still) << "the camera never came to rest";
    }

    // Does what the step asks as soon as its target shows; the level takes it and the
    // step goes on.
    void Act(int index, const t_tutorial_step &step)
    {
        if (step.op == TUTORIAL_ORDER_SERVICE || step.op == TUTORIAL_START_TRAIN || step.op == TUTORIAL_SWITCH_POINT)
            WaitForTheView();
        bool taken = false;
        switch (step.op) {
        case TUTORIAL_PRESS_BUTTON:
            taken = m_player.PressFunction(FirstFunctionOf(step.param1));
            break;
        case TUTORIAL_ORDER_SERVICE:
        case TUTORIAL_START_TRAIN:
            taken = m_player.ClickTrain(step.param1);
            break;
        case TUTORIAL_SWITCH_POINT:
            taken = m_player.ClickPiece(step.param1);
            break;
        case TUTORIAL_CLICK_TELEPORT:
            ASSERT_FALSE(Level()->GetTeleports().empty());
            taken = m_player.ClickPiece(Level()->GetTeleports().front().piece->GetId());
            break;
        default:
            taken = m_player.ClickAnywhere();
            break;
        }
        EXPECT_TRUE(taken) << "operation " << step.op << " on " << step.param1 << " refused";
        EXPECT_TRUE(m_player.RunUntil(kActionAnswer, [this, index] { return StepEnded(index); }))
            << "operation " << step.op << " on " << step.param1 << " did not end its step";
    }

    // F5 at the first step that moves a train; F6 and that save as soon as the player
    // watches what the move did. The step the script goes on from.
    int SaveOrLoad(int index)
    {
        if (m_savedStep < 0) {
            WaitForTheView();
            m_player.PressKey(kQuickSaveKey);
            EXPECT_EQ(Level()->GetSaves()->GetQuickSaveCount(), 1);
            m_savedStep = index;
            return index;
        }
        if (m_loaded)
            return index;
        m_player.PressKey(kLoadGameKey);
        EXPECT_TRUE(m_player.ChooseLoadMenuEntry(0)) << "the load menu did not take the save";
        EXPECT_EQ(Level()->GetSaves()->GetLoadMenu(), nullptr);
        m_loaded = true;
        WaitForTheView();
        return m_savedStep;
    }

    // Waits out the step, then sees that what it showed has happened.
    void Watch(int index, const t_tutorial_step &step)
    {
        const std::vector<t_watch> &watches = kWatches.at(m_levelIndex);
        auto watch = std::find_if(watches.begin(), watches.end(),
                                  [index](const t_watch &entry) { return entry.step == index; });
        ASSERT_NE(watch, watches.end()) << "nothing said of what this watching step shows";
        bool ranForward = false, ranBack = false;
        const double start = m_player.Now();
        ASSERT_TRUE(m_player.RunUntil(step.param2 + kWatchSlack, [&] {
            if (StepEnded(index))
                return true;
            if (CTrain *train = Train(watch->id)) {
                ranForward = ranForward || train->GetSpeed() > 0.0f;
                ranBack = ranBack || train->GetSpeed() < 0.0f;
            }
            return false;
        }));
        if (!m_player.Won()) {
            EXPECT_GE(m_player.Now() - start, step.param2 - kWatchSlack) << "the watch ended early";
        }
        if (!Level()) {
            // The campaign took the level away: only a won level goes.
            EXPECT_TRUE(m_player.Won());
            return;
        }
        switch (watch->shown) {
        case Shown::kTrainSaved:
            EXPECT_TRUE(!Train(watch->id) && !m_player.Lost()) << "train " << watch->id << " not at the gate yet";
            break;
        case Shown::kTrainGone:
            EXPECT_FALSE(Train(watch->id)) << "train " << watch->id << " still runs";
            break;
        case Shown::kTrainTurnedBack:
            EXPECT_TRUE(ranForward && ranBack) << "train " << watch->id << " did not turn back";
            break;
        case Shown::kPieceLaid: {
            CBaseTrack *laid = Piece(watch->id);
            EXPECT_TRUE(laid) << "piece " << watch->id << " not built yet";
            if (laid && laid->IsBridge()) {
                EXPECT_NE(static_cast<CBridgeTrack *>(laid)->GetPartVertices(0), nullptr)
                    << "bridge " << watch->id << " laid without its body";
            }
            break;
        }
        case Shown::kPieceGone:
            EXPECT_FALSE(Piece(watch->id)) << "bridge " << watch->id << " still stands";
            break;
        case Shown::kObstacleCleared:
            ASSERT_TRUE(Piece(watch->id));
            EXPECT_NE(Piece(watch->id)->GetMarkerType(), SUBKIND_END_GATE) << "piece " << watch->id << " still barred";
            break;
        case Shown::kTeleportOpen: {
            CBaseTrack *teleport = Piece(watch->id);
            ASSERT_TRUE(teleport);
            const std::vector<t_teleport_animation> &opening = Level()->GetTeleportAnimations();
            EXPECT_TRUE(Level()->IsTeleportActive(teleport)) << "teleport " << watch->id << " still asleep";
            EXPECT_TRUE(std::none_of(opening.begin(), opening.end(),
                                     [teleport](const t_teleport_animation &animation) {
                                         return animation.active && animation.teleport == teleport;
                                     }))
                << "teleport " << watch->id << " still opening";
            break;
        }
        }
    }

    int m_levelIndex;
    bool m_goBack;
    int m_savedStep = -1;
    bool m_loaded = false;
    CCampaignPlayer m_player;
};

class TutorialLevel : public ::testing::TestWithParam<int> {};

TEST_P(TutorialLevel, APlayerDoingOnlyWhatEachStepAsksWinsIt)
{
    TutorialPlayer(GetParam()).Play();
}

TEST_P(TutorialLevel, ItsScriptedSolutionWinsIt)
{
    CCampaignPlayer player;
    ASSERT_TRUE(player.StartLevel(GetParam()));
    EXPECT_TRUE(player.Play(Chapter1Solution(GetParam()), kSolutionTimeout));
    EXPECT_FALSE(player.Lost());
}

INSTANTIATE_TEST_SUITE_P(ChapterOne, TutorialLevel, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int> &info) { return "Level" + std::to_string(info.param); });

// A game loaded from a quick save goes on as saved: the train the saved step asks to
// move takes the order, with the function that was chosen then.
TEST(TutorialQuickSaves, APlayerWhoGoesBackToASaveWinsLevelThree)
{
    TutorialPlayer(3, true).Play();
}

// The first level's script points at train 1 and gate piece 19.
TEST(TutorialScripts, TheFirstLevelShowsTrainOneAndGatePieceNineteen)
{
    const t_tutorial_script *script = GetTutorialScript(1);
    ASSERT_NE(script, nullptr);
    for (int index = 0; index < script->count; ++index) {
        const t_tutorial_step &step = script->steps[index];
        if (step.op == TUTORIAL_SHOW_TRAIN || step.op == TUTORIAL_START_TRAIN || step.op == TUTORIAL_WATCH_TRAIN) {
            EXPECT_EQ(step.param1, 1) << "step " << index;
        }
        if (step.op == TUTORIAL_SHOW_PIECE) {
            EXPECT_EQ(step.param1, 19) << "step " << index;
        }
    }
}

}  // namespace
