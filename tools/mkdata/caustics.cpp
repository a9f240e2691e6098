#include "caustics.h"

#include "COMMON/angles.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kCausticsSide = 128;
constexpr int kPhotonsPerSide = 256;

// One wave of the surface: whole cycles across the tile (kx, ky) and over the loop
// (cycles), so that the surface repeats in space and in time.
struct t_wave {
    int kx, ky, cycles;
    float amplitude, phase;
};

const t_wave kWaves[] = {
    {3, 4, 1, 0.50f, 0.3f},  {-5, 2, 2, 0.42f, 1.9f}, {4, -4, -1, 0.38f, 4.1f}, {2, 6, 2, 0.30f, 2.6f},
    {-6, -3, -2, 0.26f, 5.2f}, {7, 1, 3, 0.18f, 0.9f}, {1, -7, -3, 0.16f, 3.7f}, {5, 5, 1, 0.14f, 1.4f},
};

// The surface's slope at (x, y) texels and time t (0..1 over the loop).
void Slope(float x, float y, float t, float &sx, float &sy)
{
    sx = sy = 0;
    for (const t_wave &w : kWaves) {
        float k = kTwoPi / kCausticsSide;
        float arg = k * (w.kx * x + w.ky * y) + kTwoPi * w.cycles * t + w.phase;
        float c = w.amplitude * std::cos(arg);
        sx += c * k * w.kx;
        sy += c * k * w.ky;
    }
}

// Where a texel index, however far off the tile, lands on the repeating tile.
int OnCausticsTile(int i)
{
    return (i % kCausticsSide + kCausticsSide) % kCausticsSide;
}

}  // namespace

CImage PaintCausticFrame(int frame)
{
    // Light falls through the surface and bends by its slope; where the bent rays
    // gather on the floor below, the floor is bright.
    const float depth = 36.0f, t = static_cast<float>(frame) / kCausticFrames;
    const float step = static_cast<float>(kCausticsSide) / kPhotonsPerSide;
    std::vector<float> light(kCausticsSide * kCausticsSide, 0.0f);
    for (int j = 0; j < kPhotonsPerSide; ++j)
        for (int i = 0; i < kPhotonsPerSide; ++i) {
            float x = (i + 0.5f) * step, y = (j + 0.5f) * step, sx, sy;
            Slope(x, y, t, sx, sy);
            float fx = x + depth * sx - 0.5f, fy = y + depth * sy - 0.5f;
            int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
            float ax = fx - x0, ay = fy - y0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    light[OnCausticsTile(y0 + dy) * kCausticsSide + OnCausticsTile(x0 + dx)] +=
                        (dx ? ax : 1 - ax) * (dy ? ay : 1 - ay);
                }
        }
    const float mean = static_cast<float>(kPhotonsPerSide * kPhotonsPerSide) / (kCausticsSide * kCausticsSide);
    CImage image(kCausticsSide, kCausticsSide);
    for (int y = 0; y < kCausticsSide; ++y)
        for (int x = 0; x < kCausticsSide; ++x) {
            // A little softening, wrapping round the tile, hides the single rays.
            float sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    sum += light[OnCausticsTile(y + dy) * kCausticsSide + OnCausticsTile(x + dx)] * (dx ? 1 : 2) *
                           (dy ? 1 : 2);
            float v = std::clamp(sum / 16 / mean * 0.5f - 0.22f, 0.0f, 1.0f);
            v = std::pow(v, 0.8f);
            image.At(x, y) = {0.25f + 0.75f * v, 0.55f + 0.45f * v, 0.65f + 0.35f * v, 0.3f + 0.7f * v};
        }
    return image;
}
