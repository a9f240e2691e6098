// The sky on screen: faces painted from one function of the direction, as the sample
// skies are, show that function wherever the view looks, across every edge and corner
// of the cube and wherever the eye stands.

#include "sky_fixture.h"

#include "COMMON/camera.h"
#include "SCENE/SKYBOX/skybox_faces.h"
#include "platform/d3d8/d3d8_device.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using SkyPixels = SkyTest<CRendDeviceDX8>;

constexpr int kFaceSide = 128;
// The faces load as 16-bit dithered textures, which is a few steps of 255 per channel.
constexpr int kTolerance = 16;

// 0x00RRGGBB of a direction: each channel follows one axis, so any face or corner
// placed wrongly shows a different colour.
uint32_t SkyColour(const float d[3])
{
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    uint32_t colour = 0;
    for (int k = 0; k < 3; ++k)
        colour = colour << 8 | uint32_t(std::lround(127.5f + 127.0f * d[k] / length));
    return colour;
}

void Cross(const float a[3], const float b[3], float out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

void Normalize(float v[3])
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int k = 0; k < 3; ++k)
        v[k] /= length;
}

bool Near(uint32_t actual, uint32_t expected)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > kTolerance)
            return false;
    return true;
}

class SkyPixelsTest : public SkyPixels {
protected:
    // Each face painted through the face table: texel (x, y) shows the direction
    // through its centre.
    void PaintSky()
    {
        std::string list;
        for (int face = 0; face < kSkyFaceCount; ++face) {
            const t_sky_face &sky = kSkyFaces[face];
            auto paint = [&sky](int x, int y) {
                const float s = 2.0f * (x + 0.5f) / kFaceSide - 1.0f, t = 2.0f * (y + 0.5f) / kFaceSide - 1.0f;
                float d[3];
                for (int k = 0; k < 3; ++k)
                    d[k] = sky.normal[k] + s * sky.uAxis[k] + t * sky.vAxis[k];
                return 0xFF000000u | SkyColour(d);
            };
            const std::string name = std::string("sky_") + sky.name + ".tga";
            m_folder.Write("DATA/TEXTURES/SKYBOX/" + name,
                           fixtures::Tga32(kFaceSide, kFaceSide, fixtures::Pattern(kFaceSide, kFaceSide, paint)));
            list += name + "\n";
        }
        WriteBlack();
        m_folder.Write("DATA/SKYBOXES/painted.txt", list);
        ASSERT_EQ(m_sky->Load("DATA\\SKYBOXES\\painted.txt"), 1);
    }

    // The frame of the sky drawn from the eye looking along the direction, with a
    // 90-degree view, and culling, lighting and fog as a scene has them.
    std::vector<uint32_t> Draw(const float eye[3], const float direction[3])
    {
        float forward[3] = {direction[0], direction[1], direction[2]};
        Normalize(forward);
        const float worldUp[3] = {0.0f, 1.0f, 0.0f}, worldZ[3] = {0.0f, 0.0f, 1.0f};
        float right[3], up[3];
        Cross(std::abs(forward[1]) > 0.9f ? worldZ : worldUp, forward, right);
        Normalize(right);
        Cross(forward, right, up);
        const float orientation[9] = {right[0], right[1], right[2], up[0], up[1], up[2],
                                      forward[0], forward[1], forward[2]};
        CCamera camera;
        camera.Set(eye, orientation);
        float view[16];
        camera.GetViewMatrix(view);

        m_device->Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, 0, 0, 0);
        m_device->BeginScene();
        m_device->SetTransform(TRANSFORM_VIEW, view);
        m_device->SetPerspective(90.0f, 90.0f, 1.0f, 20000.0f);
        m_device->SetRenderState(RENDERSTATE_CULLMODE, CULLMODE_CCW);
        m_device->SetRenderState(RENDERSTATE_LIGHTING, 1);
        m_device->SetRenderState(RENDERSTATE_FOGCOLOR, 0xFFFF0000);
        m_device->SetRenderState(RENDERSTATE_FOGMODE, FOGMODE_LINEAR);
        EXPECT_EQ(m_sky->Render(m_device.get(), eye), 1);
        m_device->EndScene();

        std::vector<uint32_t> pixels(kSize * kSize, 0xDEADBEEF);
        EXPECT_EQ(m_device->GetD3DDevice()->ReadBackBuffer(pixels.data()), platform::D3D_OK);
        for (uint32_t &pixel : pixels)
            pixel &= 0xFFFFFF;
        return pixels;
    }

    // The sampled pixels of the last frame drawn that differ from the colour of the
    // direction through them.
    std::vector<std::string> Mismatches(const std::vector<uint32_t> &pixels)
    {
        std::vector<std::string> mismatches;
        for (int y = 1; y < kSize; y += 3)
            for (int x = 1; x < kSize; x += 3) {
                float origin[3], through[3];
                EXPECT_EQ(m_device->ScreenToRay(x + 0.5f, y + 0.5f, origin, through), 1);
                const uint32_t actual = pixels[size_t(y) * kSize + x], expected = SkyColour(through);
                if (!Near(actual, expected)) {
                    char text[80];
                    std::snprintf(text, sizeof text, "(%d, %d) 0x%06X, not 0x%06X", x, y, actual, expected);
                    mismatches.push_back(text);
                }
            }
        return mismatches;
    }
};

TEST_F(SkyPixelsTest, FacesMeetWithoutSeamsAtEveryEdgeAndCorner)
{
    PaintSky();
    // The eight corners, the twelve edges and the six faces of the cube.
    std::vector<std::array<float, 3>> views;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z)
                if (x || y || z)
                    views.push_back({float(x), float(y), float(z)});
    const float eyes[2][3] = {{0.0f, 0.0f, 0.0f}, {3000.0f, -250.0f, 1700.0f}};
    for (const float *eye : eyes)
        for (const std::array<float, 3> &view : views) {
            const std::vector<std::string> mismatches = Mismatches(Draw(eye, view.data()));
            EXPECT_TRUE(mismatches.empty()) << "eye " << eye[0] << " looking " << view[0] << " " << view[1] << " "
                                            << view[2] << ": " << mismatches.size() << " pixels, first "
                                            << mismatches.front();
        }
}

TEST_F(SkyPixelsTest, AFaceWithoutItsTextureDrawsWhite)
{
    WriteBlack();
    m_folder.Write("sky.txt", "a.tga b.tga c.tga d.tga e.tga f.tga");
    ASSERT_EQ(m_sky->Load("sky.txt"), 1);
    const float eye[3] = {0.0f, 0.0f, 0.0f}, front[3] = {0.0f, 0.0f, 1.0f};
    const std::vector<uint32_t> pixels = Draw(eye, front);
    EXPECT_EQ(pixels[size_t(kSize / 2) * kSize + kSize / 2], 0xFFFFFFu);
    EXPECT_EQ(pixels[0], 0xFFFFFFu);
}

}  // namespace
