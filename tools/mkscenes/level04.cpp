// Level 4 (L38): one train to save and six service trains. Four pieces on the train's
// way are to be built, one builder each: a hidden straight, a bridge over the river, a
// hidden curve and a tunnel through the hill. A point set against one service train
// bounces it back onto a barred open end; another runs into the waiting train to save,
// is repulsed and runs onto the barred end behind it. The depot's three-way point, set
// once or twice before each builder, sends the builders out one after another and then
// the train to save, which waits behind the first of them.

#include "scene_builder.h"
#include "scene_recipes.h"

#include "GAME/L_CAMPAIGN/tutorial_ids.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"

void BuildLevel04(CSceneBuilder &b)
{
    namespace ids = tutorial_level4;

    constexpr int kBuilders = 4;
    // Where the trains stand on the depot's left siding (from the junction): the bridge
    // builder at its near end, the train to save behind it, the repulsed train further out.
    constexpr int kSavedTrainPiece = 2;
    constexpr int kRepulsedTrainPiece = 7;
    constexpr float kTrainFront = 40.0f;

    CLandscape &land = b.Land();
    land.AddRolling(45.0f, 1500.0f);
    land.AddRolling(14.0f, 400.0f);
    land.AddHill({-2800.0f, 2600.0f}, 1400.0f, 300.0f);

    CTrackLayer &track = b.Track();
    // The depot: a three-way point whose branches look west, set at first for its right
    // branch (the track builder's), then in turn the straight (the tunnel builder's) and
    // the left (the bridge builder's and the train to save's).
    t_lay_point at = CTrackLayer::Start(-1900.0f, 0.0f, 181.0f, kLowTrack);
    CBaseTrack *depot = track.Lay("6164", at);
    t_lay_point right = CTrackLayer::Leaving(depot, 1);
    track.Lay("6120_left", right);
    std::vector<CBaseTrack *> trackBuilder = track.Repeat(right, "6101", 7);
    t_lay_point straight = CTrackLayer::Leaving(depot, 2);
    std::vector<CBaseTrack *> tunnelBuilder = track.Repeat(straight, "6101", 6);
    t_lay_point left = CTrackLayer::Leaving(depot, 3);
    track.Lay("6120_right", left);
    std::vector<CBaseTrack *> waiting = track.Repeat(left, "6101", 10);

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
    b.ExpectId(depot, ids::kCyclePoint, "depot point");
    b.ExpectId(spurPoint, ids::kBouncePoint, "point of the bounced train");
    b.ExpectId(hiddenStraight, ids::kBuiltTrack, "hidden straight");
    b.ExpectId(bridge, ids::kBuiltBridge, "bridge to build");
    b.ExpectId(hiddenCurve, ids::kSecondBuiltTrack, "hidden curve");
    b.ExpectId(tunnel, ids::kBuiltTunnel, "tunnel to build");
    b.ExpectId(beyond[1], ids::kGate, "gate");
    b.Gate(beyond[1]);
    t_lay_point spur = CTrackLayer::Leaving(spurPoint, 2);
    track.Lay("6120_right", spur);
    std::vector<CBaseTrack *> bounced = track.Repeat(spur, "6101", 4);
    b.ExpectId(bounced.back(), ids::kObstacles, "barred end of the bounced train's spur");
    b.ExpectId(waiting.back(), ids::kCrashPiece, "barred end behind the train to save");

    b.RiverUnder(bridge);
    b.HillOver(tunnel, 380.0f);
    b.ToBuild(hiddenStraight);
    b.BridgeToBuild(bridge, 0);
    b.ToBuild(hiddenCurve);
    b.ToBuild(tunnel);
    b.Items().build = kBuilders;

    b.TrainOnSiding(ids::kBridgeBuilder, {"80"}, waiting);
    b.Train(ids::kWagonTrain, {"80", "12", "7"}, waiting[kSavedTrainPiece], kTrainFront, -1);
    b.Train(ids::kThirdServiceTrain, {"88"}, waiting[kRepulsedTrainPiece], kTrainFront, -1);
    b.Train(ids::kFirstServiceTrain, {"76"}, firstBuilder[1], 60.0f, 1);
    b.Train(ids::kSecondServiceTrain, {"71"}, bounced[1], 10.0f, -1);
    b.TrainOnSiding(ids::kTrackBuilder, {"79"}, trackBuilder);
    b.TrainOnSiding(ids::kTunnelBuilder, {"82"}, tunnelBuilder);

    using Target = CSceneBuilder::ScriptTarget;
    b.ExpectScriptIds({
        {ids::kWagonTrain, Target::kTrainToSave, "wagon train"},
        {ids::kGate, Target::kPiece, "gate"},
        {ids::kFirstServiceTrain, Target::kServiceTrain, "first builder"},
        {ids::kSecondServiceTrain, Target::kServiceTrain, "bounced service train"},
        {ids::kThirdServiceTrain, Target::kServiceTrain, "repulsed service train"},
        {ids::kBridgeBuilder, Target::kServiceTrain, "bridge builder"},
        {ids::kTrackBuilder, Target::kServiceTrain, "track builder"},
        {ids::kTunnelBuilder, Target::kServiceTrain, "tunnel builder"},
        {ids::kBuiltTrack, Target::kPiece, "hidden straight"},
        {ids::kBouncePoint, Target::kPoint, "bouncing point"},
        {ids::kObstacles, Target::kPiece, "barred end of the bounce"},
        {ids::kCrashPiece, Target::kPiece, "barred end of the repulse"},
        {ids::kCyclePoint, Target::kPoint, "point switched twice"},
        {ids::kTrackPoint, Target::kPoint, "track builder's point"},
        {ids::kTunnelPoint, Target::kPoint, "tunnel builder's point"},
        {ids::kFinalPoint, Target::kPoint, "wagon train's point"},
        {ids::kBuiltBridge, Target::kPiece, "bridge to build"},
        {ids::kSecondBuiltTrack, Target::kPiece, "hidden curve"},
        {ids::kBuiltTunnel, Target::kPiece, "tunnel to build"},
    });

    b.Village({-1500.0f, 700.0f}, {-700.0f, 800.0f}, 4, 13);
    b.House(25, 900.0f, -700.0f, 0.0f);
    b.Wood({1700.0f, 900.0f}, 500.0f, 35);
    b.Wood({-600.0f, -1300.0f}, 600.0f, 30);

    b.Sky(6);
    b.CameraOnTrainsAndGates(45.0f);
}
