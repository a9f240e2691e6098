/*
 * Wraps one FreeType library and one face, held as untyped pointers. Open starts the library once
 * and swaps in a newly read face. Measure loads a glyph's unhinted outline with no transform and
 * reports its advance and control box. Render loads the glyph again under a horizontal scale and
 * shift, then copies the antialiased bitmap out as floats. Both calls set the character size each
 * time, at 72 dpi so that points equal pixels. Render leaves its transform on the face, which is
 * why Measure clears it first. Open must have succeeded before either call is made.
 */
#include "platform/d3dapp/typeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>

namespace platform {

namespace {

FT_Face Face(void *face)
{
    return static_cast<FT_Face>(face);
}

}  // namespace

CTypeface::~CTypeface()
{
    // The face goes before the library, because the face belongs to the library and would be left
    // pointing into freed state.
    if (m_face)
        FT_Done_Face(Face(m_face));
    if (m_library)
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

bool CTypeface::Open(const std::string &fontFile, std::string &reason)
{
    if (!m_library) {
        FT_Library library;
        if (FT_Init_FreeType(&library) != 0) {
            reason = "FreeType does not start";
            return false;
        }
        m_library = library;
    }
    FT_Face face;
    if (FT_New_Face(static_cast<FT_Library>(m_library), fontFile.c_str(), 0, &face) != 0) {
        reason = "FreeType cannot read " + fontFile;
        return false;
    }
    // The old face is released only after the new file has opened, so a failed Open keeps the
    // previous face usable.
    if (m_face)
        FT_Done_Face(Face(m_face));
    m_face = face;
    return true;
}

bool CTypeface::Measure(uint32_t codepoint, float pixelSize, t_glyph_box &box)
{
    FT_Face face = Face(m_face);
    FT_Set_Transform(face, nullptr, nullptr);
    // The size is 26.6 fixed point: a pixelSize of 12.5 becomes 800.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64)), 72, 72);
    if (FT_Load_Char(face, codepoint, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return false;
    FT_BBox cbox;
    FT_Outline_Get_CBox(&face->glyph->outline, &cbox);
    // FreeType's values are 26.6 and are divided by 64 here. A glyph with no outline points, such
    // as a space, reports no ink.
    box = {face->glyph->advance.x / 64.0f, cbox.xMin / 64.0f, cbox.xMax / 64.0f, cbox.yMin / 64.0f,
           cbox.yMax / 64.0f, face->glyph->outline.n_points > 0};
    return true;
}

bool CTypeface::Render(uint32_t codepoint, float pixelSize, float xScale, float xShift, t_glyph_raster &raster)
{
    FT_Face face = Face(m_face);
    // The matrix is 16.16 fixed point and scales x only: xScale 0.75 gives 49152, while y stays at
    // 1.0 (0x10000). The shift is 26.6, so 2.5 pixels gives 160.
    FT_Matrix matrix = {static_cast<FT_Fixed>(std::lround(xScale * 65536)), 0, 0, 0x10000};
    FT_Vector delta = {static_cast<FT_Pos>(std::lround(xShift * 64)), 0};
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64)), 72, 72);
    FT_Set_Transform(face, &matrix, &delta);
    if (FT_Load_Char(face, codepoint, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_RENDER) != 0)
        return false;
    const FT_Bitmap &bitmap = face->glyph->bitmap;
    raster.width = static_cast<int>(bitmap.width);
    raster.height = static_cast<int>(bitmap.rows);
    raster.left = face->glyph->bitmap_left;
    raster.top = face->glyph->bitmap_top;
    raster.coverage.resize(static_cast<size_t>(raster.width) * raster.height);
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x)
            raster.coverage[static_cast<size_t>(y) * raster.width + x] = bitmap.buffer[y * bitmap.pitch + x] / 255.0f;
    return true;
}

}  // namespace platform
