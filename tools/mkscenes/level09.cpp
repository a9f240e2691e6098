// Level 9 (L50): four trains to save and two gates across a river, each line over a
// bridge that carries two trains. Two trains wait on each line, behind a point, and a
// service train stands before each bridge: sent away over its bridge, it leaves one
// crossing for two trains, so a repairman, waiting on a spur of each line, must restore
// the bridge between crossings. Six switch changes, two repairmen, six minutes.

#include "scene_builder.h"
#include "scene_recipes.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"

namespace {

struct t_river_line {
    std::vector<CBaseTrack *> first;   // the siding straight behind the point
    std::vector<CBaseTrack *> second;  // the point's branch siding
    std::vector<CBaseTrack *> repair;  // the repairman's spur
    CBaseTrack *bridge;
};

// One line from west to east: a siding, the point where the second siding joins, the
// repairman's point, the bridge, and the gate. The branches lie on the side given
// ("6170": south, "6171": north).
t_river_line RiverLine(CSceneBuilder &b, float z, const char *point, const char *straighten)
{
    CTrackLayer &track = b.Track();
    t_river_line line;
    t_lay_point at = CTrackLayer::Start(-2900.0f, z, 1.0f, kLowTrack);
    line.first = track.Repeat(at, "6101", 6);
    CBaseTrack *join = track.LayTrailing(point, at);
    track.Repeat(at, "6101", 5);
    CBaseTrack *repair = track.LayTrailing(point, at);
    track.Repeat(at, "6101", 4);
    line.bridge = track.Lay("bridge", at, -1, kBridgeLength);
    track.Repeat(at, "6101", 5);
    std::vector<CBaseTrack *> beyond = track.Repeat(at, "6101", 4);
    b.Gate(beyond[1]);
    t_lay_point second = CTrackLayer::Leaving(join, 2);
    track.Lay(straighten, second);
    line.second = track.Repeat(second, "6101", 5);
    t_lay_point spur = CTrackLayer::Leaving(repair, 2);
    track.Lay(straighten, spur);
    line.repair = track.Repeat(spur, "6101", 2);
    return line;
}

}  // namespace

void BuildLevel09(CSceneBuilder &b)
{
    constexpr int32_t kNorthRepairman = 5;
    constexpr int32_t kSouthRepairman = 6;
    constexpr int32_t kNorthBlocker = 7;
    constexpr int32_t kSouthBlocker = 8;
    // Where a blocker stands on the piece before its bridge, facing the bridge.
    constexpr float kBlockerDistance = 40.0f;
    constexpr int kBridgeLifetime = 2;
    constexpr int kSwitchChanges = 6;
    constexpr int kRepairmen = 2;
    constexpr int kSeconds = 360;

    CLandscape &land = b.Land();
    land.AddRolling(55.0f, 1500.0f);
    land.AddRolling(16.0f, 400.0f);
    land.AddHill({-2600.0f, 2600.0f}, 1300.0f, 400.0f);
    land.AddHill({2700.0f, -2600.0f}, 1300.0f, 420.0f);

    t_river_line south = RiverLine(b, -700.0f, "6170", "6120_right");
    t_river_line north = RiverLine(b, 700.0f, "6171", "6120_left");
    b.RiverUnder(south.bridge);
    b.BridgeLifetime(south.bridge, kBridgeLifetime);
    b.BridgeLifetime(north.bridge, kBridgeLifetime);

    b.Train(kTrainA, {"74", "12", "7"}, south.first[5], 60.0f, 1);
    b.TrainOnSiding(kTrainB, {"82", "34", "3_2"}, south.second);
    b.Train(kTrainC, {"79", "62", "12"}, north.first[5], 60.0f, 1);
    b.TrainOnSiding(kTrainD, {"53_1", "7", "34"}, north.second);
    b.TrainOnSiding(kSouthRepairman, {"80"}, south.repair);
    b.TrainOnSiding(kNorthRepairman, {"71"}, north.repair);
    b.Train(kNorthBlocker, {"76"}, north.bridge->GetLinkedTrack(0), kBlockerDistance, 1);
    b.Train(kSouthBlocker, {"88"}, south.bridge->GetLinkedTrack(0), kBlockerDistance, 1);
    b.Items().repair = kRepairmen;
    b.Items().points = kSwitchChanges;
    b.Items().pointsSet = 1;
    b.Items().time = kSeconds;
    b.Items().timeSet = 1;

    b.Village({1300.0f, -200.0f}, {2300.0f, 200.0f}, 5, 1);
    b.House(31, -1800.0f, 0.0f, 90.0f);
    b.Wood({-1000.0f, 1800.0f}, 600.0f, 40);
    b.Wood({1000.0f, -1800.0f}, 600.0f, 40);

    b.Sky(6);
    b.CameraOnTrainsAndGates(48.2f);
}
