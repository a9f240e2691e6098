#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One font file opened with FreeType, its glyphs measured and rendered unhinted at any
// pixel size, so that pictures drawn from it do not depend on the hinter.

namespace platform {

// One glyph's coverage, 0..1, width x height, row 0 at the top; left and top place
// it relative to the pen on the baseline (top upwards).
struct t_glyph_raster {
    int width = 0, height = 0;
    int left = 0, top = 0;
    std::vector<float> coverage;
};

// The outline's extent at a pixel size, relative to the pen on the baseline, y up.
struct t_glyph_box {
    float advance;
    float xMin, xMax, yMin, yMax;
    bool hasInk;
};

class CTypeface {
public:
    CTypeface() = default;
    ~CTypeface();
    CTypeface(const CTypeface &) = delete;
    CTypeface &operator=(const CTypeface &) = delete;

    // False with the reason when FreeType cannot start or read the file.
    bool Open(const std::string &fontFile, std::string &reason);

    // False when the glyph cannot be loaded (a damaged font).
    bool Measure(uint32_t codepoint, float pixelSize, t_glyph_box &box);
    // The glyph rendered at the pixel size, stretched across by xScale, the pen
    // starting xShift pixels to the right. False when the glyph cannot be rendered.
    bool Render(uint32_t codepoint, float pixelSize, float xScale, float xShift, t_glyph_raster &raster);

private:
    void *m_library = nullptr;  // FT_Library
    void *m_face = nullptr;     // FT_Face
};

}  // namespace platform
