/*
 * Holds the six built-in tutorial scripts as constant step tables and hands them out by campaign
 * level. Steps are built through Step and its shorthands, which copy the operation, parameters and
 * text and fill the flight pair from FlightOf, so the tables never spell out flight values.
 * GetTutorialScript maps a level to its script, GetTutorialStep reads one step and answers a
 * shared end record for any index outside the script, and IsTutorialMessageStep classifies a step
 * by its operation. All tables are namespace-scope constants with static storage, so the returned
 * pointers and references stay valid for the whole run.
 */
#include "GAME/L_CAMPAIGN/tutorial_scripts.h"

#include "GAME/L_CAMPAIGN/tutorial_ids.h"

// The tutorial levels' scripts. Every step's camera flight is chosen by its operation:
// the trains are approached slowly and high, the pieces a little faster, a watched
// train from further up; steps without a flight keep (0, 0).

namespace {

// The flight pair a step receives: x goes to t_tutorial_step::x and y to t_tutorial_step::y, in
// that order, through Step.
struct t_flight_values {
    float x;
    float y;
};

// Picks the pair from the operation alone, so two steps with the same operation get the same pair
// whatever their target. Operations with no case here (TUTORIAL_END, TUTORIAL_WAIT,
// TUTORIAL_MESSAGE, TUTORIAL_CLICK_TELEPORT) fall to the default, and a new operation that should
// fly needs its own case. Example: TUTORIAL_WATCH_TRAIN gives (3, 1.2) while TUTORIAL_START_TRAIN
// on the same train gives (3, 0.66).
constexpr t_flight_values FlightOf(int32_t op)
{
    switch (op) {
    // A toolbar step gets a pair too, although its param1 is a button mask rather than a train or
    // piece id.
    case TUTORIAL_PRESS_BUTTON:
        return {1.0f, 0.66f};
    // Ordering a service train and showing a train share one pair; it differs from starting a
    // train only in y (0.666 against 0.66).
    case TUTORIAL_ORDER_SERVICE:
    case TUTORIAL_SHOW_TRAIN:
        return {3.0f, 0.666f};
    case TUTORIAL_START_TRAIN:
        return {3.0f, 0.66f};
    case TUTORIAL_WATCH_TRAIN:
        return {3.0f, 1.2f};
    // All four piece operations share one pair, whether the piece is only shown, marked, switched
    // or watched.
    case TUTORIAL_SWITCH_POINT:
    case TUTORIAL_SHOW_PIECE_MARKED:
    case TUTORIAL_SHOW_PIECE:
    case TUTORIAL_WATCH_PIECE:
        return {2.0f, 0.75f};
    default:
        return {0.0f, 0.0f};
    }
}

// Builds the step as an aggregate in field order (op, param1, param2, text, x, y). Being
// constexpr, it lets the tables below be filled at compile time. FlightOf is called once per
// member with the same op, so both halves come from the same case.
constexpr t_tutorial_step Step(int32_t op, int32_t param1, int32_t param2, const char *text)
{
    return {op, param1, param2, text, FlightOf(op).x, FlightOf(op).y};
}
// A plain click-to-continue step: op TUTORIAL_MESSAGE with both parameters 0, and therefore the
// (0, 0) pair.
constexpr t_tutorial_step Message(const char *text)
{
    return Step(TUTORIAL_MESSAGE, 0, 0, text);
}
// mask is a kTutorialButton* combination. For example, kTutorialButtonGo (32) allows only Go,
// while kTutorialButtonBuilder | kTutorialButtonGo (33) would allow both.
constexpr t_tutorial_step Press(int32_t mask, const char *text)
{
    return Step(TUTORIAL_PRESS_BUTTON, mask, 0, text);
}
// A switch step on the piece with that id; it gets the piece pair (2, 0.75).
constexpr t_tutorial_step Point(int32_t piece, const char *text)
{
    return Step(TUTORIAL_SWITCH_POINT, piece, 0, text);
}

// Level 1 opens with camera lessons made only of message steps, which IsTutorialMessageStep counts
// as waiting for a click. Its ninth step is the only message in the scripts built with Step
// directly, to carry param2 = 5. The game part then shows the train and the gate, asks for Go,
// starts the train and watches it for kArrivalSeconds (10).
const t_tutorial_step kLevel1[] = {
    Message("First, you must learn how to control the camera movements."),
    Message("You can fly over the map by moving the mouse cursor to the sides of the screen."),
    Message("You can drag the map by holding the RIGHT (or optionally MIDDLE) mouse button and moving the mouse."),
    Message("It is also possible to use arrow keys to move over the map. Try to combine the arrow keys and the SHIFT "
            "key!"),
    Message("Using the mouse wheel you can change the camera height."),
    Message("The same can be done using the PageUp / PageDown keys."),
    Message("You can change the direction you are looking by using the MIDDLE mouse button (or LEFT mouse button + "
            "CTRL)."),
    Message("You can automatically fly to the location specified by double clicking somewhere on the terrain..."),
    Step(TUTORIAL_MESSAGE, 0, 5, "...and now basics of the game."),
    Step(TUTORIAL_SHOW_TRAIN, tutorial_level1::kWagonTrain, 0,
         "The goal of this level is to transport the wagon trains to the destination gate..."),
    Step(TUTORIAL_SHOW_PIECE, tutorial_level1::kGate, 0, "This is the destination gate..."),
    Press(kTutorialButtonGo, "Click the highlighted icon \"Go\"..."),
    Step(TUTORIAL_START_TRAIN, tutorial_level1::kWagonTrain, 0, "Move this train by left clicking on it!"),
    Step(TUTORIAL_WATCH_TRAIN, tutorial_level1::kWagonTrain, tutorial_level1::kArrivalSeconds,
         "It will go to the destination gate and the level is finished!"),
};

namespace l2 = tutorial_level2;
// Level 2 repeats level 1's game part with two wagon trains. Between the two runs it watches the
// gate for kGateWatchSeconds (4) and asks for point 1 to be switched before the second train is
// started.
const t_tutorial_step kLevel2[] = {
    Step(TUTORIAL_SHOW_TRAIN, l2::kFirstWagonTrain, 0,
         "The goal of this level is to transport the wagon trains to the destination gate..."),
    Step(TUTORIAL_SHOW_TRAIN, l2::kSecondWagonTrain, 0, "There are more wagon trains in this level..."),
    Step(TUTORIAL_SHOW_PIECE, l2::kGate, 0, "This is the destination gate..."),
    Press(kTutorialButtonGo, "Click the highlighted icon \"Go\"..."),
    Step(TUTORIAL_START_TRAIN, l2::kFirstWagonTrain, 0, "Move this train!"),
    Step(TUTORIAL_WATCH_TRAIN, l2::kFirstWagonTrain, l2::kFirstArrivalSeconds, "It will reach the destination..."),
    Step(TUTORIAL_WATCH_PIECE, l2::kGate, l2::kGateWatchSeconds, "..."),
    Point(l2::kPoint, "Switch this point, it will cycle through its possible positions..."),
    Step(TUTORIAL_START_TRAIN, l2::kSecondWagonTrain, 0, "Move this train!"),
    Step(TUTORIAL_WATCH_TRAIN, l2::kSecondWagonTrain, l2::kSecondArrivalSeconds, "It will reach the destination..."),
};

namespace l3 = tutorial_level3;
// Level 3 marks both bridges before anything moves. Piece 6 is watched again after the first run,
// and piece 17 is marked a second time after the second run, when its text reports the lowered
// lifetime. Points 1 and 23 are switched before the second train, and point 20 before the third.
const t_tutorial_step kLevel3[] = {
    Step(TUTORIAL_SHOW_PIECE_MARKED, l3::kBridgeLifetime1, 0,
         "This is a bridge with a lifetime \"1\" (only one train can pass) ..."),
    Step(TUTORIAL_SHOW_PIECE_MARKED, l3::kBridgeLifetime2, 0,
         "This is a bridge with a lifetime \"2\" (only two trains can pass) ..."),
    Step(TUTORIAL_SHOW_TRAIN, l3::kFirstWagonTrain, 0, " We must transport all wagon trains to the destination gate..."),
    Press(kTutorialButtonGo, "Click highlighted icon \"Go\" ..."),
    Step(TUTORIAL_START_TRAIN, l3::kFirstWagonTrain, 0, "Move this train!"),
    Step(TUTORIAL_WATCH_TRAIN, l3::kFirstWagonTrain, l3::kFirstArrivalSeconds, "It will reach the destination..."),
    Step(TUTORIAL_WATCH_PIECE, l3::kBridgeLifetime1, l3::kBridgeFadeSeconds,
         "See how bridge lifetime is decreased and how the bridge fades out..."),
    Point(l3::kFirstPoint, "Switch this point! "),
    Point(l3::kSecondPoint, "Switch this point too."),
    Step(TUTORIAL_START_TRAIN, l3::kSecondWagonTrain, 0, "Move this train!"),
    Step(TUTORIAL_WATCH_TRAIN, l3::kSecondWagonTrain, l3::kSecondArrivalSeconds, "It will reach the destination..."),
    Step(TUTORIAL_SHOW_PIECE_MARKED, l3::kBridgeLifetime2, 0,
         "Bridge lifetime has decreased, only one train can pass now..."),
    Point(l3::kThirdPoint, "Switch this point now."),
    Step(TUTORIAL_START_TRAIN, l3::kThirdWagonTrain, 0, "Move this train!"),
    Step(TUTORIAL_WATCH_TRAIN, l3::kThirdWagonTrain, l3::kThirdArrivalSeconds, "It will reach the destination..."),
};

namespace l4 = tutorial_level4;
// Level 4 follows each service-train order with one or two timed watches of the piece or train it
// affects. Every point id of this level is 1, so the two Point(kCyclePoint) steps in a row and all
// later switch steps target the same piece.
const t_tutorial_step kLevel4[] = {
    Step(TUTORIAL_SHOW_TRAIN, l4::kWagonTrain, 0,
         "The goal of this level is to transport the wagon trains to the destination..."),
    Step(TUTORIAL_SHOW_PIECE, l4::kGate, 0, "This is the destination gate..."),
    Step(TUTORIAL_SHOW_TRAIN, l4::kFirstServiceTrain, 0,
         "To help you achieve your goal, there are service trains (the ones without wagons)..."),
    Step(TUTORIAL_SHOW_TRAIN, l4::kSecondServiceTrain, 0, "another one..."),
    Press(kTutorialButtonBuilder, "Click on the \"Builder\" icon"),
    Step(TUTORIAL_ORDER_SERVICE, l4::kFirstServiceTrain, 0, "Click this service train to assign the \"Builder\" function"),
    Step(TUTORIAL_WATCH_PIECE, l4::kBuiltTrack, l4::kTrackBuildSeconds, "See how the track is built..."),
    Press(kTutorialButtonGo, "Click the highlighted icon \"Go\"..."),
    Step(TUTORIAL_ORDER_SERVICE, l4::kSecondServiceTrain, 0, "Click this service train... "),
    Step(TUTORIAL_WATCH_PIECE, l4::kBouncePoint, l4::kBounceSeconds, "See how the train is bounced back from this point..."),
    Step(TUTORIAL_WATCH_PIECE, l4::kObstacles, l4::kObstacleSeconds, "and destroyed on the obstacles..."),
    Step(TUTORIAL_ORDER_SERVICE, l4::kThirdServiceTrain, 0, "Click this service train ... "),
    Step(TUTORIAL_WATCH_TRAIN, l4::kWagonTrain, l4::kRepulseSeconds, "See how trains are repulsed from each other..."),
    Step(TUTORIAL_WATCH_PIECE, l4::kCrashPiece, l4::kBangSeconds, "bang!..."),
    Point(l4::kCyclePoint, "Switch this point..."),
    Point(l4::kCyclePoint, "Switch this point once more..."),
    Press(kTutorialButtonBuilder, "Click on the \"Builder\" icon"),
    Step(TUTORIAL_ORDER_SERVICE, l4::kBridgeBuilder, 0, "Click this service train to assign the \"Builder\" function"),
    Step(TUTORIAL_WATCH_PIECE, l4::kBuiltBridge, l4::kBridgeBuildSeconds, "See how the bridge is built..."),
    Point(l4::kTrackPoint, "Switch this point now..."),
    Step(TUTORIAL_ORDER_SERVICE, l4::kTrackBuilder, 0, "Click this service train to assign the \"Builder\" function"),
    Step(TUTORIAL_WATCH_PIECE, l4::kSecondBuiltTrack, l4::kSecondTrackBuildSeconds, "See how the railway track is built..."),
    Point(l4::kTunnelPoint, "Switch this point..."),
    Step(TUTORIAL_ORDER_SERVICE, l4::kTunnelBuilder, 0, "Click this service train to assign the \"Builder\" function"),
    Step(TUTORIAL_WATCH_PIECE, l4::kBuiltTunnel, l4::kTunnelBuildSeconds, "See how the tunnel is built..."),
    Press(kTutorialButtonGo, "Click highlighted icon \"Go\"..."),
    Point(l4::kFinalPoint, "Switch this point..."),
    Step(TUTORIAL_START_TRAIN, l4::kWagonTrain, 0, "Move this train!"),
    Step(TUTORIAL_WATCH_TRAIN, l4::kWagonTrain, l4::kArrivalSeconds, "It will reach the destination..."),
};

namespace l5 = tutorial_level5;
// Level 5 pairs each kamikaze order with a timed watch of its wreck site. Points 1, 17 and 31 are
// switched once before the first, second and fourth kamikaze (the third has none), then again
// together with 35 before the wagon train starts.
const t_tutorial_step kLevel5[] = {
    Step(TUTORIAL_SHOW_TRAIN, l5::kWagonTrain, 0,
         "The goal of this level is to transport the wagon trains to the destination..."),
    Step(TUTORIAL_SHOW_PIECE, l5::kGate, 0, "This is the destination gate..."),
    Step(TUTORIAL_SHOW_PIECE_MARKED, l5::kObstacles, 0, "There can be obstacles on the railway..."),
    Point(l5::kFirstPoint, "Switch this point..."),
    Step(TUTORIAL_ORDER_SERVICE, l5::kFirstKamikaze, 0, "Move this train!"),
    Step(TUTORIAL_WATCH_PIECE, l5::kFirstWreck, l5::kFirstWreckSeconds,
         "See how the obstacles placed on the railway are removed by this kamikaze train..."),
    Point(l5::kSecondPoint, "Switch this point..."),
    Step(TUTORIAL_ORDER_SERVICE, l5::kSecondKamikaze, 0, "Move this train."),
    Step(TUTORIAL_WATCH_PIECE, l5::kSecondWreck, l5::kSecondWreckSeconds, "The obstacles are wiped out..."),
    Step(TUTORIAL_ORDER_SERVICE, l5::kThirdKamikaze, 0, "Move this train."),
    Step(TUTORIAL_WATCH_PIECE, l5::kThirdWreck, l5::kThirdWreckSeconds, "Guess what will happen."),
    Point(l5::kThirdPoint, "Switch this point..."),
    Step(TUTORIAL_ORDER_SERVICE, l5::kFourthKamikaze, 0, "Move this service train!"),
    Step(TUTORIAL_WATCH_PIECE, l5::kMassiveObstacle, l5::kMassiveSeconds, "This obstacle looks really massive! "),
    Point(l5::kFourthPoint, "Switch this point..."),
    Point(l5::kFifthPoint, "Switch this point..."),
    Point(l5::kSixthPoint, "Switch this point..."),
    Point(l5::kSeventhPoint, "Switch this point..."),
    Step(TUTORIAL_START_TRAIN, l5::kWagonTrain, 0, "Move this train!"),
    Step(TUTORIAL_WATCH_TRAIN, l5::kWagonTrain, l5::kArrivalSeconds, "It will reach the destination..."),
};

namespace l6 = tutorial_level6;
// Level 6 teaches teleports in three rounds, each a point switch, an activator order, a
// kActivationSeconds (17) watch and a marked view of the same teleport. The click-teleport step
// has no target, so its parameters are 0 and its pair is (0, 0).
const t_tutorial_step kLevel6[] = {
    Step(TUTORIAL_SHOW_PIECE_MARKED, l6::kFirstTeleport, 0, "This is a teleport. It is not currently active..."),
    Step(TUTORIAL_CLICK_TELEPORT, 0, 0, "Try to click on the teleport using the left mouse button..."),
    Press(kTutorialButtonActivator, "This is the next teleport in the pair ... Click on the \"Activator\" icon"),
    Point(l6::kFirstPoint, "Switch this point..."),
    Step(TUTORIAL_ORDER_SERVICE, l6::kFirstActivator, 0, "Click this service train to use it as a teleport activator"),
    Step(TUTORIAL_WATCH_PIECE, l6::kFirstTeleport, l6::kActivationSeconds, "See how the teleport is activated"),
    Step(TUTORIAL_SHOW_PIECE_MARKED, l6::kFirstTeleport, 0, "The teleport is active!"),
    Point(l6::kSecondPoint, "Switch this point..."),
    Step(TUTORIAL_ORDER_SERVICE, l6::kSecondActivator, 0, "Click this service train to use it as a teleport activator"),
    Step(TUTORIAL_WATCH_PIECE, l6::kSecondTeleport, l6::kActivationSeconds, "See how the teleport is activated"),
    Step(TUTORIAL_SHOW_PIECE_MARKED, l6::kSecondTeleport, 0, "The teleport is active!"),
    Point(l6::kThirdPoint, "Switch this point..."),
    Step(TUTORIAL_ORDER_SERVICE, l6::kThirdActivator, 0, "Click this service train to use it as a teleport activator"),
    Step(TUTORIAL_WATCH_PIECE, l6::kThirdTeleport, l6::kActivationSeconds, "See how the teleport is activated"),
    Step(TUTORIAL_SHOW_PIECE_MARKED, l6::kThirdTeleport, 0, "The teleport is active!"),
    Point(l6::kFourthPoint, "Switch this point..."),
    Point(l6::kFifthPoint, "Switch this point..."),
    Point(l6::kSixthPoint, "Switch this point..."),
    Step(TUTORIAL_START_TRAIN, l6::kWagonTrain, 0, "Move this train!"),
    Step(TUTORIAL_WATCH_TRAIN, l6::kWagonTrain, l6::kArrivalSeconds, "It will reach the destination..."),
};

// Takes the array by reference so N is deduced from the table itself; adding or removing a step
// updates the count with no other edit.
template <int N>
constexpr t_tutorial_script ScriptOf(const t_tutorial_step (&steps)[N])
{
    return {steps, N};
}

// Indexed by level - kFirstTutorialLevel, so entry 0 is level 1 and entry 5 is level 6. The
// entries must stay in level order. The size kLastTutorialLevel equals the number of levels only
// while kFirstTutorialLevel is 1.
const t_tutorial_script kScripts[kLastTutorialLevel] = {
    ScriptOf(kLevel1), ScriptOf(kLevel2), ScriptOf(kLevel3), ScriptOf(kLevel4), ScriptOf(kLevel5), ScriptOf(kLevel6),
};

// Shared by every out-of-range lookup: TUTORIAL_END, no parameters, no pair and a null text.
// Callers get a valid reference instead of reading past a table, but must check the text before
// using it as a string.
const t_tutorial_step kEndOfScript = {TUTORIAL_END, 0, 0, nullptr, 0.0f, 0.0f};

}  // namespace

const t_tutorial_script *GetTutorialScript(int level)
{
    // Level 4 passes both bounds and gets &kScripts[3], the kLevel4 table; level 0 or 7 fails here
    // and yields null.
    if (level < kFirstTutorialLevel || level > kLastTutorialLevel)
        return nullptr;
    return &kScripts[level - kFirstTutorialLevel];
}

const t_tutorial_step &GetTutorialStep(const t_tutorial_script &script, int index)
{
    // Negative indexes land here too. For level 1, with 14 steps, both index -1 and index 14 give
    // kEndOfScript.
    if (index < 0 || index >= script.count)
        return kEndOfScript;
    return script.steps[index];
}

bool IsTutorialMessageStep(const t_tutorial_step &step)
{
    // Relies on the numbering of the operations: 7 to 10 are MESSAGE, SHOW_TRAIN,
    // SHOW_PIECE_MARKED and SHOW_PIECE. The timed watches (11, 12), TUTORIAL_CLICK_TELEPORT (13)
    // and TUTORIAL_END fall outside, and an operation inserted into that range would become a
    // click step.
    return step.op >= TUTORIAL_MESSAGE && step.op <= TUTORIAL_SHOW_PIECE;
}
