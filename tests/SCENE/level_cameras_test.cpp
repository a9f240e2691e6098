// Every sample level opens on what it is about: from its stored camera, in the game's
// 1024 x 768 view, its trains and destination gates all show, and fill a good part of
// the view or are seen from near by, not from across a field.

#include "SCENE/scene_render_fixture.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kViewWidth = 1024;
constexpr int kViewHeight = 768;
// A destination gate is a plain piece under marker type 0 (a bridge's 0 is its lifetime).
constexpr int32_t kGateMarkerType = 0;
constexpr float kNearEnough = 900.0f;

std::array<float, 3> MiddleOfPiece(CBaseTrack *piece)
{
    double point[3];
    piece->GetPointAt(piece->GetRouteLength(piece->GetRoute()) / 2, point);
    return {static_cast<float>(point[0]), static_cast<float>(point[1]), static_cast<float>(point[2])};
}

// The middles of every train's first and last pieces and of every gate.
std::vector<std::array<float, 3>> TrainsAndGates(CRailwayGraph *graph)
{
    std::vector<std::array<float, 3>> points;
    for (auto *node = FirstNode(graph->GetTrains()); node; node = node->next) {
        CBaseTrack *piece = nullptr;
        float distance = 0.0f;
        int direction = 0;
        node->item->GetFrontPosition(&piece, &distance, &direction);
        if (piece)
            points.push_back(MiddleOfPiece(piece));
        node->item->GetRearPosition(&piece, &distance, &direction);
        if (piece)
            points.push_back(MiddleOfPiece(piece));
    }
    for (auto *node = FirstNode(graph->GetTracks()); node; node = node->next)
        if (!node->item->IsBridge() && node->item->GetMarkerType() == kGateMarkerType)
            points.push_back(MiddleOfPiece(node->item));
    return points;
}

}  // namespace

TEST(LevelCameras, EachLevelOpensOnItsTrainsAndGates)
{
    CurrentDirectory here(SCENE_PROGRAM_FOLDER);
    CRenderApplication application;
    auto device = std::make_unique<CRenderRecorder>();
    ASSERT_EQ(device->Init(kViewWidth, kViewHeight, 2, 0x88E, nullptr), 1);
    g_RendDevice = device.get();

    std::vector<std::string> levels;
    for (const auto &entry : std::filesystem::directory_iterator("DATA/SCENES/DEMO"))
        levels.push_back(entry.path().filename().string());
    std::sort(levels.begin(), levels.end());
    ASSERT_EQ(levels.size(), 12u);
    for (const std::string &level : levels) {
        SCOPED_TRACE(level);
        auto scene = std::make_unique<CScene>();
        ASSERT_EQ(scene->Load(("DATA\\SCENES\\DEMO\\" + level + "\\scene_scene.dat").c_str()), 1);
        const std::vector<std::array<float, 3>> points = TrainsAndGates(scene->GetRailwayGraph());
        ASSERT_GE(points.size(), 3u) << "a train and a gate at least";

        float eye[3], direction[3], target[3];
        scene->GetCamera(eye, direction);
        for (int k = 0; k < 3; ++k)
            target[k] = eye[k] + 1000.0f * direction[k];
        CCamera camera;
        camera.LookAt(eye, target, 0.0f);
        float view[16];
        camera.GetViewMatrix(view);
        device->SetTransform(TRANSFORM_VIEW, view);
        device->SetPerspective(90.0f, 75.0f, 60.0f, 17000.0f);

        float left = kViewWidth, right = 0, top = kViewHeight, bottom = 0, nearest = 1e9f;
        for (const auto &point : points) {
            const float ahead = (point[0] - eye[0]) * direction[0] + (point[1] - eye[1]) * direction[1] +
                                (point[2] - eye[2]) * direction[2];
            float out[4];
            ASSERT_EQ(device->ProjectPoints(point.data(), sizeof(float) * 3, out, sizeof out, 1), 1);
            EXPECT_TRUE(ahead > 0 && out[0] >= 0 && out[0] < kViewWidth && out[1] >= 0 && out[1] < kViewHeight)
                << "out of view: " << point[0] << " " << point[2] << " at " << out[0] << ", " << out[1];
            nearest = std::min(nearest, std::hypot(point[0] - eye[0], point[1] - eye[1], point[2] - eye[2]));
            left = std::min(left, out[0]);
            right = std::max(right, out[0]);
            top = std::min(top, out[1]);
            bottom = std::max(bottom, out[1]);
        }
        // They fill half the view across or down, or, where they stand close together,
        // the camera is near enough to show the vehicles large.
        EXPECT_TRUE(right - left >= kViewWidth / 2 || bottom - top >= kViewHeight / 2 || nearest <= kNearEnough)
            << "the trains and gates span " << right - left << " x " << bottom - top << " pixels, the nearest "
            << nearest << " away";
        scene.reset();
    }
    g_RendDevice = nullptr;
}
