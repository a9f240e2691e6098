#pragma once

// The drawing fixture of the tests that look at points and crossings as a player sees
// them: a sample scene drawn from its stored camera, or from one of the test's, at
// 1024 x 768 with the game's own textures, read back; and where the railway's points
// show on the screen.

#include "mkscenes/game_frame.h"
#include "mkscenes/sample_scenes.h"
#include "mkscenes/track_view_application.h"

#include "MAIN/app_textures.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

// The opening views' near field, where a junction is drawn many pixels wide; farther
// out, at the horizon, its strip may cover no pixel at all.
constexpr float kNearField = 2500.0f;
// A point of a route is in sight when the ground leaves the way to it open up to this
// short of it.
constexpr float kGroundSlack = 2.0f;
// Samples along a route (its ends left out, where the neighbours lie), on its middle
// line or across it within the sleepers (13.05 each side of the middle).
constexpr int kAlongSamples = 12;

// The drawing tests' application with the game's textures.
class CJunctionLookApplication : public CTrackViewApplication {
public:
    t_bitmap *GetAppTexture(int index) override { return textures.GetAppTexture(index); }
    t_bitmap *GetCausticTexture(int index) override { return textures.GetCausticTexture(index); }
    CAppTextures textures;
};

struct t_screen_sample {
    int x, y;
};

// The point of the route at the distance, moved level and square to the route by the
// offset.
inline void RouteSample(CBaseTrack *piece, int route, double distance, float offset, float out[3])
{
    double point[3], ahead[3];
    const double step = 1.0;
    piece->GetRoutePoint(route, distance, point);
    piece->GetRoutePoint(route, distance + step, ahead);
    const double dx = ahead[0] - point[0], dz = ahead[2] - point[2];
    const double length = std::hypot(dx, dz);
    out[0] = static_cast<float>(point[0] - offset * dz / length);
    out[1] = static_cast<float>(point[1]);
    out[2] = static_cast<float>(point[2] + offset * dx / length);
}

class CJunctionLookFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(m_frame.Open());
        m_application = std::make_unique<CJunctionLookApplication>();
        m_application->textures.LoadAppTextures(m_frame.Device(), 0, *m_application);
    }
    void TearDown() override
    {
        m_application->textures.ReleaseAppTextures(m_frame.Device());
        m_application.reset();
        m_frame.Close();
    }

    void Load(CScene *scene, const t_scene_census &census)
    {
        ASSERT_EQ(scene->Load(SceneFile(census, "scene_scene.dat").c_str()), 1) << census.folder;
        float eye[3], direction[3], target[3];
        scene->GetCamera(eye, direction);
        for (int k = 0; k < 3; ++k)
            target[k] = eye[k] + 1000.0f * direction[k];
        m_camera.LookAt(eye, target, 0.0f);
    }

    // One frame of the scene from its camera, as 0xRRGGBB a pixel, top row first.
    std::vector<uint32_t> Draw(CScene *scene)
    {
        m_frame.Draw(scene, &m_camera, 0);
        CRendDeviceDX8 *device = m_frame.Device();
        std::vector<uint32_t> pixels;
        void *bits = nullptr;
        int pitch = 0;
        if (device->LockBuffer(BUFFERBITS_COLOR, &bits, &pitch) != 1)
            return pixels;
        for (int y = 0; y < CGameFrame::kHeight; ++y) {
            const uint8_t *row = static_cast<const uint8_t *>(bits) + y * pitch;
            for (int x = 0; x < CGameFrame::kWidth; ++x)
                pixels.push_back(row[4 * x + 2] << 16 | row[4 * x + 1] << 8 | row[4 * x]);
        }
        device->UnlockBuffer(BUFFERBITS_COLOR);
        return pixels;
    }

    // The same frame with the ground alone where the railway's strips lie.
    std::vector<uint32_t> DrawWithoutTrack(CScene *scene)
    {
        scene->GetTrackRuns()->delete_all();
        std::vector<uint32_t> pixels = Draw(scene);
        scene->BuildTrackGeometry(0);
        return pixels;
    }

    // Where the world point shows, when it is on the screen in the near field and no
    // ground lies in front.
    bool Sample(CScene *scene, const float point[3], t_screen_sample *sample)
    {
        m_frame.SetView(&m_camera);
        float out[4], eye[3];
        m_camera.GetPosition(eye);
        if (!m_frame.Project(point, kNearField, out) || CGameFrame::GroundHides(scene, eye, point, kGroundSlack))
            return false;
        *sample = {static_cast<int>(out[0]), static_cast<int>(out[1])};
        return true;
    }

    // The samples of every route of the piece in sight, across it at the offsets.
    std::vector<t_screen_sample> RouteSamples(CScene *scene, CBaseTrack *piece, const std::vector<float> &offsets)
    {
        std::vector<t_screen_sample> samples;
        for (int route = 0; route < piece->GetNumRoutes(); ++route) {
            const double length = piece->GetRouteLength(route);
            for (int i = 1; i < kAlongSamples; ++i)
                for (float offset : offsets) {
                    float point[3];
                    RouteSample(piece, route, length * i / kAlongSamples, offset, point);
                    t_screen_sample sample;
                    if (Sample(scene, point, &sample))
                        samples.push_back(sample);
                }
        }
        return samples;
    }

    static int Difference(uint32_t a, uint32_t b)
    {
        int sum = 0;
        for (int shift : {0, 8, 16})
            sum += std::abs(static_cast<int>(a >> shift & 255) - static_cast<int>(b >> shift & 255));
        return sum;
    }
    static double MeanDifference(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b,
                                 const std::vector<t_screen_sample> &samples)
    {
        double sum = 0.0;
        for (const t_screen_sample &s : samples)
            sum += Difference(a[s.y * CGameFrame::kWidth + s.x], b[s.y * CGameFrame::kWidth + s.x]);
        return samples.empty() ? 0.0 : sum / static_cast<double>(samples.size());
    }

    CGameFrame m_frame;
    std::unique_ptr<CJunctionLookApplication> m_application;
    CCamera m_camera;
};
