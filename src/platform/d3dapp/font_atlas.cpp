/*
 * Finds the bold DejaVu Sans file through fontconfig and rasterises printable ASCII with FreeType
 * into one alpha coverage image 256 texels wide, with the glyphs shelf-packed and padded.
 * BuildFontAtlas measures every glyph first, then lets PlaceGlyphs assign positions and size the
 * image, and only then copies the bitmaps in. LayoutText uses the resulting metrics and positions
 * to turn a string into screen rectangles and atlas coordinates.
 */
#include "platform/d3dapp/font_atlas.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <memory>

namespace platform {

namespace {

// FreeType gets the size at this resolution, so a point is 96/72 pixels, and 12 points come out as
// 16 pixels.
constexpr int kDotsPerInch = 96;
constexpr int kAtlasWidth = 256;
constexpr int kPadding = 1;  // empty texels around each glyph, so filtering never bleeds

struct CLibraryCloser {
    // The deleters free the face and the library on any early return from BuildFontAtlas. The face
    // is declared later, so it is destroyed before its library.
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct CFaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using t_library = std::unique_ptr<FT_LibraryRec_, CLibraryCloser>;
using t_face = std::unique_ptr<FT_FaceRec_, CFaceCloser>;

int NextPowerOfTwo(int value)
{
    int power = 1;
    // For example, 70 gives 128, and both 0 and 1 give 1.
    while (power < value)
        power *= 2;
    return power;
}

// Places every glyph on shelves kAtlasWidth wide; returns the height used.
int PlaceGlyphs(t_glyph glyphs[kGlyphCount])
{
    int x = 0, y = 0, shelf = 0;
    for (int i = 0; i < kGlyphCount; ++i) {
        t_glyph &glyph = glyphs[i];
        int width = glyph.width + 2 * kPadding;
        // A glyph that would overrun the width starts a new shelf. With padded widths 100, 100 and
        // 100, the third glyph goes to x 0 of the next shelf because 200 + 100 > 256.
        if (x + width > kAtlasWidth) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        glyph.x = x + kPadding;
        glyph.y = y + kPadding;
        x += width;
        // shelf holds the tallest padded height on the current row, and the last row's height is
        // added on return.
        shelf = std::max(shelf, glyph.height + 2 * kPadding);
    }
    return y + shelf;
}

bool Fail(const char *what, std::string &reason)
{
    reason = what;
    return false;
}

}  // namespace

std::string FindBoldSansFont()
{
    std::string file;
    FcConfig *config = FcInitLoadConfigAndFonts();
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>("DejaVu Sans:bold"));
    if (config && pattern) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern *match = FcFontMatch(config, pattern, &result);
        FcChar8 *family = nullptr, *path = nullptr;
        int weight = 0;
        if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
            FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
            std::string(reinterpret_cast<const char *>(family)) == "DejaVu Sans" && weight >= FC_WEIGHT_BOLD)
            file = reinterpret_cast<const char *>(path);
        // path points into match, so it is copied into file before match is destroyed.
        if (match)
            FcPatternDestroy(match);
    }
    if (pattern)
        FcPatternDestroy(pattern);
    if (config)
        FcConfigDestroy(config);
    return file;
}

