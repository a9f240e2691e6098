#include "fx_textures.h"

#include "noise.h"

#include <algorithm>
#include <cmath>

namespace {

// A seamless tile of side texels whose colour comes from the position in texels.
template <typename Texel>
CImage Tile(int side, Texel texel)
{
    CImage image(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.At(x, y) = texel(x + 0.5f, y + 0.5f);
    return image;
}

// The game's loading screen multiplies this over its picture: a warm linen weave,
// near white so that the picture keeps its colours.
t_rgba Linen(float x, float y)
{
    float warp = 0.5f + 0.5f * std::sin(x / 128 * 32 * 6.2832f);
    float weft = 0.5f + 0.5f * std::sin(y / 128 * 32 * 6.2832f);
    float fleck = TileNoise(x, y, 128, 16, 3, 701);
    float v = 0.9f + 0.04f * (warp * weft) + 0.05f * fleck;
    return {Clamp01(v), Clamp01(v * 0.98f), Clamp01(v * 0.93f), 1};
}

// The editor's loading screen: faint drafting squares.
t_rgba Drafting(float x, float y)
{
    auto line = [](float p, float spacing, float width) {
        float toLine = spacing / 2 - std::abs(std::fmod(p, spacing) - spacing / 2);
        return Clamp01(width + 0.5f - toLine);
    };
    float minor = std::max(line(x, 16, 0.3f), line(y, 16, 0.3f));
    float major = std::max(line(x, 64, 0.6f), line(y, 64, 0.6f));
    float v = 1 - 0.08f * minor - 0.12f * major + 0.03f * TileNoise(x, y, 128, 8, 2, 702);
    return {Clamp01(v * 0.94f), Clamp01(v * 0.97f), Clamp01(v), 1};
}

// The terrain's detail, modulating its skin up close: fine grain around light grey.
t_rgba Grain(float x, float y)
{
    float v = 0.86f + 0.08f * TileNoise(x, y, 256, 32, 4, 703) + 0.05f * TileNoise(x, y, 256, 128, 1, 704);
    return {Clamp01(v), Clamp01(v), Clamp01(v), 1};
}

// The water's surface, two layers of it drifting over each other: blue with crests.
t_rgba Water(float x, float y)
{
    float waves = TileNoise(x, y, 256, 4, 5, 705);
    float crest = std::pow(Clamp01(1 - std::abs(TileNoise(x, y, 256, 8, 3, 706)) * 3), 4.0f);
    t_rgba c = {0.16f + 0.06f * waves, 0.36f + 0.08f * waves, 0.52f + 0.08f * waves, 0.62f + 0.08f * waves};
    c = {c.r + 0.3f * crest, c.g + 0.3f * crest, c.b + 0.25f * crest, c.a + 0.15f * crest};
    return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a)};
}

CImage Radial(int side, float power)
{
    return Tile(side, [side, power](float x, float y) {
        float d = std::hypot(x - side / 2.0f, y - side / 2.0f) / (side / 2.0f);
        return t_rgba{1, 1, 1, std::pow(Clamp01(1 - d), power)};
    });
}

// A particle shows its texture on a triangle with the texture corners (0.5, 0.134),
// (1, 1) and (0, 1), so only the circle inside that triangle may hold anything: ink
// beyond it would be cut off along the triangle's edges.
constexpr float kSpriteCentreU = 0.5f, kSpriteCentreV = 0.711f, kSpriteRadius = 0.289f;

// The distance of texel (x, y) of a side-texel picture from the particle's centre, in
// radii of its circle; and how far below the centre it lies, in radii.
float SpriteDistance(int side, float x, float y, float *down = nullptr)
{
    float dx = (x / side - kSpriteCentreU) / kSpriteRadius, dy = (y / side - kSpriteCentreV) / kSpriteRadius;
    if (down)
        *down = dy;
    return std::hypot(dx, dy);
}

// A white spark bright in the particle's centre, fading out at its circle.
CImage Spark(int side, float power)
{
    return Tile(side, [side, power](float x, float y) {
        return t_rgba{1, 1, 1, std::pow(Clamp01(1 - SpriteDistance(side, x, y)), power)};
    });
}

}  // namespace

bool IsFxTexture(int index)
{
    return index <= 2 || (index >= 252 && index <= 255);
}

t_texture PaintFxTexture(int index, t_paint_inputs &)
{
    switch (index) {
    case 0:
        return {Tile(128, Linen), false};
    case 1:
        return {Tile(128, Drafting), false};
    case 2:
        return {Tile(256, Grain), false};
    case 252:
        return {Radial(128, 1.5f), true};
    case 253:
        // Bright at the foot, fading upwards: the light of a teleport's column.
        return {Tile(128, [](float, float y) { return t_rgba{1, 1, 1, Clamp01(y / 128) * Clamp01(y / 128)}; }), true};
    case 254:
        return {Tile(256, Water), true};
    default:
        return {Spark(64, 2.2f), true};
    }
}

CImage PaintSmoke()
{
    const int side = 128;
    return Tile(side, [](float x, float y) {
        float dy = 0;
        float d = SpriteDistance(side, x, y, &dy);
        float billow = FractalNoise(x / 12, y / 12, 0.5f, 4, 707);
        float body = Clamp01(1 - d * (1 - 0.25f * billow));
        // The billows may swell the puff, never past its circle.
        float rim = Clamp01((1 - d) * 4);
        float alpha = std::pow(body, 0.9f) * Clamp01(0.8f + 0.6f * billow) * rim;
        float shade = 0.86f + 0.12f * billow - 0.1f * dy;
        return t_rgba{Clamp01(shade), Clamp01(shade), Clamp01(shade * 1.02f), Clamp01(alpha)};
    });
}
