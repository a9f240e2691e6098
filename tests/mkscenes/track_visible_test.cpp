// The ground never covers the railway where the full-detail ground leaves it in sight:
// in every sample scene, from its start camera, from low over its track and from high
// above it, at the detail levels of both terrain thresholds, every piece whose middle
// is in the view is drawn there, not the terrain's coarser mesh over it.

#include "mkscenes/game_frame.h"
#include "mkscenes/sample_scenes.h"
#include "mkscenes/track_view_application.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"

#include <cmath>
#include <sstream>
#include <vector>

namespace {

// The terrain draws coarser far meshes at detail levels up to 2 than from 3 on.
constexpr int kDetailLevels[] = {2, 4};
// A piece counts as hidden when something lies this much nearer the eye than its
// middle; the ray test stops as far short of the middle.
constexpr float kSlack = 2.0f;
// The cameras beside the scene's own: behind a piece in the middle of the railway,
// low over it and looking along it, and high over the railway's middle.
constexpr float kLowBack = 250.0f, kLowUp = 50.0f, kLowAhead = 500.0f;
constexpr float kHighBack = 1500.0f, kHighUp = 2500.0f;

struct t_view {
    const char *name;
    float eye[3];
    float target[3];
};

struct t_piece {
    int32_t id;
    float middle[3];
};

class TrackVisibleTest : public ::testing::TestWithParam<t_scene_census> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(m_frame.Open()); }
    void TearDown() override { m_frame.Close(); }

    // The eye-space depth of every pixel after one frame of the scene from the camera,
    // with or without the terrain.
    std::vector<float> DrawDepths(CScene *scene, CCamera *camera, int noTerrain)
    {
        m_frame.Draw(scene, camera, noTerrain);
        CRendDeviceDX8 *device = m_frame.Device();
        std::vector<float> depths;
        void *bits = nullptr;
        int pitch = 0;
        if (device->LockBuffer(BUFFERBITS_DEPTH, &bits, &pitch) != 1)
            return depths;
        depths.resize(static_cast<size_t>(CGameFrame::kWidth) * CGameFrame::kHeight);
        for (int y = 0; y < CGameFrame::kHeight; ++y) {
            const uint32_t *row = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(bits) + y * pitch);
            for (int x = 0; x < CGameFrame::kWidth; ++x)
                depths[y * CGameFrame::kWidth + x] = EyeDepth(static_cast<float>(row[x] >> 8) / 16777215.0f);
        }
        device->UnlockBuffer(BUFFERBITS_DEPTH);
        return depths;
    }

    // The eye-space depth of a depth-buffer value: 0 at the near plane, 1 at the far one.
    static float EyeDepth(float depth)
    {
        constexpr float kNear = CGameFrame::kNearPlane, kFar = CGameFrame::kFarPlane;
        return kNear * kFar / (kFar - depth * (kFar - kNear));
    }

    // The pieces of the view that the full-detail ground leaves in sight but the drawn
    // ground covers, one line each.
    std::string HiddenPieces(CScene *scene, const t_view &view, const std::vector<t_piece> &pieces, int *seen)
    {
        CCamera camera;
        camera.LookAt(view.eye, view.target, 0.0f);
        const std::vector<float> drawn = DrawDepths(scene, &camera, 0);
        const std::vector<float> railway = DrawDepths(scene, &camera, 1);
        if (drawn.empty() || railway.empty())
            return "the depth buffer cannot be read\n";
        m_frame.SetView(&camera);
        std::ostringstream hidden;
        for (const t_piece &piece : pieces) {
            float out[4];
            if (!m_frame.Project(piece.middle, CGameFrame::kFarPlane, out) ||
                CGameFrame::GroundHides(scene, view.eye, piece.middle, kSlack))
                continue;
            const float depth = out[3];
            ++*seen;
            const size_t pixel = static_cast<size_t>(out[1]) * CGameFrame::kWidth + static_cast<size_t>(out[0]);
            // What the railway itself puts in front (a bridge body, a crossing strip)
            // may cover its middle; the ground may not.
            const float front = std::min(depth, railway[pixel]);
            if (drawn[pixel] < front - kSlack)
                hidden << "  piece " << piece.id << " at (" << piece.middle[0] << ", " << piece.middle[1] << ", "
                       << piece.middle[2] << "): ground at depth " << drawn[pixel] << ", track at " << depth << "\n";
        }
        return hidden.str();
    }

    CGameFrame m_frame;
};

