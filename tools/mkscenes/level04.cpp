// Level 4 (L38): one train to save and six service trains. Four pieces on the train's
// way are to be built, one builder each: a hidden straight, a bridge over the river, a
// hidden curve and a tunnel through the hill. A point set against one service train
// bounces it back onto a barred open end; two service trains on one siding meet and
// repulse each other.

#include "scene_builder.h"
#include "scene_recipes.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"

namespace {

// The ids the tutorial script names.
constexpr int32_t kTrainToSave = 1;
constexpr int32_t kFirstBuilder = 2;    // stands before the hidden straight
constexpr int32_t kBounced = 3;         // faces the point set against it
constexpr int32_t kRepulsing = 4;       // runs into the parked one
constexpr int32_t kParked = 5;          // repulsed, then a builder
constexpr int32_t kThirdBuilder = 6;
constexpr int32_t kFourthBuilder = 7;
constexpr int kBuilders = 4;

constexpr double kBridgeLength = 435.0;
constexpr double kTunnelLength = 435.0;

// The pieces the tutorial script names.
constexpr int32_t kDepotPoint = 1;
constexpr int32_t kSpurPoint = 26;
constexpr int32_t kHiddenStraight = 29;
constexpr int32_t kBridgeToBuild = 33;
constexpr int32_t kHiddenCurve = 36;
constexpr int32_t kTunnelToBuild = 43;
constexpr int32_t kGatePiece = 48;

}  // namespace

void BuildLevel04(CSceneBuilder &b)
{
    CLandscape &land = b.Land();
    land.AddRolling(45.0f, 1500.0f);
    land.AddRolling(14.0f, 400.0f);
    land.AddHill({-2800.0f, 2600.0f}, 1400.0f, 300.0f);

    CTrackLayer &track = b.Track();
    // The depot: a three-way point whose branches look west. Its default route leads
    // to the builders' siding, its straight to the train to save, its left branch to
    // the siding where two service trains meet.
    t_lay_point at = CTrackLayer::Start(-1900.0f, 0.0f, 181.0f, kLowTrack);
    CBaseTrack *depot = track.Lay("6164", at);
    t_lay_point right = CTrackLayer::Leaving(depot, 1);
    track.Lay("6120_left", right);
    std::vector<CBaseTrack *> builders = track.Repeat(right, "6101", 7);
    t_lay_point straight = CTrackLayer::Leaving(depot, 2);
    std::vector<CBaseTrack *> toSave = track.Repeat(straight, "6101", 6);
    t_lay_point left = CTrackLayer::Leaving(depot, 3);
    track.Lay("6120_right", left);
    std::vector<CBaseTrack *> meeting = track.Repeat(left, "6101", 7);

    // The line east: the point of the bounced train's spur, the first builder, then the
    // four pieces to build, and the gate.
    t_lay_point line = CTrackLayer::Leaving(depot, 0);
    track.Repeat(line, "6101", 2);
    CBaseTrack *spurPoint = track.Lay("6170", line);
    std::vector<CBaseTrack *> firstBuilder = track.Repeat(line, "6101", 2);
    CBaseTrack *hiddenStraight = track.Lay("6101", line);
    track.Repeat(line, "6101", 3);
    CBaseTrack *bridge = track.Lay("bridge", line, -1, kBridgeLength);
    track.Repeat(line, "6101", 2);
    CBaseTrack *hiddenCurve = track.Lay("6120_left", line);
    track.Lay("6120_left", line);
    track.Repeat(line, "6101", 2);
    track.Lay("6120_right", line);
    track.Lay("6120_right", line);
    track.Lay("6101", line);
    CBaseTrack *tunnel = track.Lay("tunnel", line, -1, kTunnelLength);
    track.Repeat(line, "6101", 3);
    std::vector<CBaseTrack *> beyond = track.Repeat(line, "6101", 4);
    b.ExpectId(depot, kDepotPoint, "depot point");
    b.ExpectId(spurPoint, kSpurPoint, "point of the bounced train");
    b.ExpectId(hiddenStraight, kHiddenStraight, "hidden straight");
    b.ExpectId(bridge, kBridgeToBuild, "bridge to build");
    b.ExpectId(hiddenCurve, kHiddenCurve, "hidden curve");
    b.ExpectId(tunnel, kTunnelToBuild, "tunnel to build");
    b.ExpectId(beyond[1], kGatePiece, "gate");
    b.Gate(beyond[1]);
    t_lay_point spur = CTrackLayer::Leaving(spurPoint, 2);
    track.Lay("6120_right", spur);
    std::vector<CBaseTrack *> bounced = track.Repeat(spur, "6101", 4);

    b.RiverUnder(bridge);
    b.HillOver(tunnel, 380.0f);
    b.ToBuild(hiddenStraight);
    b.BridgeToBuild(bridge, 0);
    b.ToBuild(hiddenCurve);
    b.ToBuild(tunnel);
    b.Items().build = kBuilders;

    b.TrainOnSiding(kTrainToSave, {"80", "12", "7"}, toSave);
    b.Train(kFirstBuilder, {"76"}, firstBuilder[1], 60.0f, 1);
    b.Train(kBounced, {"71"}, bounced[1], 10.0f, -1);
    b.TrainOnSiding(kParked, {"80"}, meeting);
    b.Train(kRepulsing, {"88"}, meeting[4], 40.0f, -1);
    b.TrainOnSiding(kThirdBuilder, {"79"}, builders);
    b.Train(kFourthBuilder, {"82"}, builders[4], 40.0f, -1);

    b.Village({-1500.0f, 700.0f}, {-700.0f, 800.0f}, 4, 13);
    b.House(25, 900.0f, -700.0f, 0.0f);
    b.Wood({1700.0f, 900.0f}, 500.0f, 35);
    b.Wood({-600.0f, -1300.0f}, 600.0f, 30);

    b.Sky(6);
    const float eye[3] = {-2300.0f, 800.0f, -1300.0f};
    const float target[3] = {-900.0f, 0.0f, 100.0f};
    b.Camera(eye, target);
}
