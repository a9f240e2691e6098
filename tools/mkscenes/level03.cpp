// Level 3 (L37): trains A, B and C, and a river crossed by a bridge of lifetime 1 and
// one of lifetime 2. A's way over the first bridge is set. For B the player switches the
// point beyond the river (from the first bridge's line to the second's) and the point
// of B's siding; for C the point between B's line and C's.

#include "scene_builder.h"
#include "scene_recipes.h"

#include "GAME/L_CAMPAIGN/tutorial_ids.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"

void BuildLevel03(CSceneBuilder &b)
{
    namespace ids = tutorial_level3;

    // The river runs north to south here; the bridges span it.
    constexpr float kRiverX = 200.0f;
    // The gate, which the script does not name.
    constexpr int32_t kGatePiece = 46;

    CLandscape &land = b.Land();
    land.AddRolling(40.0f, 1300.0f);
    land.AddRolling(12.0f, 380.0f);
    land.AddHill({-2600.0f, 2300.0f}, 1200.0f, 300.0f);
    land.AddHill({2600.0f, -2400.0f}, 1400.0f, 360.0f);
    land.AddRiver({{kRiverX + 300.0f, -5200.0f}, {kRiverX, -1000.0f}, {kRiverX, 1000.0f}, {kRiverX - 400.0f, 5200.0f}},
                  320.0f, 100.0f, -200.0f);

    // East of the river: the gate's line leaves the merging point eastwards; the
    // point's straight branch runs west to the first bridge, its curved branch swings
    // out and runs west to the second.
    CTrackLayer &track = b.Track();
    t_lay_point at = CTrackLayer::Start(1000.0f, -100.0f, 181.0f, kLowTrack);
    CBaseTrack *merge = track.Lay("6171", at);
    track.Repeat(at, "6101", 4);
    CBaseTrack *bridge1 = track.Lay("bridge", at, -1, kBridgeLength);
    std::vector<CBaseTrack *> sidingA = track.Repeat(at, "6101", 6);

    t_lay_point second = CTrackLayer::Leaving(merge, 2);
    track.Repeat(second, "6101", 3);
    track.Lay("6120_left", second);
    CBaseTrack *bridge2 = track.Lay("bridge", second, -1, kBridgeLength);
    track.Repeat(second, "6101", 2);
    // West of the second bridge: C's line branches off to the right, B's line runs on
    // to the point of B's siding, which is set for the empty spur.
    CBaseTrack *pointC = track.Lay("6171", second);
    track.Repeat(second, "6101", 2);
    CBaseTrack *pointB = track.Lay("6170", second);
    track.Repeat(second, "6101", 3);
    t_lay_point toB = CTrackLayer::Leaving(pointB, 2);
    track.Lay("6120_right", toB);
    std::vector<CBaseTrack *> sidingB = track.Repeat(toB, "6101", 6);
    t_lay_point toC = CTrackLayer::Leaving(pointC, 2);
    track.Lay("6120_left", toC);
    std::vector<CBaseTrack *> sidingC = track.Repeat(toC, "6101", 6);

    t_lay_point line = CTrackLayer::Leaving(merge, 0);
    track.Repeat(line, "6101", 4);
    std::vector<CBaseTrack *> beyond = track.Repeat(line, "6101", 4);
    b.ExpectId(merge, ids::kFirstPoint, "merging point");
    b.ExpectId(bridge1, ids::kBridgeLifetime1, "first bridge");
    b.ExpectId(bridge2, ids::kBridgeLifetime2, "second bridge");
    b.ExpectId(pointC, ids::kThirdPoint, "point of C's line");
    b.ExpectId(pointB, ids::kSecondPoint, "point of B's siding");
    b.ExpectId(beyond[1], kGatePiece, "gate");
    b.Gate(beyond[1]);

    b.BridgeLifetime(bridge1, 1);
    b.BridgeLifetime(bridge2, 2);
    b.TrainOnSiding(ids::kFirstWagonTrain, {"80", "12", "7"}, sidingA);
    b.TrainOnSiding(ids::kSecondWagonTrain, {"71", "34", "3_2"}, sidingB);
    b.TrainOnSiding(ids::kThirdWagonTrain, {"76", "62", "12"}, sidingC);

    using Target = CSceneBuilder::ScriptTarget;
    b.ExpectScriptIds({
        {ids::kBridgeLifetime1, Target::kPiece, "bridge of lifetime 1"},
        {ids::kBridgeLifetime2, Target::kPiece, "bridge of lifetime 2"},
        {ids::kFirstWagonTrain, Target::kTrainToSave, "first wagon train"},
        {ids::kSecondWagonTrain, Target::kTrainToSave, "second wagon train"},
        {ids::kThirdWagonTrain, Target::kTrainToSave, "third wagon train"},
        {ids::kFirstPoint, Target::kPoint, "first point"},
        {ids::kSecondPoint, Target::kPoint, "second point"},
        {ids::kThirdPoint, Target::kPoint, "third point"},
    });

    b.Village({1700.0f, 400.0f}, {2600.0f, 450.0f}, 4, 9);
    b.House(3, -1500.0f, 700.0f, 30.0f);
    b.Wood({-1400.0f, -900.0f}, 500.0f, 30);
    b.Wood({1500.0f, -1200.0f}, 500.0f, 30);

    b.Sky(3);
    b.CameraOnTrainsAndGates(63.4f);
}
