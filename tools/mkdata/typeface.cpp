#include "typeface.h"

#include "mkdata_fail.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <string>

namespace {

// The file of DejaVu Sans Bold, or an empty string: fontconfig's nearest match is
// refused when it is another family, so a substitute never changes the pictures.
std::string FindDejaVuSansBold()
{
    std::string file;
    FcConfig *config = FcInitLoadConfigAndFonts();
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>("DejaVu Sans:bold"));
    if (!config || !pattern)
        Fail("fontconfig does not start");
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
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return file;
}

FT_Face Face(void *face)
{
    return static_cast<FT_Face>(face);
}

}  // namespace

CTypeface::CTypeface() : m_library(nullptr), m_face(nullptr)
{
    std::string file = FindDejaVuSansBold();
    if (file.empty())
        Fail("the typeface DejaVu Sans Bold is missing: install the package fonts-dejavu-core");
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0)
        Fail("FreeType does not start");
    m_library = library;
    FT_Face face;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0)
        Fail("FreeType cannot read %s", file.c_str());
    m_face = face;
}

CTypeface::~CTypeface()
{
    FT_Done_Face(Face(m_face));
    FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

t_glyph_box CTypeface::Measure(uint32_t codepoint, float pixelSize)
{
    FT_Face face = Face(m_face);
    FT_Set_Transform(face, nullptr, nullptr);
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64)), 72, 72);
    if (FT_Load_Char(face, codepoint, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        Fail("FreeType cannot load the glyph U+%04X", static_cast<unsigned>(codepoint));
    FT_BBox box;
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    bool ink = face->glyph->outline.n_points > 0;
    return {face->glyph->advance.x / 64.0f, box.xMin / 64.0f, box.xMax / 64.0f, box.yMin / 64.0f, box.yMax / 64.0f,
            ink};
}

t_glyph_raster CTypeface::Render(uint32_t codepoint, float pixelSize, float xScale, float xShift)
{
    FT_Face face = Face(m_face);
    FT_Matrix matrix = {static_cast<FT_Fixed>(std::lround(xScale * 65536)), 0, 0, 0x10000};
    FT_Vector delta = {static_cast<FT_Pos>(std::lround(xShift * 64)), 0};
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64)), 72, 72);
    FT_Set_Transform(face, &matrix, &delta);
    if (FT_Load_Char(face, codepoint, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_RENDER) != 0)
        Fail("FreeType cannot render the glyph U+%04X", static_cast<unsigned>(codepoint));
    const FT_Bitmap &bitmap = face->glyph->bitmap;
    t_glyph_raster raster;
    raster.width = static_cast<int>(bitmap.width);
    raster.height = static_cast<int>(bitmap.rows);
    raster.left = face->glyph->bitmap_left;
    raster.top = face->glyph->bitmap_top;
    raster.coverage.resize(static_cast<size_t>(raster.width) * raster.height);
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x)
            raster.coverage[static_cast<size_t>(y) * raster.width + x] = bitmap.buffer[y * bitmap.pitch + x] / 255.0f;
    return raster;
}
