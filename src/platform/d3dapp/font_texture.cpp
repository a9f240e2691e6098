#include "platform/d3dapp/font_texture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {

constexpr int kSuper = 4;     // glyphs are drawn at 4 x 4 samples a texel
constexpr int kTopEmpty = 3;  // texels: the text routines start 0.0025 below the cell top
// Text is drawn over anything, a pale sky as well as a dark panel: a solid dark outline
// about a pixel and a half wide at the size of the tutorial's text (25 pixels high)
// keeps white letters readable on any of it.
constexpr int kPad = 4;       // texels kept for the outline on every side
constexpr float kOutlineRadius = 4.0f;
constexpr float kOutlineAlpha = 1.0f;
// The narrowest ink a glyph keeps across, in texels: two pixels of the smallest text
// the game draws (13 units a cell, the rendering information band). A thinner stroke
// (an i, an l), filtered down to that size, smears into its outline and reads as a gap.
constexpr float kNarrowestInk = kFontCell * 2.0f / 13.0f;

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

uint8_t Byte(float channel)
{
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

bool GlyphFailed(uint32_t character, std::string &reason)
{
    char text[64];
    std::snprintf(text, sizeof text, "FreeType cannot render the glyph U+%04X", static_cast<unsigned>(character));
    reason = text;
    return false;
}

// How a glyph is stretched across its box and where its pen starts, in samples.
struct t_across {
    float scale, shift;
};

// The glyph's advance (with any ink past it) spans the box, so that the letters of a
// word keep the typeface's own spacing, as long as the ink stays kPad inside the box
// for the outline; where the side bearings leave less room than that, the glyph
// narrows just enough. Ink that would then be narrower than kNarrowestInk widens to
// it about the box's middle, and the outline on either side gives way, down to half
// its width.
t_across FitAcross(const t_glyph_box &box, float boxWidth)
{
    const float room = boxWidth * kSuper, pad = kPad * kSuper;
    const float lo = std::min(0.0f, box.xMin), hi = std::max(box.advance, box.xMax);
    const float ink = box.xMax - box.xMin;
    // Each bound keeps one left limit (the box's edge for the advance, the padding for
    // the ink) apart from one right limit.
    const float scale = std::min({room / (hi - lo), (room - pad) / (box.xMax - lo), (room - pad) / (hi - box.xMin),
                                  (room - 2 * pad) / ink});
    const float narrowest = std::min(kNarrowestInk * kSuper, room - pad);
    if (ink * scale >= narrowest)
        return {scale, std::max(-lo * scale, pad - box.xMin * scale)};
    const float widened = narrowest / ink;
    return {widened, (room - (box.xMin + box.xMax) * widened) / 2};
}

// One cell's coverage at kSuper x kSuper samples a texel, averaged to texels. The
// glyph lies across its box of boxWidth texels as FitAcross places it.
bool GlyphCoverage(CTypeface &typeface, int c, float boxWidth, float pixelSize, float baseline,
                   std::vector<float> &texels, std::string &reason)
{
    const int side = kFontCell * kSuper;
    std::vector<float> samples(static_cast<size_t>(side) * side, 0.0f);
    uint32_t character = Character(c);
    t_glyph_box box;
    if (!typeface.Measure(character, pixelSize, box))
        return GlyphFailed(character, reason);
    if (box.hasInk) {
        const t_across across = FitAcross(box, boxWidth);
        t_glyph_raster glyph;
        if (!typeface.Render(character, pixelSize, across.scale, across.shift, glyph))
            return GlyphFailed(character, reason);
        int top = static_cast<int>(std::lround(baseline)) - glyph.top;
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x) {
                int sx = glyph.left + x, sy = top + y;
                if (sx >= 0 && sx < side && sy >= 0 && sy < side)
                    samples[static_cast<size_t>(sy) * side + sx] = glyph.coverage[static_cast<size_t>(y) * glyph.width + x];
            }
    }
    texels.assign(kFontCell * kFontCell, 0.0f);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            texels[(y / kSuper) * kFontCell + x / kSuper] += samples[static_cast<size_t>(y) * side + x] / (kSuper * kSuper);
    return true;
}

// White ink over a dark halo that ends within half a texel past kOutlineRadius
// texels of the ink, or at the right edge of the glyph's box of boxWidth texels where
// the ink lies nearer: past it the texels stay clear.
void PaintCell(std::vector<uint8_t> &bgra, int c, const std::vector<float> &coverage, float boxWidth)
{
    const int r = static_cast<int>(std::ceil(kOutlineRadius));
    const int right = std::min(kFontCell, static_cast<int>(std::ceil(boxWidth)));
    int x0 = (c % 16) * kFontCell, y0 = (c / 16) * kFontCell;
    for (int y = 0; y < kFontCell; ++y)
        for (int x = 0; x < right; ++x) {
            float outline = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    if (nx < 0 || ny < 0 || nx >= kFontCell || ny >= kFontCell || d > kOutlineRadius)
                        continue;
                    float falloff = std::clamp(kOutlineRadius + 0.5f - d, 0.0f, 1.0f);
                    outline = std::max(outline, coverage[ny * kFontCell + nx] * falloff);
                }
            float ink = coverage[y * kFontCell + x];
            float shadow = outline * kOutlineAlpha * (1 - ink);
            float alpha = ink + shadow;
            uint8_t grey = Byte(alpha > 0 ? ink / alpha : 1.0f);
            uint8_t *texel = &bgra[(static_cast<size_t>(y0 + y) * kFontTextureSize + x0 + x) * 4];
            texel[0] = texel[1] = texel[2] = grey;
            texel[3] = Byte(alpha);
        }
}

}  // namespace

bool RenderFontTexture(CTypeface &typeface, const float shownWidths[256], std::vector<uint8_t> &bgra,
                       std::string &reason)
{
    // One pixel size and one baseline for every glyph, so that all fit between the
    // empty top and the cell's bottom with room for the outline.
    const float probe = 100;
    float top = 0, bottom = 0;
    for (int c = 0; c < 256; ++c) {
        uint32_t character = Character(c);
        if (!character)
            continue;
        t_glyph_box box;
        if (!typeface.Measure(character, probe, box))
            return GlyphFailed(character, reason);
        if (box.hasInk) {
            top = std::max(top, box.yMax);
            bottom = std::min(bottom, box.yMin);
        }
    }
    float room = static_cast<float>((kFontCell - kTopEmpty - 2 * kPad) * kSuper);
    float pixelSize = probe * room / (top - bottom);
    float baseline = (kTopEmpty + kPad) * kSuper + top * pixelSize / probe;

    // Transparent white, so that filtering at a glyph's edge never darkens it.
    bgra.assign(static_cast<size_t>(kFontTextureSize) * kFontTextureSize * 4, 0xFF);
    for (size_t alpha = 3; alpha < bgra.size(); alpha += 4)
        bgra[alpha] = 0;
    std::vector<float> coverage;
    for (int c = 32; c < 256; ++c) {
        if (!Character(c))
            continue;
        float boxWidth = std::min(shownWidths[c], 1.0f) * kFontCell;
        if (!GlyphCoverage(typeface, c, boxWidth, pixelSize, baseline, coverage, reason))
            return false;
        PaintCell(bgra, c, coverage, boxWidth);
    }
    return true;
}

}  // namespace platform
