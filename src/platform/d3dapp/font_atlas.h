#pragma once

#include <string>
#include <vector>

// The debug-text font's glyphs, rasterised with FreeType into one coverage image that
// the font draws from, and the placing of a text's glyphs. No GL here.

namespace platform {

// The bytes that have glyphs; every other byte of a text is skipped.
constexpr int kFirstGlyph = 32;
constexpr int kLastGlyph = 126;
constexpr int kGlyphCount = kLastGlyph - kFirstGlyph + 1;

struct t_glyph {
    int x, y;           // top-left in the atlas
    int width, height;  // 0 for a glyph without ink (the space)
    int left, top;      // the image's top-left from the pen, y down (top is usually negative)
    int advance;        // pen movement in pixels
};

struct t_font_atlas {
    int width = 0;   // powers of two
    int height = 0;
    std::vector<unsigned char> coverage;  // 0..255, row 0 at the top
    int ascent = 0;      // from a line's top down to its baseline
    int lineHeight = 0;  // from one line's top to the next
    t_glyph glyphs[kGlyphCount] = {};
};

// The file of DejaVu Sans Bold as fontconfig finds it; empty when that typeface is not
// installed (another family that fontconfig offers instead is refused).
std::string FindBoldSansFont();

// Rasterises bytes 32..126 of the font file at a size in points at 96 dots per inch.
// False with the reason when FreeType cannot read the file or the glyphs.
bool BuildFontAtlas(const std::string &fontFile, int points, t_font_atlas &atlas, std::string &reason);

// One glyph on the screen: its rectangle in pixels and its corners in the atlas (0..1).
struct t_glyph_quad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

// The quads of a text whose first line's top-left is (x, y): "\n" starts a new line at
// x, bytes outside 32..126 are skipped, glyphs without ink give no quad.
std::vector<t_glyph_quad> LayoutText(const t_font_atlas &atlas, float x, float y, const char *text);

}  // namespace platform
