// Level 10 (L14): three trains to save behind a junction where a service train stands
// parked, facing them: sent off, it would run into them; it must be given the bomber's
// function and blown up. Beyond it, a hidden straight, a bridge and a tunnel are to be
// built by the three builders of the depot spur. A spur off the line ends at a barred
// piece. Six switch changes, three builders, one bomber, seven minutes.

#include "scene_builder.h"
#include "scene_recipes.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"

void BuildLevel10(CSceneBuilder &b)
{
    constexpr int32_t kParked = 4;
    constexpr int32_t kFirstBuilder = 5;
    constexpr int32_t kSecondBuilder = 6;
    constexpr int32_t kThirdBuilder = 7;
    constexpr int kBuilders = 3;
    constexpr int kBombers = 1;
    constexpr int kSwitchChanges = 6;
    constexpr int kSeconds = 420;

    CLandscape &land = b.Land();
    land.AddRolling(60.0f, 1600.0f);
    land.AddRolling(18.0f, 420.0f);
    land.AddHill({-2500.0f, -2500.0f}, 1300.0f, 450.0f);

    CTrackLayer &track = b.Track();
    t_lay_point line = CTrackLayer::Start(-3300.0f, 0.0f, 1.0f, kLowTrack);
    std::vector<CBaseTrack *> sidingA = track.Repeat(line, "6101", 6);
    CBaseTrack *pointB = track.LayTrailing("6171", line);
    track.Repeat(line, "6101", 4);
    CBaseTrack *pointC = track.LayTrailing("6170", line);
    track.Repeat(line, "6101", 4);
    CBaseTrack *junction = track.LayTrailing("6171", line);
    track.Repeat(line, "6101", 2);
    CBaseTrack *spurPoint = track.Lay("6170", line);
    track.Repeat(line, "6101", 3);
    CBaseTrack *hiddenStraight = track.Lay("6101", line);
    track.Repeat(line, "6101", 3);
    CBaseTrack *bridge = track.Lay("bridge", line, -1, kBridgeLength);
    track.Repeat(line, "6101", 3);
    CBaseTrack *tunnel = track.Lay("tunnel", line, -1, kTunnelLength);
    track.Repeat(line, "6101", 3);
    std::vector<CBaseTrack *> beyond = track.Repeat(line, "6101", 4);
    b.Gate(beyond[1]);

    t_lay_point sidingB = CTrackLayer::Leaving(pointB, 2);
    track.Lay("6120_left", sidingB);
    std::vector<CBaseTrack *> trainB = track.Repeat(sidingB, "6101", 6);
    t_lay_point sidingC = CTrackLayer::Leaving(pointC, 2);
    track.Lay("6120_right", sidingC);
    std::vector<CBaseTrack *> trainC = track.Repeat(sidingC, "6101", 6);
    t_lay_point depot = CTrackLayer::Leaving(junction, 2);
    track.Lay("6120_left", depot);
    std::vector<CBaseTrack *> builders = track.Repeat(depot, "6101", 8);
    t_lay_point spur = CTrackLayer::Leaving(spurPoint, 2);
    track.Lay("6120_right", spur);
    track.Repeat(spur, "6101", 2);
    CBaseTrack *barred = track.Lay("6101", spur);
    track.Lay("6101", spur);

    b.RiverUnder(bridge);
    b.HillOver(tunnel, 400.0f);
    b.ToBuild(hiddenStraight);
    b.BridgeToBuild(bridge, 0);
    b.ToBuild(tunnel);
    b.Obstacle(barred);

    b.Train(kTrainA, {"74", "12", "7"}, sidingA[5], 60.0f, 1);
    b.TrainOnSiding(kTrainB, {"81", "34", "3_2"}, trainB);
    b.TrainOnSiding(kTrainC, {"73", "62", "12"}, trainC);
    b.Train(kParked, {"80"}, junction, 70.0f, -1);
    b.TrainOnSiding(kFirstBuilder, {"71"}, builders);
    b.Train(kSecondBuilder, {"76"}, builders[2], 60.0f, -1);
    b.Train(kThirdBuilder, {"88"}, builders[4], 80.0f, -1);
    b.Items().build = kBuilders;
    b.Items().bomb = kBombers;
    b.Items().points = kSwitchChanges;
    b.Items().pointsSet = 1;
    b.Items().time = kSeconds;
    b.Items().timeSet = 1;

    b.Village({-2600.0f, 800.0f}, {-1500.0f, 900.0f}, 5, 14);
    b.House(35, 1800.0f, -700.0f, 270.0f);
    b.Wood({-400.0f, -1200.0f}, 700.0f, 45);
    b.Wood({1200.0f, 1300.0f}, 600.0f, 35);

    b.Sky(2);
    b.CameraOnTrainsAndGates(41.4f);
}
