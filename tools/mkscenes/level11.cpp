// Level 11 (L33): three trains to save on low track by the sea, and the gate on the
// upper level, reached only through one teleport pair that the one activator opens.
// The water rises 150 over the 200 seconds and reaches the low track (at 10) after
// about 147 seconds. Five switch changes.

#include "scene_builder.h"
#include "scene_recipes.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"

void BuildLevel11(CSceneBuilder &b)
{
    constexpr int32_t kActivator = 4;
    constexpr int kPair = 2;
    constexpr int kActivators = 1;
    constexpr int kSwitchChanges = 5;
    constexpr int kSeconds = 200;
    constexpr int kWaterRise = 150;
    // The upper level's ground, under its track at 305.
    constexpr float kPlateau = 300.0f;

    CLandscape &land = b.Land();
    land.SetBase(20.0f);
    land.AddRolling(30.0f, 1400.0f);
    land.AddRolling(10.0f, 380.0f);
    land.AddSea({-5200.0f, 1400.0f}, {5200.0f, 1400.0f}, 500.0f, -260.0f);
    land.AddPlateau({-1800.0f, -2500.0f}, {1800.0f, -1500.0f}, kPlateau, 700.0f);

    CTrackLayer &track = b.Track();
    // The low line along the shore: A's siding, the points of B's and C's sidings and of
    // the activator's spur, and the teleport at its east end.
    t_lay_point low = CTrackLayer::Start(-3200.0f, 600.0f, 1.0f, kLowTrack);
    std::vector<CBaseTrack *> sidingA = track.Repeat(low, "6101", 6);
    CBaseTrack *pointB = track.LayTrailing("6171", low);
    track.Repeat(low, "6101", 4);
    CBaseTrack *pointC = track.LayTrailing("6170", low);
    track.Repeat(low, "6101", 4);
    CBaseTrack *pointActivator = track.LayTrailing("6171", low);
    track.Repeat(low, "6101", 6);
    CBaseTrack *lowTeleport = track.Lay("6101", low);
    t_lay_point sidingB = CTrackLayer::Leaving(pointB, 2);
    track.Lay("6120_left", sidingB);
    std::vector<CBaseTrack *> trainB = track.Repeat(sidingB, "6101", 6);
    t_lay_point sidingC = CTrackLayer::Leaving(pointC, 2);
    track.Lay("6120_right", sidingC);
    std::vector<CBaseTrack *> trainC = track.Repeat(sidingC, "6101", 6);
    t_lay_point spur = CTrackLayer::Leaving(pointActivator, 2);
    track.Lay("6120_left", spur);
    std::vector<CBaseTrack *> activator = track.Repeat(spur, "6101", 3);

    // The upper line across the plateau, from the partner teleport to the gate.
    t_lay_point high = CTrackLayer::Start(-1200.0f, -2000.0f, 1.0f, kHighTrack);
    CBaseTrack *highTeleport = track.Lay("6101", high);
    track.Repeat(high, "6101", 8);
    std::vector<CBaseTrack *> beyond = track.Repeat(high, "6101", 4);
    b.Gate(beyond[1]);

    b.Teleport(lowTeleport, kPair);
    b.Teleport(highTeleport, kPair);
    b.Train(kTrainA, {"78", "12", "7"}, sidingA[5], 60.0f, 1);
    b.TrainOnSiding(kTrainB, {"84", "34", "62"}, trainB);
    b.TrainOnSiding(kTrainC, {"59", "3_2", "12"}, trainC);
    b.TrainOnSiding(kActivator, {"80"}, activator);
    t_level_items &items = b.Items();
    items.activator = kActivators;
    items.points = kSwitchChanges;
    items.pointsSet = 1;
    items.time = kSeconds;
    items.timeSet = 1;
    items.water = kWaterRise;
    items.waterSet = 1;

    b.Village({-600.0f, -2300.0f}, {600.0f, -2300.0f}, 4, 20);
    b.Village({-2800.0f, -200.0f}, {-1800.0f, -300.0f}, 4, 3);
    b.Wood({1800.0f, -600.0f}, 700.0f, 40);
    b.Wood({-2600.0f, -1800.0f}, 600.0f, 35);

    b.Sky(5);
    b.CameraOnTrainsAndGates(-54.5f);
}