// The middle of each piece along its current route, where the player sees it run.
std::vector<t_piece> PieceMiddles(CScene *scene)
{
    std::vector<t_piece> pieces;
    for (auto *node = FirstNode(scene->GetRailwayGraph()->GetTracks()); node; node = node->next) {
        CBaseTrack *piece = node->item;
        double point[3];
        piece->GetPointAt(piece->GetRouteLength(piece->GetRoute()) / 2, point);
        pieces.push_back({piece->GetId(),
                          {static_cast<float>(point[0]), static_cast<float>(point[1]), static_cast<float>(point[2])}});
    }
    return pieces;
}

// Low behind the piece and looking along it: a view of the piece itself when the
// ground leaves the way from the eye to it open.
bool LowOver(CScene *scene, CBaseTrack *piece, t_view *view)
{
    double from[3], to[3];
    piece->GetPointAt(0.0, from);
    piece->GetPointAt(piece->GetRouteLength(piece->GetRoute()), to);
    const double along = std::hypot(to[0] - from[0], to[2] - from[2]);
    const float dx = static_cast<float>((to[0] - from[0]) / along), dz = static_cast<float>((to[2] - from[2]) / along);
    const float start[3] = {static_cast<float>(from[0]), static_cast<float>(from[1]), static_cast<float>(from[2])};
    view->name = "low over the track";
    view->eye[0] = start[0] - dx * kLowBack;
    view->eye[1] = start[1] + kLowUp;
    view->eye[2] = start[2] - dz * kLowBack;
    view->target[0] = start[0] + dx * kLowAhead;
    view->target[1] = start[1];
    view->target[2] = start[2] + dz * kLowAhead;
    return !scene->GetTerrain()->HitTest(view->eye, start, 0);
}

// The scene's start camera, low over the railway from its middle piece on (the first
// one in the open), and high over the railway's middle looking down at it.
std::vector<t_view> Views(CScene *scene)
{
    std::vector<t_view> views(3);
    views[0].name = "the start camera";
    float direction[3];
    scene->GetCamera(views[0].eye, direction);
    for (int k = 0; k < 3; ++k)
        views[0].target[k] = views[0].eye[k] + 1000.0f * direction[k];

    CRailwayGraph *graph = scene->GetRailwayGraph();
    int index = graph->GetTracks()->num() / 2;
    auto *node = FirstNode(graph->GetTracks());
    while (index-- > 0)
        node = node->next;
    while (node && !LowOver(scene, node->item, &views[1]))
        node = node->next;

    float centre[3] = {};
    const std::vector<t_piece> pieces = PieceMiddles(scene);
    for (const t_piece &p : pieces)
        for (int k = 0; k < 3; ++k)
            centre[k] += p.middle[k] / static_cast<float>(pieces.size());
    views[2].name = "high over the railway";
    views[2].eye[0] = centre[0];
    views[2].eye[1] = centre[1] + kHighUp;
    views[2].eye[2] = centre[2] - kHighBack;
    for (int k = 0; k < 3; ++k)
        views[2].target[k] = centre[k];
    return views;
}

}  // namespace

// One load per scene and detail level; each view is drawn twice, with and without the
// ground, so that only what the ground covers counts.
TEST_P(TrackVisibleTest, TheGroundNeverCoversTrackTheFullDetailGroundLeavesInSight)
{
    CTrackViewApplication application;
    for (int level : kDetailLevels) {
        application.detailLevel = level;
        CScene scene;
        ASSERT_EQ(scene.Load(SceneFile(GetParam(), "scene_scene.dat").c_str()), 1);
        const std::vector<t_piece> pieces = PieceMiddles(&scene);
        for (const t_view &view : Views(&scene)) {
            int seen = 0;
            const std::string hidden = HiddenPieces(&scene, view, pieces, &seen);
            EXPECT_EQ(hidden, "") << "detail level " << level << ", " << view.name << " (" << seen
                                  << " pieces in sight), hidden:\n"
                                  << hidden;
            EXPECT_GT(seen, 0) << "detail level " << level << ", " << view.name << " sees no piece";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, TrackVisibleTest, ::testing::ValuesIn(SampleScenes()), SceneTestName);
