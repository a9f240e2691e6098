// The editor's sample scene drawn on the offscreen context at 1024 x 768 from its start
// camera: every piece of its railway shows, none hidden under the ground.

#include "SCENE/scene_render_fixture.h"

#include "OS/app_services.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"

#include <algorithm>
#include <array>

namespace {

// The view in pixels; every projected middle must fall inside it.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

}  // namespace

TEST(EditorScenePixels, EveryPieceOfTheRailwayShowsFromTheStartCamera)
{
    CurrentDirectory here(SCENE_PROGRAM_FOLDER);
    // Without application textures the track is drawn white, and stands out from the
    // green ground wherever it is not hidden.
    CRenderApplication application;
    auto device = std::make_unique<CRenderRecorder>();
    // Init answers 1 on success; scene code draws through the global g_RendDevice, which is
    // cleared again at the end.
    ASSERT_EQ(device->Init(kWidth, kHeight, 4, 0x88E, nullptr), 1);
    g_RendDevice = device.get();
    // Nothing in front of the track but the ground.
    for (int which : {IAppServices::kSwitchFlocks, IAppServices::kSwitchModels, IAppServices::kSwitchTrains})
        application.SetRenderSwitch(which, 0);
    auto scene = std::make_unique<CScene>();
    ASSERT_EQ(scene->Load("DATA\\SCENES\\USER\\EDITOR\\scene_scene.dat"), 1);

    float eye[3], direction[3], target[3];
    scene->GetCamera(eye, direction);
    for (int k = 0; k < 3; ++k)
        target[k] = eye[k] + 1000.0f * direction[k];
    CCamera camera;
    camera.LookAt(eye, target, 0.0f);
    // The clear colour 255, 0, 255 has a zero channel, so a background pixel fails the
    // minimum-channel check below.
    device->Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, 255, 0, 255);
    float view[16];
    camera.GetViewMatrix(view);
    device->SetTransform(TRANSFORM_VIEW, view);
    device->SetPerspective(90.0f, 75.0f, 60.0f, 17000.0f);
    device->BeginScene();
    // The scene is drawn through the same camera and perspective that the projection uses below.
    scene->Render(device.get(), 17000.0f, 4.0f, &camera, 1.0f, 1.0f / 60.0f, 0);
    device->EndScene();
    ASSERT_EQ(device->Present(), 1);

    std::vector<std::array<float, 3>> middles;
    for (auto *node = FirstNode(scene->GetRailwayGraph()->GetTracks()); node; node = node->next) {
        CBaseTrack *piece = node->item;
        double point[3];
        // Half the route length gives the middle of each piece, away from its joints.
        piece->GetPointAt(piece->GetRouteLength(piece->GetRoute()) / 2, point);
        middles.push_back({static_cast<float>(point[0]), static_cast<float>(point[1]), static_cast<float>(point[2])});
    }
    ASSERT_EQ(middles.size(), 24u) << "the oval's 20 pieces and the siding's 4";
    // The view and perspective are set again after drawing, so ProjectPoints maps the points with
    // the transform of the drawn frame.
    device->SetTransform(TRANSFORM_VIEW, view);
    device->SetPerspective(90.0f, 75.0f, 60.0f, 17000.0f);
    void *bits = nullptr;
    int pitch = 0;
    ASSERT_EQ(device->LockBuffer(BUFFERBITS_COLOR, &bits, &pitch), 1);
    for (const auto &middle : middles) {
        float out[4];
        ASSERT_EQ(device->ProjectPoints(middle.data(), sizeof(float) * 3, out, sizeof out, 1), 1);
        // Truncating the projected coordinates picks the pixel that the middle falls in.
        const int x = static_cast<int>(out[0]), y = static_cast<int>(out[1]);
        ASSERT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << middle[0] << " " << middle[2];
        // 4 bytes a pixel, with rows pitch bytes apart.
        const uint8_t *pixel = static_cast<const uint8_t *>(bits) + y * pitch + x * 4;
        // All three channels above 200 means near white: the track shows there, not the ground
        // over it.
        EXPECT_GT(std::min({pixel[0], pixel[1], pixel[2]}), 200)
            << "piece at " << middle[0] << " " << middle[2] << ": " << int(pixel[2]) << " " << int(pixel[1]) << " "
            << int(pixel[0]);
    }
    device->UnlockBuffer(BUFFERBITS_COLOR);
    // The scene is freed while g_RendDevice still points at the device.
    scene.reset();
    g_RendDevice = nullptr;
}
