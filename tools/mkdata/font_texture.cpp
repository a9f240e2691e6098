#include "font_texture.h"

#include "image.h"
#include "tga.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCell = 64;          // texels
constexpr int kSuper = 4;          // glyphs are drawn at 4 x 4 samples a texel
constexpr int kTopEmpty = 3;       // texels: the text routines start 0.0025 below the cell top
constexpr int kPad = 2;            // texels kept for the outline on every side
constexpr float kOutlineRadius = 2.0f;

// The text routines' glyph width table, in 73rds of a cell, by code.
const uint8_t kWidths[256] = {
    48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48,  //
    48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48,  //
    17, 19, 22, 39, 31, 52, 35, 13, 22, 22, 31, 39, 17, 22, 17, 22,  //
    31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 22, 22, 39, 39, 39, 26,  //
    48, 33, 33, 34, 37, 30, 28, 37, 36, 21, 22, 33, 27, 40, 36, 38,  //
    29, 38, 33, 33, 30, 35, 33, 47, 33, 30, 33, 22, 22, 22, 39, 31,  //
    31, 29, 30, 25, 30, 29, 17, 30, 30, 13, 17, 28, 13, 47, 30, 29,  //
    30, 30, 20, 25, 19, 30, 28, 39, 28, 28, 25, 30, 22, 30, 39, 48,  //
    31, 48, 13, 31, 22, 39, 31, 31, 31, 73, 33, 22, 51, 48, 33, 48,  //
    48, 13, 13, 22, 22, 26, 31, 48, 31, 47, 25, 22, 47, 48, 25, 30,  //
    17, 19, 31, 31, 31, 31, 22, 31, 31, 48, 26, 31, 39, 22, 48, 31,  //
    26, 39, 26, 26, 31, 31, 31, 17, 31, 26, 26, 31, 48, 48, 48, 26,  //
    33, 33, 33, 33, 33, 33, 48, 34, 30, 30, 30, 30, 21, 21, 21, 21,  //
    37, 36, 38, 38, 38, 38, 38, 39, 38, 35, 35, 35, 35, 30, 29, 30,  //
    29, 29, 29, 29, 29, 29, 46, 25, 29, 29, 29, 29, 13, 13, 13, 13,  //
    29, 30, 29, 29, 29, 29, 29, 39, 29, 30, 30, 30, 30, 28, 30, 28,  //
};

// Windows-1252 codes 128-159 as Unicode; 0 where the code page has no character.
const uint16_t kCodePage80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The character of code c, or 0 for the empty cells (controls, DEL, unassigned).
uint32_t Character(int c)
{
    if (c < 32 || c == 127)
        return 0;
    if (c >= 128 && c < 160)
        return kCodePage80[c - 128];
    return static_cast<uint32_t>(c);
}

// The box the text routines show of cell c, in texels: never wider than the cell.
float BoxWidth(int c)
{
    return std::min(kWidths[c] * 1.05f * 1.2f / 73.0f, 1.0f) * kCell;
}

// One cell's coverage at kSuper x kSuper samples a texel, averaged to texels.
std::vector<float> GlyphCoverage(CTypeface &typeface, int c, float pixelSize, float baseline)
{
    const int side = kCell * kSuper;
    std::vector<float> samples(static_cast<size_t>(side) * side, 0.0f);
    uint32_t character = Character(c);
    t_glyph_box box = typeface.Measure(character, pixelSize);
    if (box.hasInk) {
        float lo = std::min(0.0f, box.xMin), hi = std::max(box.advance, box.xMax);
        float room = (BoxWidth(c) - 2 * kPad) * kSuper;
        float xScale = room / (hi - lo);
        t_glyph_raster glyph = typeface.Render(character, pixelSize, xScale, kPad * kSuper - lo * xScale);
        int top = static_cast<int>(std::lround(baseline)) - glyph.top;
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x) {
                int sx = glyph.left + x, sy = top + y;
                if (sx >= 0 && sx < side && sy >= 0 && sy < side)
                    samples[static_cast<size_t>(sy) * side + sx] = glyph.coverage[static_cast<size_t>(y) * glyph.width + x];
            }
    }
    std::vector<float> texels(kCell * kCell, 0.0f);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            texels[(y / kSuper) * kCell + x / kSuper] += samples[static_cast<size_t>(y) * side + x] / (kSuper * kSuper);
    return texels;
}

// White ink over a dark halo that fades within kOutlineRadius texels of the ink.
void PaintCell(CImage &font, int c, const std::vector<float> &coverage)
{
    const int r = static_cast<int>(std::ceil(kOutlineRadius));
    const float halo = 0.8f;
    int x0 = (c % 16) * kCell, y0 = (c / 16) * kCell;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            float outline = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    if (nx < 0 || ny < 0 || nx >= kCell || ny >= kCell || d > kOutlineRadius)
                        continue;
                    float falloff = std::clamp(kOutlineRadius + 0.5f - d, 0.0f, 1.0f);
                    outline = std::max(outline, coverage[ny * kCell + nx] * falloff);
                }
            float ink = coverage[y * kCell + x];
            float shadow = outline * halo * (1 - ink);
            float alpha = ink + shadow;
            float grey = alpha > 0 ? ink / alpha : 1.0f;
            font.At(x0 + x, y0 + y) = {grey, grey, grey, alpha};
        }
}

}  // namespace

void MakeFontTexture(COutputTree &tree, CTypeface &typeface)
{
    // One pixel size and one baseline for every glyph, so that all fit between the
    // empty top and the cell's bottom with room for the outline.
    const float probe = 100;
    float top = 0, bottom = 0;
    for (int c = 0; c < 256; ++c)
        if (Character(c)) {
            t_glyph_box box = typeface.Measure(Character(c), probe);
            if (box.hasInk) {
                top = std::max(top, box.yMax);
                bottom = std::min(bottom, box.yMin);
            }
        }
    float room = static_cast<float>((kCell - kTopEmpty - 2 * kPad) * kSuper);
    float pixelSize = probe * room / (top - bottom);
    float baseline = (kTopEmpty + kPad) * kSuper + top * pixelSize / probe;

    CImage font(16 * kCell, 16 * kCell, {1, 1, 1, 0});
    for (int c = 32; c < 256; ++c)
        if (Character(c))
            PaintCell(font, c, GlyphCoverage(typeface, c, pixelSize, baseline));
    tree.Write("DATA\\TEXTURES\\font.tga", EncodeTga(font, true));
}
