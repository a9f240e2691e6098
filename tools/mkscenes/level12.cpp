// Level 12 (L24): four trains to save and a gate on each level. The low line crosses a
// river on a bridge of lifetime 2, with a repairman on a spur before it, and ends at
// the low gate; beyond the bridge stands a barred piece that a service train must
// clear, wearing the bridge on its way, so that the repairman must restore it before
// the second train to save crosses; a parked service train blocks the line's junction.
// Two teleport pairs, each opened by an activator, lead up to the upper line, where a
// builder waits to build the bridge before the upper gate. Eight switch changes, eight
// minutes, and the water rises 120.

#include "scene_builder.h"
#include "scene_recipes.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"

void BuildLevel12(CSceneBuilder &b)
{
    constexpr int32_t kRepairman = 5;
    constexpr int32_t kBlocker = 6;
    constexpr int32_t kKamikaze = 7;
    constexpr int32_t kFirstActivator = 8;
    constexpr int32_t kSecondActivator = 9;
    constexpr int32_t kBuilder = 10;
    constexpr int kFirstPair = 2;
    constexpr int kSecondPair = 3;
    constexpr int kLowBridgeLifetime = 2;
    // The service trains' points are set for their spurs: a point's second route leads
    // into its branch.
    constexpr int kBranchRoute = 1;
    constexpr float kPlateau = 300.0f;

    CLandscape &land = b.Land();
    land.SetBase(25.0f);
    land.AddRolling(45.0f, 1500.0f);
    land.AddRolling(14.0f, 400.0f);
    land.AddSea({-5200.0f, 2600.0f}, {5200.0f, 2600.0f}, 500.0f, -260.0f);
    land.AddPlateau({-2200.0f, -2700.0f}, {2400.0f, -1700.0f}, kPlateau, 700.0f);

    CTrackLayer &track = b.Track();
    // The low line: A's siding, B's point, the junction of the activators' branch where
    // the blocker stands, the kamikaze's point and the barred piece, the repairman's
    // point, the bridge and the low gate.
    t_lay_point low = CTrackLayer::Start(-3300.0f, 800.0f, 1.0f, kLowTrack);
    std::vector<CBaseTrack *> sidingA = track.Repeat(low, "6101", 6);
    CBaseTrack *pointB = track.LayTrailing("6171", low);
    track.Repeat(low, "6101", 4);
    CBaseTrack *junction = track.Lay("6170", low);
    track.Repeat(low, "6101", 2);
    CBaseTrack *kamikazePoint = track.LayTrailing("6170", low);
    kamikazePoint->SetRoute(kBranchRoute);
    track.Repeat(low, "6101", 5);
    CBaseTrack *repairPoint = track.LayTrailing("6171", low);
    track.Repeat(low, "6101", 3);
    CBaseTrack *bridge = track.Lay("bridge", low, -1, kBridgeLength);
    // A train wears a bridge once it is clear of it: the barred piece and the gate lie
    // far enough beyond for the trains that end there.
    track.Repeat(low, "6101", 4);
    CBaseTrack *barred = track.Lay("6101", low);
    track.Repeat(low, "6101", 3);
    std::vector<CBaseTrack *> lowGate = track.Repeat(low, "6101", 4);
    b.Gate(lowGate[1]);

    t_lay_point sidingB = CTrackLayer::Leaving(pointB, 2);
    track.Lay("6120_left", sidingB);
    std::vector<CBaseTrack *> trainB = track.Repeat(sidingB, "6101", 6);
    t_lay_point kamikaze = CTrackLayer::Leaving(kamikazePoint, 2);
    track.Lay("6120_right", kamikaze);
    std::vector<CBaseTrack *> kamikazeSpur = track.Repeat(kamikaze, "6101", 2);
    t_lay_point repair = CTrackLayer::Leaving(repairPoint, 2);
    track.Lay("6120_left", repair);
    std::vector<CBaseTrack *> repairSpur = track.Repeat(repair, "6101", 2);
    // The branch from the junction north to the first teleport, with the first
    // activator's point and C's siding.
    t_lay_point branch = CTrackLayer::Leaving(junction, 2);
    track.Lay("6120_left", branch);
    track.Repeat(branch, "6120_left", 2);
    std::vector<CBaseTrack *> branchLine = track.Repeat(branch, "6101", 5);
    CBaseTrack *firstActivatorPoint = track.LayTrailing("6170", branch);
    firstActivatorPoint->SetRoute(kBranchRoute);
    track.Repeat(branch, "6101", 2);
    CBaseTrack *firstTeleport = track.Lay("6101", branch);
    t_lay_point firstSpur = CTrackLayer::Leaving(firstActivatorPoint, 2);
    track.Lay("6120_right", firstSpur);
    std::vector<CBaseTrack *> firstActivator = track.Repeat(firstSpur, "6101", 2);

    // Train D's own line in the east, to the second teleport, with the second activator.
    t_lay_point dLine = CTrackLayer::Start(1900.0f, -300.0f, 181.0f, kLowTrack);
    std::vector<CBaseTrack *> trainD = track.Repeat(dLine, "6101", 6);
    CBaseTrack *secondActivatorPoint = track.LayTrailing("6171", dLine);
    secondActivatorPoint->SetRoute(kBranchRoute);
    track.Repeat(dLine, "6101", 2);
    CBaseTrack *secondTeleport = track.Lay("6101", dLine);
    t_lay_point secondSpur = CTrackLayer::Leaving(secondActivatorPoint, 2);
    track.Lay("6120_left", secondSpur);
    std::vector<CBaseTrack *> secondActivator = track.Repeat(secondSpur, "6101", 3);

    // The upper line: the partners of both teleports join, then the bridge to build
    // and the upper gate.
    t_lay_point high = CTrackLayer::Start(-1800.0f, -2200.0f, 1.0f, kHighTrack);
    CBaseTrack *firstPartner = track.Lay("6101", high);
    track.Repeat(high, "6101", 3);
    CBaseTrack *upperJoin = track.LayTrailing("6171", high);
    std::vector<CBaseTrack *> builder = track.Repeat(high, "6101", 4);
    CBaseTrack *upperBridge = track.Lay("bridge", high, -1, kBridgeLength);
    track.Repeat(high, "6101", 3);
    std::vector<CBaseTrack *> highGate = track.Repeat(high, "6101", 4);
    b.Gate(highGate[1]);
    t_lay_point joining = CTrackLayer::Leaving(upperJoin, 2);
    track.Lay("6120_left", joining);
    track.Repeat(joining, "6101", 3);
    CBaseTrack *secondPartner = track.Lay("6101", joining);

    b.RiverUnder(bridge);
    b.BridgeLifetime(bridge, kLowBridgeLifetime);
    b.BridgeToBuild(upperBridge, 0);
    b.Obstacle(barred);
    b.Teleport(firstTeleport, kFirstPair);
    b.Teleport(firstPartner, kFirstPair);
    b.Teleport(secondTeleport, kSecondPair);
    b.Teleport(secondPartner, kSecondPair);

    b.Train(kTrainA, {"84", "12", "7"}, sidingA[5], 60.0f, 1);
    b.TrainOnSiding(kTrainB, {"81", "34", "3_2"}, trainB);
    b.Train(kTrainC, {"74", "62", "12"}, branchLine[4], 60.0f, 1);
    // D's line is laid towards its point: D stands at the point's end, facing it.
    b.Train(kTrainD, {"79", "7", "34"}, trainD[5], 60.0f, 1);
    b.TrainOnSiding(kRepairman, {"80"}, repairSpur);
    b.Train(kBlocker, {"71"}, junction, 70.0f, 1);
    b.TrainOnSiding(kKamikaze, {"76"}, kamikazeSpur);
    b.TrainOnSiding(kFirstActivator, {"88"}, firstActivator);
    b.TrainOnSiding(kSecondActivator, {"82"}, secondActivator);
    b.Train(kBuilder, {"53_1"}, builder[3], 60.0f, 1);
    t_level_items &items = b.Items();
    items.build = 1;
    items.repair = 1;
    items.activator = 2;
    items.stop = 1;
    items.bomb = 1;
    items.points = 8;
    items.pointsSet = 1;
    items.time = 480;
    items.timeSet = 1;
    items.water = 120;
    items.waterSet = 1;

    b.Village({-700.0f, -2450.0f}, {500.0f, -2450.0f}, 4, 26);
    b.Wood({2800.0f, 800.0f}, 600.0f, 35);
    b.Wood({-2600.0f, -1000.0f}, 500.0f, 30);

    b.Sky(7);
    b.CameraOnTrainsAndGates(-49.4f);
}
