#pragma once

#include <cstdint>
#include <vector>

// DejaVu Sans Bold through FreeType, found with fontconfig: the one typeface of every
// picture mkdata draws. A missing typeface ends the run, naming its package.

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
    CTypeface();
    ~CTypeface();
    CTypeface(const CTypeface &) = delete;
    CTypeface &operator=(const CTypeface &) = delete;

    t_glyph_box Measure(uint32_t codepoint, float pixelSize);
    // The glyph rendered at the pixel size, stretched across by xScale; the pen
    // starts xShift pixels to the right.
    t_glyph_raster Render(uint32_t codepoint, float pixelSize, float xScale = 1, float xShift = 0);

private:
    void *m_library;
    void *m_face;
};
