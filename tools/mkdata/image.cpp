/*
 * Holds the colour arithmetic and the CImage operations that the painters build on: linear mixing,
 * straight-alpha "over" compositing with a coverage factor, and area-weighted resampling.
 */
#include "image.h"

#include <algorithm>
#include <cmath>

t_rgba Mix(const t_rgba &a, const t_rgba &b, float t)
{
    // t is not clamped, so values outside 0..1 extrapolate. For example, mixing r 0.2 and 0.6 at t
    // 0.25 gives 0.3.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void BlendOver(t_rgba &pixel, const t_rgba &c, float coverage)
{
    // Coverage scales the top colour's alpha, so a mask edge at 0.5 paints half as strongly. The
    // clamp keeps the result within 0..1.
    float top = std::clamp(c.a * coverage, 0.0f, 1.0f);
    float alpha = top + pixel.a * (1 - top);
    // Both layers are fully transparent here. The pixel keeps c's colour at zero alpha, which
    // avoids dividing by zero below.
    if (alpha <= 0) {
        pixel = {c.r, c.g, c.b, 0};
        return;
    }
    // Each channel is the alpha-weighted sum divided by the result alpha. For example, a top alpha
    // of 0.5 over an opaque pixel gives alpha 1 and an even mix of the two colours.
    auto channel = [&](float over, float under) { return (over * top + under * pixel.a * (1 - top)) / alpha; };
    pixel = {channel(c.r, pixel.r), channel(c.g, pixel.g), channel(c.b, pixel.b), alpha};
}

CImage::CImage(int width, int height, const t_rgba &fill)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height, fill)
{
}

CImage CImage::Resampled(int width, int height) const
{
    CImage out(width, height);
    // These are the source pixels per output pixel. Output pixel x covers source span [x*sx,
    // (x+1)*sx), and each texel is weighted by its overlap. Halving 4 to 2 gives sx 2, so each
    // output pixel averages two whole texels.
    double sx = static_cast<double>(m_width) / width, sy = static_cast<double>(m_height) / height;
    for (int y = 0; y < height; ++y) {
        double y0 = y * sy, y1 = (y + 1) * sy;
        for (int x = 0; x < width; ++x) {
            double x0 = x * sx, x1 = (x + 1) * sx;
            double r = 0, g = 0, b = 0, a = 0, area = 0;
            for (int j = static_cast<int>(y0); j < std::min<double>(y1, m_height); ++j) {
                double wy = std::min<double>(j + 1, y1) - std::max<double>(j, y0);
                for (int i = static_cast<int>(x0); i < std::min<double>(x1, m_width); ++i) {
                    double w = wy * (std::min<double>(i + 1, x1) - std::max<double>(i, x0));
                    const t_rgba &p = At(i, j);
                    r += p.r * p.a * w;
                    g += p.g * p.a * w;
                    b += p.b * p.a * w;
                    a += p.a * w;
                    area += w;
                }
            }
            t_rgba &o = out.At(x, y);
            // When a is 0 the colour stays at the output's default zero fill, because dividing by
            // a would fail.
            o.a = static_cast<float>(a / area);
            if (a > 0)
                o = {static_cast<float>(r / a), static_cast<float>(g / a), static_cast<float>(b / a), o.a};
        }
    }
    return out;
}
