/*
 * Makes the terrain's two default skins. MeadowBrown paints a 512 × 512 BGRA picture from fractal
 * noise, and the seed sets its variation. CompressSkin runs the DXT5 compressor. The compressor
 * hands its output to a write hook, which appends it to the file-level g_stream buffer. The
 * finished bytes are then written to the output tree.
 */
#include "default_skins.h"

#include "mkdata_fail.h"
#include "noise.h"

#include "texcompress/dxt.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kSkinSide = 512;

// The write hook has no context: the stream of the one compression running goes here.
std::vector<uint8_t> g_stream;

void CollectStream(size_t count, const void *bytes)
{
    const uint8_t *b = static_cast<const uint8_t *>(bytes);
    // Appends each chunk the compressor writes, in the order it writes them.
    g_stream.insert(g_stream.end(), b, b + count);
}

std::vector<uint8_t> MeadowBrown(uint32_t seed)
{
    std::vector<uint8_t> bgra(static_cast<size_t>(kSkinSide) * kSkinSide * 4);
    for (int y = 0; y < kSkinSide; ++y)
        for (int x = 0; x < kSkinSide; ++x) {
            float n = FractalNoise(x / 64.0f, y / 64.0f, 0.25f, 5, seed);
            float fine = GradientNoise(x / 3.0f, y / 3.0f, 0.75f, seed + 1);
            float shade = 1 + 0.10f * n + 0.04f * fine;
            uint8_t *p = &bgra[(static_cast<size_t>(y) * kSkinSide + x) * 4];
            // Bytes are blue, green, red, alpha. The base tone is shaded by about ±14% of noise,
            // so no channel reaches the clamp.
            p[0] = static_cast<uint8_t>(std::clamp(0.22f * shade, 0.0f, 1.0f) * 255);
            p[1] = static_cast<uint8_t>(std::clamp(0.36f * shade, 0.0f, 1.0f) * 255);
            p[2] = static_cast<uint8_t>(std::clamp(0.46f * shade, 0.0f, 1.0f) * 255);
            p[3] = 255;
        }
    return bgra;
}

std::vector<uint8_t> CompressSkin(const std::vector<uint8_t> &bgra)
{
    g_stream.clear();
    // The previous hook is restored afterwards. g_stream is a single buffer, so only one
    // compression may run at a time.
    DxtWriteBytes previous = DxtSetWriteHook(CollectStream);
    int result = DxtCompress(bgra.data(), kSkinSide, kSkinSide, kDxtFormatDxt5, false, false, 4, nullptr);
    DxtSetWriteHook(previous);
    if (result != kDxtOk)
        Fail("the texture compressor refused a default skin (result %d)", result);
    // Moving out leaves g_stream empty or unspecified; the clear at the start of the next call
    // resets it either way.
    return std::move(g_stream);
}

}  // namespace

void MakeDefaultSkins(COutputTree &tree)
{
    tree.Write("DATA\\TEXTURES\\FX\\brown512.dds", CompressSkin(MeadowBrown(301)));
    tree.Write("DATA\\TEXTURES\\FX\\brown512s.dds", CompressSkin(MeadowBrown(302)));
}
