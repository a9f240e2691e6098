// Level 2 (L36): trains A and B wait on two sidings that merge at one point into the
// line to the gate. The point is set for A; once A has passed, the player switches it
// for B.

#include "scene_builder.h"
#include "scene_recipes.h"

#include "GAME/L_CAMPAIGN/tutorial_ids.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"

void BuildLevel02(CSceneBuilder &b)
{
    namespace ids = tutorial_level2;

    CLandscape &land = b.Land();
    land.AddRolling(50.0f, 1500.0f);
    land.AddRolling(14.0f, 420.0f);
    land.AddHill({-2200.0f, -1800.0f}, 1300.0f, 320.0f);
    land.AddHill({2000.0f, 2200.0f}, 1500.0f, 280.0f);
    land.AddRiver({{-5200.0f, 2600.0f}, {0.0f, 2900.0f}, {5200.0f, 2400.0f}}, 300.0f, 200.0f, -190.0f);

    // The point's branches look west to the sidings; the line to the gate leaves its
    // toe eastwards.
    CTrackLayer &track = b.Track();
    t_lay_point at = CTrackLayer::Start(-100.0f, 0.0f, 181.0f, kLowTrack);
    CBaseTrack *point = track.Lay("6171", at);
    std::vector<CBaseTrack *> sidingA = track.Repeat(at, "6101", 6);
    t_lay_point branch = CTrackLayer::Leaving(point, 2);
    track.Lay("6120_left", branch);
    std::vector<CBaseTrack *> sidingB = track.Repeat(branch, "6101", 6);
    t_lay_point line = CTrackLayer::Leaving(point, 0);
    std::vector<CBaseTrack *> toGate = track.Repeat(line, "6101", 6);
    track.Repeat(line, "6138_right", 4);
    std::vector<CBaseTrack *> beyond = track.Repeat(line, "6101", 4);
    b.ExpectId(point, ids::kPoint, "point");
    b.ExpectId(beyond[1], ids::kGate, "gate");
    b.Gate(beyond[1]);

    b.TrainOnSiding(ids::kFirstWagonTrain, {"80", "12", "7"}, sidingA);
    b.TrainOnSiding(ids::kSecondWagonTrain, {"71", "34", "3_2"}, sidingB);

    using Target = CSceneBuilder::ScriptTarget;
    b.ExpectScriptIds({
        {ids::kFirstWagonTrain, Target::kTrainToSave, "first wagon train"},
        {ids::kSecondWagonTrain, Target::kTrainToSave, "second wagon train"},
        {ids::kGate, Target::kPiece, "gate"},
        {ids::kPoint, Target::kPoint, "point"},
    });

    b.Village({-400.0f, 500.0f}, {600.0f, 560.0f}, 5, 4);
    b.House(12, 1500.0f, -500.0f, 90.0f);
    b.Wood({-1300.0f, -700.0f}, 500.0f, 35);
    b.Wood({1400.0f, 1200.0f}, 600.0f, 30);

    b.Sky(2);
    b.CameraOnTrainsAndGates(45.0f);
}
