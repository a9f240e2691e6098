// Level 5 (L39): one train to save and four service trains. Three barred pieces stand
// on the train's way; service trains sent into them with "Go !" clear them, the first
// two through points set against them, the third straight ahead. The fourth, sent
// through a point onto a dead end, is lost on the stones there.

#include "scene_builder.h"
#include "scene_recipes.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"

namespace {

// The ids the tutorial script names.
constexpr int32_t kTrainToSave = 1;
constexpr int32_t kFirstKamikaze = 2;
constexpr int32_t kSecondKamikaze = 3;
constexpr int32_t kThirdKamikaze = 4;
constexpr int32_t kLost = 5;

// The pieces the tutorial script names.
constexpr int32_t kFirstPoint = 1;
constexpr int32_t kFirstObstacle = 14;
constexpr int32_t kSecondPoint = 17;
constexpr int32_t kSecondObstacle = 20;
constexpr int32_t kThirdObstacle = 26;
constexpr int32_t kDeadEndPoint = 31;
constexpr int32_t kGatePiece = 37;

}  // namespace

void BuildLevel05(CSceneBuilder &b)
{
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
    // The fourth point's branch leads onto a dead end.
    CBaseTrack *deadEndPoint = track.Lay("6170", line);
    track.Repeat(line, "6101", 4);
    std::vector<CBaseTrack *> beyond = track.Repeat(line, "6101", 4);
    b.ExpectId(firstPoint, kFirstPoint, "first point");
    b.ExpectId(firstObstacle, kFirstObstacle, "first barred piece");
    b.ExpectId(secondPoint, kSecondPoint, "second point");
    b.ExpectId(secondObstacle, kSecondObstacle, "second barred piece");
    b.ExpectId(thirdObstacle, kThirdObstacle, "third barred piece");
    b.ExpectId(deadEndPoint, kDeadEndPoint, "dead end's point");
    b.ExpectId(beyond[1], kGatePiece, "gate");
    b.Gate(beyond[1]);
    t_lay_point deadEnd = CTrackLayer::Leaving(deadEndPoint, 2);
    track.Lay("6120_right", deadEnd);
    track.Repeat(deadEnd, "6101", 2);

    t_lay_point secondSpur = CTrackLayer::Leaving(secondPoint, 2);
    track.Lay("6120_left", secondSpur);
    std::vector<CBaseTrack *> second = track.Repeat(secondSpur, "6101", 3);

    b.Obstacle(firstObstacle);
    b.Obstacle(secondObstacle);
    b.Obstacle(thirdObstacle);

    b.TrainOnSiding(kTrainToSave, {"79", "12", "34"}, toSave);
    b.TrainOnSiding(kFirstKamikaze, {"80"}, first);
    b.TrainOnSiding(kSecondKamikaze, {"71"}, second);
    b.Train(kThirdKamikaze, {"76"}, third[3], 60.0f, 1);
    b.Train(kLost, {"88"}, third[1], 60.0f, 1);

    b.Village({-1200.0f, 1000.0f}, {-300.0f, 1100.0f}, 5, 17);
    b.House(30, 700.0f, -600.0f, 45.0f);
    b.Wood({1200.0f, 1000.0f}, 600.0f, 35);
    b.Wood({-1000.0f, -1000.0f}, 500.0f, 30);

    b.Sky(1);
    const float eye[3] = {-2300.0f, 700.0f, -700.0f};
    const float target[3] = {-900.0f, 0.0f, 300.0f};
    b.Camera(eye, target);
}
