// Level 5 (L39): one train to save and four service trains. Three barred pieces stand
// on the train's way; service trains sent into them with "Go !" clear them, the first
// two through points set against them, the third straight ahead. The fourth, sent
// through a point onto a dead end, is lost on the stones there. The train to save then
// needs four points set its way, the last one onto the gate's branch.

#include "scene_builder.h"
#include "scene_recipes.h"

#include "GAME/L_CAMPAIGN/tutorial_ids.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"

void BuildLevel05(CSceneBuilder &b)
{
    namespace ids = tutorial_level5;

    CLandscape &land = b.Land();
    land.AddRolling(55.0f, 1700.0f);
    land.AddRolling(16.0f, 450.0f);
    land.AddHill({-1800.0f, 1900.0f}, 1300.0f, 380.0f);
    land.AddHill({2300.0f, -2000.0f}, 1200.0f, 300.0f);
    land.AddRiver({{-5200.0f, -2900.0f}, {0.0f, -2600.0f}, {5200.0f, -3000.0f}}, 300.0f, 200.0f, -190.0f);

    CTrackLayer &track = b.Track();
    // The train's siding runs out west of the first point; the line runs east.
    t_lay_point at = CTrackLayer::Start(-1800.0f, 300.0f, 181.0f, kLowTrack);
    CBaseTrack *firstPoint = track.Lay("6171", at);
    std::vector<CBaseTrack *> toSave = track.Repeat(at, "6101", 6);
    t_lay_point firstSpur = CTrackLayer::Leaving(firstPoint, 2);
    track.Lay("6120_left", firstSpur);
    std::vector<CBaseTrack *> first = track.Repeat(firstSpur, "6101", 3);

    t_lay_point line = CTrackLayer::Leaving(firstPoint, 0);
    track.Repeat(line, "6101", 2);
    CBaseTrack *firstObstacle = track.Lay("6101", line);
    track.Repeat(line, "6101", 2);
    // The second point: its branch comes in from a spur behind it.
    CBaseTrack *secondPoint = track.LayTrailing("6171", line);
    track.Repeat(line, "6101", 2);
    CBaseTrack *secondObstacle = track.Lay("6101", line);
    track.Lay("6101", line);
    std::vector<CBaseTrack *> third = track.Repeat(line, "6101", 4);
    CBaseTrack *thirdObstacle = track.Lay("6101", line);
    track.Repeat(line, "6138_left", 4);
    // The third point's branch leads onto a dead end; the last point's straight runs
    // onto a barred end, its branch to the gate.
    CBaseTrack *deadEndPoint = track.Lay("6170", line);
    track.Repeat(line, "6101", 3);
    CBaseTrack *gatePoint = track.Lay("6171", line);
    track.Repeat(line, "6101", 2);
    t_lay_point toGate = CTrackLayer::Leaving(gatePoint, 2);
    track.Lay("6120_left", toGate);
    std::vector<CBaseTrack *> beyond = track.Repeat(toGate, "6101", 4);
    t_lay_point deadEnd = CTrackLayer::Leaving(deadEndPoint, 2);
    track.Lay("6120_right", deadEnd);
    std::vector<CBaseTrack *> massive = track.Repeat(deadEnd, "6101", 2);
    t_lay_point secondSpur = CTrackLayer::Leaving(secondPoint, 2);
    track.Lay("6120_left", secondSpur);
    std::vector<CBaseTrack *> second = track.Repeat(secondSpur, "6101", 3);

    b.ExpectId(firstPoint, ids::kFirstPoint, "first point");
    b.ExpectId(firstObstacle, ids::kFirstWreck, "first barred piece");
    b.ExpectId(secondPoint, ids::kSecondPoint, "second point");
    b.ExpectId(secondObstacle, ids::kSecondWreck, "second barred piece");
    b.ExpectId(thirdObstacle, ids::kThirdWreck, "third barred piece");
    b.ExpectId(deadEndPoint, ids::kThirdPoint, "dead end's point");
    b.ExpectId(gatePoint, ids::kSeventhPoint, "gate's point");
    b.ExpectId(beyond[1], ids::kGate, "gate");
    b.ExpectId(massive.back(), ids::kMassiveObstacle, "dead end");
    b.Gate(beyond[1]);

    b.Obstacle(firstObstacle);
    b.Obstacle(secondObstacle);
    b.Obstacle(thirdObstacle);

    b.TrainOnSiding(ids::kWagonTrain, {"79", "12", "34"}, toSave);
    b.TrainOnSiding(ids::kFirstKamikaze, {"80"}, first);
    b.TrainOnSiding(ids::kSecondKamikaze, {"71"}, second);
    b.Train(ids::kThirdKamikaze, {"76"}, third[3], 60.0f, 1);
    b.Train(ids::kFourthKamikaze, {"88"}, third[1], 60.0f, 1);

    using Target = CSceneBuilder::ScriptTarget;
    b.ExpectScriptIds({
        {ids::kWagonTrain, Target::kTrainToSave, "wagon train"},
        {ids::kGate, Target::kPiece, "gate"},
        {ids::kObstacles, Target::kPiece, "obstacles"},
        {ids::kFirstKamikaze, Target::kServiceTrain, "first kamikaze"},
        {ids::kSecondKamikaze, Target::kServiceTrain, "second kamikaze"},
        {ids::kThirdKamikaze, Target::kServiceTrain, "third kamikaze"},
        {ids::kFourthKamikaze, Target::kServiceTrain, "fourth kamikaze"},
        {ids::kFirstWreck, Target::kPiece, "first wreck"},
        {ids::kSecondWreck, Target::kPiece, "second wreck"},
        {ids::kThirdWreck, Target::kPiece, "third wreck"},
        {ids::kMassiveObstacle, Target::kPiece, "massive obstacle"},
        {ids::kFirstPoint, Target::kPoint, "first point"},
        {ids::kSecondPoint, Target::kPoint, "second point"},
        {ids::kThirdPoint, Target::kPoint, "third point"},
        {ids::kFourthPoint, Target::kPoint, "fourth point"},
        {ids::kFifthPoint, Target::kPoint, "fifth point"},
        {ids::kSixthPoint, Target::kPoint, "sixth point"},
        {ids::kSeventhPoint, Target::kPoint, "seventh point"},
    });

    b.Village({-1200.0f, 1000.0f}, {-300.0f, 1100.0f}, 5, 17);
    b.House(30, 700.0f, -600.0f, 45.0f);
    b.Wood({1200.0f, 1000.0f}, 600.0f, 35);
    b.Wood({-1000.0f, -1000.0f}, 500.0f, 30);

    b.Sky(1);
    b.CameraOnTrainsAndGates(35.5f);
}
