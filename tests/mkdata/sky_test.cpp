// The sky faces meet without seams: each border texel matches the texel across the
// edge on the neighbouring face, found through the sky box's own face table.

#include "mkdata/formats.h"

#include "SCENE/SKYBOX/skybox_faces.h"
#include "platform/win/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int kSide = 512;

// The face and texel the direction falls on.
void TexelOf(const float d[3], int &face, int &x, int &y)
{
    face = 0;
    float best = -2;
    for (int f = 0; f < kSkyFaceCount; ++f) {
        const float *n = kSkyFaces[f].normal;
        float along = d[0] * n[0] + d[1] * n[1] + d[2] * n[2];
        if (along > best) {
            best = along;
            face = f;
        }
    }
    const t_sky_face &f = kSkyFaces[face];
    float s = (d[0] * f.uAxis[0] + d[1] * f.uAxis[1] + d[2] * f.uAxis[2]) / best;
    float t = (d[0] * f.vAxis[0] + d[1] * f.vAxis[1] + d[2] * f.vAxis[2]) / best;
    x = std::clamp(static_cast<int>((s + 1) / 2 * kSide), 0, kSide - 1);
    y = std::clamp(static_cast<int>((t + 1) / 2 * kSide), 0, kSide - 1);
}

TEST(SkyFaces, BorderTexelsMatchTheirNeighboursAcrossEveryEdge)
{
    for (int sky = 1; sky <= 7; ++sky) {
        t_tga faces[kSkyFaceCount];
        for (int f = 0; f < kSkyFaceCount; ++f) {
            std::string path = std::string(MKDATA_PROGRAM_FOLDER) + "/DATA\\TEXTURES\\SKYBOX\\sky" + std::to_string(sky) +
                               "_" + kSkyFaces[f].name + ".tga";
            std::string host;
            ASSERT_TRUE(platform::ResolvePath(path.c_str(), host)) << path;
            faces[f] = ReadTga(host);
            ASSERT_EQ(faces[f].width, kSide) << path;
        }
        for (int f = 0; f < kSkyFaceCount; ++f) {
            // Across an edge the picture may change no more than between the border
            // texel and the next one inwards: stars make both steps large at night.
            double across = 0, inward = 0;
            for (int i = 0; i < kSide; ++i) {
                // Each of the four edges at texel i along it: one step outside, the
                // border texel and the one inside it.
                const int outside[4][2] = {{-1, i}, {kSide, i}, {i, -1}, {i, kSide}};
                const int border[4][2] = {{0, i}, {kSide - 1, i}, {i, 0}, {i, kSide - 1}};
                const int inner[4][2] = {{1, i}, {kSide - 2, i}, {i, 1}, {i, kSide - 2}};
                for (int e = 0; e < 4; ++e) {
                    float s = 2 * (outside[e][0] + 0.5f) / kSide - 1, t = 2 * (outside[e][1] + 0.5f) / kSide - 1;
                    float d[3];
                    for (int k = 0; k < 3; ++k)
                        d[k] = kSkyFaces[f].normal[k] + s * kSkyFaces[f].uAxis[k] + t * kSkyFaces[f].vAxis[k];
                    int g, x, y;
                    TexelOf(d, g, x, y);
                    ASSERT_NE(g, f);
                    for (int k = 0; k < 3; ++k) {
                        int here = faces[f].Texel(border[e][0], border[e][1], k);
                        across += std::abs(here - faces[g].Texel(x, y, k));
                        inward += std::abs(here - faces[f].Texel(inner[e][0], inner[e][1], k));
                    }
                }
            }
            double texels = 4.0 * kSide * 3;
            EXPECT_LT(across / texels, 1.5 * inward / texels + 1.0) << "sky " << sky << " face " << kSkyFaces[f].name;
        }
    }
}

TEST(SkyFaces, BelowTheHorizonEverySkyShowsTheSeaNotAGreyOrBlackVoid)
{
    // Beyond the terrain's edges the player looks down into the sky box.
    for (int sky = 1; sky <= 7; ++sky) {
        SCOPED_TRACE("sky " + std::to_string(sky));
        t_tga faces[kSkyFaceCount];
        for (int f = 0; f < kSkyFaceCount; ++f) {
            std::string host;
            ASSERT_TRUE(platform::ResolvePath((std::string(MKDATA_PROGRAM_FOLDER) + "/DATA\\TEXTURES\\SKYBOX\\sky" +
                                               std::to_string(sky) + "_" + kSkyFaces[f].name + ".tga")
                                                  .c_str(),
                                              host));
            faces[f] = ReadTga(host);
            ASSERT_EQ(faces[f].width, kSide);
        }
        double red = 0, blue = 0;
        int samples = 0, darkestBlue = 255;
        for (int azimuth = 0; azimuth < 360; azimuth += 5)
            for (float down = 0.1f; down <= 1.0f; down += 0.05f) {
                const float a = azimuth * 3.14159265f / 180, across = std::sqrt(1 - down * down);
                const float d[3] = {across * std::cos(a), -down, across * std::sin(a)};
                int face, x, y;
                TexelOf(d, face, x, y);
                red += faces[face].Texel(x, y, 2);
                blue += faces[face].Texel(x, y, 0);
                darkestBlue = std::min(darkestBlue, faces[face].Texel(x, y, 0));
                ++samples;
            }
        red /= samples;
        blue /= samples;
        EXPECT_GT(blue - red, 20) << "blue as water, not grey";
        EXPECT_GT(darkestBlue, 40) << "never black";
    }
}

}  // namespace