bool BuildFontAtlas(const std::string &fontFile, int points, t_font_atlas &atlas, std::string &reason)
{
    FT_Library rawLibrary;
    if (FT_Init_FreeType(&rawLibrary) != 0)
        return Fail("FreeType does not start", reason);
    t_library library(rawLibrary);
    FT_Face rawFace;
    if (FT_New_Face(library.get(), fontFile.c_str(), 0, &rawFace) != 0)
        return Fail("FreeType cannot read the font file", reason);
    t_face face(rawFace);
    // The char size is in 26.6 fixed point, hence points * 64, and a width of 0 means the same as
    // the height.
    if (FT_Set_Char_Size(face.get(), 0, points * 64, kDotsPerInch, kDotsPerInch) != 0)
        return Fail("the font has no such size", reason);

    atlas = t_font_atlas();
    // The size metrics are in 26.6 as well, and the shift by 6 drops the fraction, so 1020 becomes
    // 15.
    atlas.ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    atlas.lineHeight = static_cast<int>(face->size->metrics.height >> 6);
    // Every glyph is rendered twice: once to measure the atlas, once to copy it in.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < kGlyphCount; ++i) {
            if (FT_Load_Char(face.get(), static_cast<FT_ULong>(kFirstGlyph + i), FT_LOAD_RENDER) != 0)
                return Fail("FreeType cannot render a glyph of the font", reason);
            FT_GlyphSlot slot = face->glyph;
            t_glyph &glyph = atlas.glyphs[i];
            // Pass 0 records only the metrics. Positions come from PlaceGlyphs after that pass, so
            // copying has to wait for pass 1.
            if (pass == 0) {
                glyph.width = static_cast<int>(slot->bitmap.width);
                glyph.height = static_cast<int>(slot->bitmap.rows);
                glyph.left = slot->bitmap_left;
                // FreeType's bitmap_top counts up from the baseline. Negating it gives the y-down
                // offset that LayoutText adds to the baseline.
                glyph.top = -slot->bitmap_top;
                glyph.advance = static_cast<int>(slot->advance.x >> 6);
                continue;
            }
            for (int row = 0; row < glyph.height; ++row) {
                // Rows are read with the bitmap's pitch as the stride, which can be larger than
                // its width.
                const unsigned char *in = slot->bitmap.buffer + row * slot->bitmap.pitch;
                // Each row lands at (glyph.y + row) * width + glyph.x in the atlas image.
                std::copy(in, in + glyph.width,
                          atlas.coverage.begin() + static_cast<size_t>(glyph.y + row) * atlas.width + glyph.x);
            }
        }
        if (pass == 0) {
            atlas.width = kAtlasWidth;
            // The used height is rounded up to a power of two, so a used height of 70 gives a
            // 128-row atlas.
            atlas.height = NextPowerOfTwo(PlaceGlyphs(atlas.glyphs));
            // The image is zeroed so the padding and unused space stay at no coverage.
            atlas.coverage.assign(static_cast<size_t>(atlas.width) * atlas.height, 0);
        }
    }
    return true;
}

std::vector<t_glyph_quad> LayoutText(const t_font_atlas &atlas, float x, float y, const char *text)
{
    std::vector<t_glyph_quad> quads;
    float penX = x;
    // The baseline sits one ascent below y, so y is the top of the first line.
    float baseline = y + static_cast<float>(atlas.ascent);
    float width = static_cast<float>(atlas.width);
    float height = static_cast<float>(atlas.height);
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(text); *c; ++c) {
        if (*c == '\n') {
            penX = x;
            // A newline puts the pen back at x and moves the baseline down by one line height.
            baseline += static_cast<float>(atlas.lineHeight);
            continue;
        }
        if (*c < kFirstGlyph || *c > kLastGlyph)
            continue;
        const t_glyph &glyph = atlas.glyphs[*c - kFirstGlyph];
        // Glyphs without ink, such as the space, give no quad but still advance the pen below.
        if (glyph.width > 0 && glyph.height > 0) {
            float left = penX + static_cast<float>(glyph.left);
            float top = baseline + static_cast<float>(glyph.top);
            // Texture coordinates are atlas texels divided by the atlas size, so x 30 in a
            // 256-wide atlas gives a u of about 0.117.
            quads.push_back({left, top, left + static_cast<float>(glyph.width), top + static_cast<float>(glyph.height),
                             static_cast<float>(glyph.x) / width, static_cast<float>(glyph.y) / height,
                             static_cast<float>(glyph.x + glyph.width) / width,
                             static_cast<float>(glyph.y + glyph.height) / height});
        }
        penX += static_cast<float>(glyph.advance);
    }
    return quads;
}

}  // namespace platform
