/*
 * Wraps the platform typeface so that any failure ends the run. The constructor finds and opens
 * the bold sans font file. Measure and Render return a glyph's box or raster, or call Fail naming
 * the code point.
 */
#include "typeface.h"

#include "mkdata_fail.h"

#include "platform/d3dapp/font_atlas.h"

#include <string>

CTypeface::CTypeface()
{
    std::string file = platform::FindBoldSansFont();
    // An empty path means the lookup found no font file.
    if (file.empty())
        Fail("the typeface DejaVu Sans Bold is missing: install the package fonts-dejavu-core");
    std::string reason;
    if (!m_face.Open(file, reason))
        Fail("%s", reason.c_str());
}

t_glyph_box CTypeface::Measure(uint32_t codepoint, float pixelSize)
{
    t_glyph_box box;
    if (!m_face.Measure(codepoint, pixelSize, box))
        Fail("FreeType cannot load the glyph U+%04X", static_cast<unsigned>(codepoint));
    return box;
}

t_glyph_raster CTypeface::Render(uint32_t codepoint, float pixelSize, float xScale, float xShift)
{
    t_glyph_raster raster;
    if (!m_face.Render(codepoint, pixelSize, xScale, xShift, raster))
        Fail("FreeType cannot render the glyph U+%04X", static_cast<unsigned>(codepoint));
    return raster;
}
