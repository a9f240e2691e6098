// Level 7 (L01): two trains to save, one gate, a crossing and three points. Train A's
// line crosses B's line at the crossing and both lines meet again at the merging point
// before the gate. A waits behind a point set for an empty spur; the gate lies behind a
// point set for a dead end. Started in the wrong order, or with a point wrong, the
// trains meet head-on or bounce back onto a barred end. Four switch changes.

#include "build_fail.h"
#include "scene_builder.h"
#include "scene_recipes.h"

#include "COMMON/angles.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/catalog_track.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"

#include <cmath>

void BuildLevel07(CSceneBuilder &b)
{
    constexpr int kSwitchChanges = 4;
    // Where the crossing's end 0 lies, and the headings of its straight route and of the
    // merging point (which looks back along A's line).
    constexpr float kCrossingX = -640.0f;
    constexpr float kCrossingHeading = 31.0f;
    constexpr float kMergeHeading = 181.0f;

    CLandscape &land = b.Land();
    land.AddRolling(60.0f, 1500.0f);
    land.AddRolling(18.0f, 420.0f);
    land.AddHill({-2600.0f, -2300.0f}, 1300.0f, 420.0f);
    land.AddHill({2500.0f, 2500.0f}, 1400.0f, 380.0f);

    CTrackLayer &track = b.Track();
    CRailwayGraph *graph = b.Railway();
    // The crossing: its straight route carries B's line at 30 degrees to A's line,
    // which its second route carries along heading 1.
    t_lay_point at = CTrackLayer::Start(kCrossingX, 0.0f, kCrossingHeading, kLowTrack);
    CBaseTrack *crossing = track.Lay("6165", at);

    // B's line north-east from the crossing, turning to come down onto the merging
    // point's branch; the merging point stands on A's line where B's line meets its
    // branch: toe + turned branch end = B's line ahead, toe = A's line ahead.
    t_lay_point lineB = CTrackLayer::Leaving(crossing, 2);
    track.Repeat(lineB, "6101", 4);
    track.Repeat(lineB, "6120_right", 2);
    t_lay_point lineA = CTrackLayer::Leaving(crossing, 1);
    const t_catalog_end &branch = graph->FindCatalogTrack("6171")->GetLayout().ends[2];
    const float turn = kMergeHeading * kRadiansPerDegree;
    const float lx = static_cast<float>(branch.position[0]), lz = static_cast<float>(branch.position[2]);
    const float offset[2] = {lx * std::cos(turn) - lz * std::sin(turn), lx * std::sin(turn) + lz * std::cos(turn)};
    const float *a = lineA.direction, *d = lineB.direction;
    const float w[2] = {lineB.position[0] - lineA.position[0] - offset[0],
                        lineB.position[2] - lineA.position[2] - offset[1]};
    const float det = -a[0] * d[2] + a[2] * d[0];
    const float u = (-w[0] * d[2] + w[1] * d[0]) / det;
    const float toeAt[2] = {lineA.position[0] + u * a[0], lineA.position[2] + u * a[2]};
    const float branchEnd[3] = {toeAt[0] + offset[0], kLowTrack, toeAt[1] + offset[1]};
    track.LayUpTo(lineB, branchEnd);
    t_lay_point toe = CTrackLayer::Start(toeAt[0], toeAt[1], kMergeHeading, kLowTrack);
    CBaseTrack *merge = track.Lay("6171", toe);
    if (!merge->GetLinkedTrack(2))
        Fail("level 7: B's line does not meet the merging point");
    track.LayUpTo(lineA, merge->GetEnd(1)->position);

    // West of the crossing: A's point, set for the empty spur; south-west, B's siding.
    t_lay_point west = CTrackLayer::Leaving(crossing, 3);
    track.Repeat(west, "6101", 2);
    CBaseTrack *pointA = track.Lay("6171", west);
    track.Repeat(west, "6101", 3);
    t_lay_point sidingA = CTrackLayer::Leaving(pointA, 2);
    track.Lay("6120_left", sidingA);
    std::vector<CBaseTrack *> trainA = track.Repeat(sidingA, "6101", 6);
    t_lay_point sidingB = CTrackLayer::Leaving(crossing, 0);
    std::vector<CBaseTrack *> trainB = track.Repeat(sidingB, "6101", 6);

    // East of the merging point: the gate's point, set for a dead end.
    t_lay_point east = CTrackLayer::Leaving(merge, 0);
    track.Repeat(east, "6101", 2);
    CBaseTrack *gatePoint = track.Lay("6170", east);
    track.Repeat(east, "6101", 3);
    t_lay_point toGate = CTrackLayer::Leaving(gatePoint, 2);
    track.Lay("6120_right", toGate);
    track.Repeat(toGate, "6101", 2);
    std::vector<CBaseTrack *> beyond = track.Repeat(toGate, "6101", 4);
    b.Gate(beyond[1]);

    b.TrainOnSiding(kTrainA, {"73", "12", "7"}, trainA);
    b.TrainOnSiding(kTrainB, {"78", "34", "3_2"}, trainB);
    b.Items().points = kSwitchChanges;
    b.Items().pointsSet = 1;

    b.Village({600.0f, -700.0f}, {1600.0f, -800.0f}, 5, 6);
    b.House(28, -1600.0f, 600.0f, 300.0f);
    b.Wood({-1800.0f, -900.0f}, 600.0f, 40);
    b.Wood({900.0f, 1300.0f}, 700.0f, 40);

    b.Sky(3);
    b.CameraOnTrainsAndGates(49.1f);
}
