// The editor's scene: a gentle valley with a river, a small oval with one point and a
// siding, one train of a locomotive and two wagons, and houses and trees the object
// editor can move. No limits.

#include "scene_builder.h"
#include "scene_recipes.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"

namespace {

// The height of the track bed under a piece at the low track level.
constexpr float kOvalGround = 5.0f;

}  // namespace

void BuildEditorScene(CSceneBuilder &b)
{
    CLandscape &land = b.Land();
    land.AddRolling(45.0f, 1400.0f);
    land.AddRolling(15.0f, 400.0f);
    land.AddHill({-2600.0f, -2400.0f}, 1500.0f, 380.0f);
    land.AddHill({2900.0f, 2600.0f}, 1300.0f, 300.0f);
    // The oval lies on a level plateau in the rolling land.
    land.AddPlateau({-700.0f, -500.0f}, {400.0f, 360.0f}, kOvalGround, 400.0f);
    land.AddRiver({{-5200.0f, 1500.0f}, {-1500.0f, 1100.0f}, {1500.0f, 1300.0f}, {5200.0f, 800.0f}}, 260.0f,
                  220.0f, -190.0f);

    // The oval: a straight with the point, a half circle to the left, the other
    // straight, and the half circle back to where it began.
    CTrackLayer &track = b.Track();
    t_lay_point at = CTrackLayer::Start(-300.0f, -300.0f, 4.0f, kLowTrack);
    track.Lay("6101", at);
    CBaseTrack *point = track.Lay("6171", at);
    track.Repeat(at, "6101", 2);
    track.Repeat(at, "6120_left", 6);
    std::vector<CBaseTrack *> farSide = track.Repeat(at, "6101", 4);
    track.Repeat(at, "6120_left", 6);
    // The siding leaves the point to the right and runs beside the oval.
    t_lay_point siding = CTrackLayer::Leaving(point, 2);
    track.Lay("6120_left", siding);
    track.Repeat(siding, "6101", 3);

    b.Train(1, {"53_1", "12", "13"}, farSide[2], 60.0f, 1);

    b.Village({-900.0f, -900.0f}, {-200.0f, -1000.0f}, 4, 0);
    b.House(7, 700.0f, 300.0f, 20.0f);
    b.Tree(1, 300.0f, 500.0f);
    b.Tree(3, -600.0f, 400.0f);
    b.Wood({-1800.0f, -300.0f}, 500.0f, 30);
    b.Wood({1500.0f, -900.0f}, 400.0f, 20);
    b.Wood({0.0f, 1900.0f}, 700.0f, 25);

    b.Sky(4);
    const float eye[3] = {0.0f, 700.0f, -1300.0f};
    const float target[3] = {0.0f, 0.0f, 0.0f};
    b.Camera(eye, target);
}
