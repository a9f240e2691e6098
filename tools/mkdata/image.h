#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// One colour in linear 0..1 channels with straight (not premultiplied) alpha.
struct t_rgba {
    float r, g, b, a;
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
t_rgba Mix(const t_rgba &a, const t_rgba &b, float t);
// Paints c over the pixel with c's alpha times coverage.
void BlendOver(t_rgba &pixel, const t_rgba &c, float coverage);

// A picture being composed: width x height colours, row 0 at the top.
class CImage {
public:
    CImage(int width, int height, const t_rgba &fill = {0, 0, 0, 0});

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    t_rgba &At(int x, int y) { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    const t_rgba &At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }

    // The picture scaled to the new size, each new pixel the coverage-weighted mean of
    // the pixels under it (colours weighted by alpha, so transparent texels do not
    // darken edges).
    CImage Resampled(int width, int height) const;

private:
    int m_width;
    int m_height;
    std::vector<t_rgba> m_pixels;
};
