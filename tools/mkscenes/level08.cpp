// Level 8 (L02): three trains to save one behind the other on a single line with one
// passing loop. A service train stands on the line between the loop and the gate,
// facing the trains: sent west with the loop's east point set for the loop, it runs
// into the loop and must be stopped there, since the loop's west point is set for the
// loop and would lead it on into the trains; then the points are set for the line and
// the trains pass. Six switch changes, two stoppers, five minutes.

#include "scene_builder.h"
#include "scene_recipes.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"

void BuildLevel08(CSceneBuilder &b)
{
    // A point's second route leads into its branch.
    constexpr int kLoopRoute = 1;
    constexpr int32_t kFirstTrain = 1;
    constexpr int32_t kSecondTrain = 2;
    constexpr int32_t kThirdTrain = 3;
    constexpr int32_t kServiceTrain = 4;
    constexpr int kSwitchChanges = 6;
    constexpr int kStoppers = 2;
    constexpr int kSeconds = 300;
    // Straights beside the loop's siding; the main line beside it is four longer.
    constexpr int kLoopStraights = 4;

    CLandscape &land = b.Land();
    land.AddRolling(50.0f, 1700.0f);
    land.AddRolling(15.0f, 450.0f);
    land.AddHill({-1500.0f, -2200.0f}, 1500.0f, 450.0f);
    land.AddHill({1800.0f, 2300.0f}, 1300.0f, 350.0f);
    land.AddRiver({{-5200.0f, 1400.0f}, {-500.0f, 1700.0f}, {5200.0f, 1300.0f}}, 300.0f, 200.0f, -190.0f);

    CTrackLayer &track = b.Track();
    t_lay_point line = CTrackLayer::Start(-3000.0f, 0.0f, 1.0f, kLowTrack);
    std::vector<CBaseTrack *> trains = track.Repeat(line, "6101", 18);
    CBaseTrack *west = track.Lay("6171", line);
    west->SetRoute(kLoopRoute);
    track.Repeat(line, "6101", kLoopStraights + 4);
    track.LayTrailing("6170", line);
    std::vector<CBaseTrack *> service = track.Repeat(line, "6101", 4);
    track.Repeat(line, "6138_left", 4);
    std::vector<CBaseTrack *> beyond = track.Repeat(line, "6101", 4);
    b.Gate(beyond[1]);
    t_lay_point loop = CTrackLayer::Leaving(west, 2);
    track.Lay("6120_left", loop);
    track.Repeat(loop, "6101", kLoopStraights);
    track.Lay("6120_left", loop);

    b.Train(kFirstTrain, {"84", "12", "7"}, trains[17], 60.0f, 1);
    b.Train(kSecondTrain, {"81", "34", "3_2"}, trains[11], 60.0f, 1);
    b.Train(kThirdTrain, {"59", "62", "12"}, trains[5], 60.0f, 1);
    b.Train(kServiceTrain, {"80"}, service[0], 20.0f, -1);
    b.Items().points = kSwitchChanges;
    b.Items().pointsSet = 1;
    b.Items().stop = kStoppers;
    b.Items().time = kSeconds;
    b.Items().timeSet = 1;

    b.Village({-2400.0f, 500.0f}, {-1200.0f, 600.0f}, 6, 8);
    b.House(11, 900.0f, -500.0f, 90.0f);
    b.Wood({-500.0f, -900.0f}, 700.0f, 45);
    b.Wood({1500.0f, 800.0f}, 500.0f, 30);

    b.Sky(4);
    b.CameraOnTrainsAndGates(40.9f);
}
