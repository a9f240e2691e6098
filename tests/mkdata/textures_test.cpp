// What the interface and scene textures promise beyond their sizes: tiles that repeat
// without seams, a caustic loop that runs on from its last frame into its first, a
// track strip that fades out at its edges with rails of the right colour, and a
// pointer whose tip is its first texel.

#include "mkdata/formats.h"

#include "platform/win/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

t_tga Texture(const std::string &path)
{
    std::string host;
    EXPECT_TRUE(platform::ResolvePath((std::string(MKDATA_PROGRAM_FOLDER) + "/" + path).c_str(), host)) << path;
    t_tga tga = ReadTga(host);
    EXPECT_EQ(tga.error, "") << path;
    return tga;
}

// Mean colour difference between columns a and b (or rows, across), over every texel.
double LineStep(const t_tga &t, int a, int b, bool columns)
{
    double sum = 0;
    int length = columns ? t.height : t.width;
    for (int i = 0; i < length; ++i)
        for (int k = 0; k < 3; ++k)
            sum += std::abs(columns ? t.Texel(a, i, k) - t.Texel(b, i, k) : t.Texel(i, a, k) - t.Texel(i, b, k));
    return sum / length;
}

// The step across the wrap is no larger than the largest step between neighbouring
// lines inside the picture, with a little room.
void ExpectTiles(const t_tga &t, bool columns, const std::string &what)
{
    int count = columns ? t.width : t.height;
    double largest = 0;
    for (int i = 0; i + 1 < count; ++i)
        largest = std::max(largest, LineStep(t, i, i + 1, columns));
    EXPECT_LE(LineStep(t, count - 1, 0, columns), largest * 1.1) << what << (columns ? " across its width" : " across its height");
}

TEST(InterfaceTextures, TerrainMaterialsTileBothWays)
{
    for (int n = 0; n < 26; ++n) {
        std::string path = "DATA\\TEXTURES\\SYNTH\\synth" + std::to_string(n) + ".tga";
        t_tga tile = Texture(path);
        ASSERT_EQ(tile.width, 128);
        ExpectTiles(tile, true, path);
        ExpectTiles(tile, false, path);
        EXPECT_EQ(tile.Texel(5, 7, 3), 255) << path;
    }
}

TEST(InterfaceTextures, CausticsTileAndLoop)
{
    t_tga frames[32];
    for (int f = 0; f < 32; ++f) {
        char path[64];
        std::snprintf(path, sizeof path, "DATA\\TEXTURES\\FX\\caust%02d.tga", f);
        frames[f] = Texture(path);
        ASSERT_EQ(frames[f].width, 128) << path;
        ExpectTiles(frames[f], true, path);
        ExpectTiles(frames[f], false, path);
    }
    auto change = [&frames](int a, int b) {
        double sum = 0;
        for (size_t i = 0; i < frames[a].pixels.size(); ++i)
            sum += std::abs(static_cast<uint8_t>(frames[a].pixels[i]) - static_cast<uint8_t>(frames[b].pixels[i]));
        return sum;
    };
    double largest = 0;
    for (int f = 0; f + 1 < 32; ++f)
        largest = std::max(largest, change(f, f + 1));
    EXPECT_GT(largest, 0);
    EXPECT_LE(change(31, 0), largest * 1.1);
}

TEST(InterfaceTextures, TrackStripFadesAtItsEdgesAndRepeatsAlongTheTrack)
{
    // The rail nearer v 0 lies 7.2 units from the strip's middle: 256 texels span 86.1 units.
    const int railRow = static_cast<int>((43.05 - 7.2) / 86.1 * 256);
    // Every form carries its bed and rails; a point's current route (the inverse masks)
    // and the active forms light the bed between the rails in amber.
    struct t_case {
        const char *name;
        bool amber, dull, lit;
    };
    const t_case cases[] = {
        {"track_top", false, false, false},          {"track_active", true, false, true},
        {"track_top_mask", false, false, false},     {"track_top_mask_inv", true, false, true},
        {"track_active_mask_inv", true, false, true}, {"itrack_top", false, true, false},
        {"itrack_active", false, true, true},        {"itrack_top_mask", false, true, false},
        {"itrack_top_mask_inv", false, true, true},
    };
    for (const t_case &c : cases) {
        std::string path = std::string("DATA\\TEXTURES\\RAILWAY\\") + c.name + ".tga";
        t_tga strip = Texture(path);
        ASSERT_EQ(strip.width, 128) << path;
        ASSERT_EQ(strip.height, 256) << path;
        for (int x = 0; x < strip.width; ++x) {
            EXPECT_LT(strip.Texel(x, 0, 3), 8) << path << " at column " << x;
            EXPECT_LT(strip.Texel(x, 255, 3), 8) << path << " at column " << x;
        }
        ExpectTiles(strip, true, path);
        EXPECT_GT(strip.Texel(64, 128, 3), 200) << path << ": the bed under the middle of the track";
        EXPECT_EQ(strip.Texel(64, 128, 2) - strip.Texel(64, 128, 0) > 80, c.lit) << path << ": the amber bed";
        int blue = strip.Texel(10, railRow, 0), green = strip.Texel(10, railRow, 1), red = strip.Texel(10, railRow, 2);
        EXPECT_GT(strip.Texel(10, railRow, 3), 200) << path << ": the rail";
        if (c.amber) {
            EXPECT_GT(red - blue, 80) << path << ": amber rails";
        }
        if (c.dull) {
            EXPECT_LT(std::max({red, green, blue}), 200) << path << ": dull rails";
        }
    }
}

TEST(InterfaceTextures, EffectTexturesFadeOutBeforeTheEdgesOfTheParticlesTriangle)
{
    // A particle shows its texture on the triangle of texture corners (0.5, 0.134), (1, 1)
    // and (0, 1): what lies on the triangle's edges is cut off hard.
    const float corners[3][2] = {{0.5f, 0.134f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (const char *path : {"DATA\\TEXTURES\\smoke.tga", "DATA\\TEXTURES\\particle.tga"}) {
        t_tga effect = Texture(path);
        ASSERT_GT(effect.width, 0) << path;
        auto alpha = [&effect](float u, float v) {
            const int x = std::min(effect.width - 1, static_cast<int>(u * effect.width));
            const int y = std::min(effect.height - 1, static_cast<int>(v * effect.height));
            return effect.Texel(x, y, 3);
        };
        int edgeMost = 0;
        for (int edge = 0; edge < 3; ++edge) {
            const float *a = corners[edge], *b = corners[(edge + 1) % 3];
            for (int step = 0; step <= 64; ++step) {
                const float t = step / 64.0f;
                edgeMost = std::max(edgeMost, alpha(a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])));
            }
        }
        EXPECT_LT(edgeMost, 8) << path << ": nothing on the triangle's edges";
        // The triangle's middle, where its corners meet in thirds.
        EXPECT_GT(alpha(0.5f, (0.134f + 1.0f + 1.0f) / 3), 128) << path << ": the particle's middle";
    }
}

TEST(InterfaceTextures, ThePointersTipIsItsFirstTexel)
{
    t_tga cursor = Texture("DATA\\TEXTURES\\cursor.tga");
    EXPECT_GT(cursor.Texel(0, 0, 3), 200);
    // The arrow runs down and to the right from the tip, and nowhere left of or above it.
    EXPECT_GT(cursor.Texel(4, 12, 3), 200);
    EXPECT_LT(cursor.Texel(cursor.width - 1, 0, 3), 8);
    EXPECT_LT(cursor.Texel(0, cursor.height - 1, 3), 8);
}

}  // namespace
