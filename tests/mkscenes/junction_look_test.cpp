// Points and crossings as a player sees them: the sample scenes drawn from their
// stored cameras at 1024 x 768 with the game's own textures and read back. A switched
// point shows its new route in the next frame, and no ground shows through any
// junction's bed.

#include "mkscenes/junction_look_fixture.h"

#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"

namespace {

// Levels 2 and 7: the sample scenes list the editor's first, then the levels in order.
constexpr int kLevelTwo = 2, kLevelSeven = 7;
// A switch must change the pixels on the middle lines of the point's routes by at
// least this much on average (the sum of the red, green and blue differences, 0 to
// 765), over the stretch the routes share as well: a colour a player notices, not
// llvmpipe's rounding.
constexpr double kSwitchedMargin = 20.0;
// A pixel over a junction reads track when it differs from the bare ground there by at
// least this much (the same sum).
constexpr int kTrackMargin = 24;
const std::vector<float> kMiddleLine = {0.0f};
const std::vector<float> kAcrossSleepers = {-10.0f, -5.0f, 0.0f, 5.0f, 10.0f};

class JunctionLookTest : public CJunctionLookFixture {};

}  // namespace

// Every point of levels 2 and 7 in the opening view, switched once round all its routes:
// each switch changes what its routes show, and the last brings back the first frame.
TEST_F(JunctionLookTest, ASwitchedPointShowsItsNewRouteInTheNextFrame)
{
    for (int level : {kLevelTwo, kLevelSeven}) {
        CScene scene;
        ASSERT_NO_FATAL_FAILURE(Load(&scene, SampleScenes()[level]));
        int shown = 0;
        for (auto *node = FirstNode(scene.GetRailwayGraph()->GetTracks()); node; node = node->next) {
            CBaseTrack *piece = node->item;
            const std::vector<t_screen_sample> samples = piece->IsPoint() ? RouteSamples(&scene, piece, kMiddleLine)
                                                                          : std::vector<t_screen_sample>();
            if (samples.empty())
                continue;
            ++shown;
            const int first = piece->GetRoute();
            const std::vector<uint32_t> before = Draw(&scene);
            std::vector<uint32_t> previous = before;
            for (int i = 1; i <= piece->GetNumRoutes(); ++i) {
                piece->GetSection()->SetRoute((first + i) % piece->GetNumRoutes());
                const std::vector<uint32_t> now = Draw(&scene);
                if (i < piece->GetNumRoutes())
                    EXPECT_GT(MeanDifference(previous, now, samples), kSwitchedMargin)
                        << "level " << level << ", point " << piece->GetId() << " switched to route "
                        << piece->GetRoute();
                else
                    EXPECT_LE(MeanDifference(before, now, samples), 1.0)
                        << "level " << level << ", point " << piece->GetId() << " switched back";
                previous = now;
            }
        }
        EXPECT_GT(shown, 0) << "level " << level << " shows no point";
    }
}

// Every point and crossing in a sample scene's opening view lies on its bed: along each
// route, across its sleepers, the frame differs from the bare ground.
TEST_F(JunctionLookTest, NoGroundShowsThroughAJunction)
{
    for (const t_scene_census &census : SampleScenes()) {
        CScene scene;
        ASSERT_NO_FATAL_FAILURE(Load(&scene, census));
        const std::vector<uint32_t> frame = Draw(&scene);
        const std::vector<uint32_t> ground = DrawWithoutTrack(&scene);
        for (auto *node = FirstNode(scene.GetRailwayGraph()->GetTracks()); node; node = node->next) {
            CBaseTrack *piece = node->item;
            if (piece->GetNumRoutes() < 2)
                continue;
            int bare = 0;
            const std::vector<t_screen_sample> samples = RouteSamples(&scene, piece, kAcrossSleepers);
            for (const t_screen_sample &s : samples)
                bare += Difference(frame[s.y * CGameFrame::kWidth + s.x], ground[s.y * CGameFrame::kWidth + s.x]) < kTrackMargin;
            EXPECT_EQ(bare, 0) << census.folder << ", junction " << piece->GetId() << ": " << bare << " of "
                               << samples.size() << " pixels show the ground";
        }
    }
}
