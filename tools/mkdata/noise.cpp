/*
 * Gradient noise on an integer lattice. A hash of the seed and a lattice point picks one of twelve
 * gradients, and GradientNoise dots the eight surrounding corners' gradients with their offsets to
 * the sample point, then blends them with a smooth fade. Wrapping the x and y lattice indices by
 * the period makes the field repeat. FractalNoise stacks octaves of it, and TileNoise maps texels
 * to lattice units.
 */
#include "noise.h"

#include <cmath>

namespace {

uint32_t Hash(int32_t x, int32_t y, int32_t z, uint32_t seed)
{
    // The seed and then each coordinate are folded in by multiplies, 13-bit rotations and
    // xor-shifts, mixing them into all 32 bits.
    uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13 | h >> 19) * 5 + 0xE6546B64u;
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h = (h << 13 | h >> 19) * 5 + 0xE6546B64u;
    h ^= static_cast<uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

// The dot product of the lattice point's gradient (one of the twelve cube-edge
// directions) with the offset from it.
float Corner(int32_t x, int32_t y, int32_t z, float dx, float dy, float dz, uint32_t seed)
{
    static const float kGradients[12][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1}, {-1, 0, 1},
                                            {1, 0, -1}, {-1, 0, -1}, {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}};
    const float *g = kGradients[Hash(x, y, z, seed) % 12];
    return g[0] * dx + g[1] * dy + g[2] * dz;
}

float Fade(float t)
{
    // 6t^5 - 15t^4 + 10t^3: 0 at 0, 0.5 at 0.5 and 1 at 1, with zero slope and curvature at both
    // ends, so cells join without creases.
    return t * t * t * (t * (t * 6 - 15) + 10);
}

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

int32_t Wrap(int32_t i, int period)
{
    // A period of zero or less turns wrapping off; negative indices wrap up, as in Wrap(-1, 4) =
    // 3.
    if (period <= 0)
        return i;
    int32_t m = i % period;
    return m < 0 ? m + period : m;
}

}  // namespace

float GradientNoise(float x, float y, float z, uint32_t seed, int period)
{
    float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy), iz = static_cast<int32_t>(fz);
    float dx = x - fx, dy = y - fy, dz = z - fz;
    // Only x and y wrap: with period 4 and ix = 3, x1 is 0, so the right edge reuses the gradients
    // of the left edge and the field is seamless.
    int32_t x0 = Wrap(ix, period), x1 = Wrap(ix + 1, period);
    int32_t y0 = Wrap(iy, period), y1 = Wrap(iy + 1, period);
    float u = Fade(dx), v = Fade(dy), w = Fade(dz);
    float c[2][2][2];
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                c[k][j][i] = Corner(i ? x1 : x0, j ? y1 : y0, iz + k, dx - i, dy - j, dz - k, seed);
    float near = Lerp(Lerp(c[0][0][0], c[0][0][1], u), Lerp(c[0][1][0], c[0][1][1], u), v);
    float far = Lerp(Lerp(c[1][0][0], c[1][0][1], u), Lerp(c[1][1][0], c[1][1][1], u), v);
    return Lerp(near, far, w);
}

float FractalNoise(float x, float y, float z, int octaves, uint32_t seed, int period)
{
    float sum = 0, amplitude = 1, total = 0;
    for (int octave = 0; octave < octaves; ++octave) {
        // Each octave gets seed + 101 * octave as its own field, and doubling the period along
        // with the coordinates keeps every octave repeating over the same span.
        sum += amplitude * GradientNoise(x, y, z, seed + static_cast<uint32_t>(octave) * 101u, period);
        total += amplitude;
        amplitude *= 0.5f;
        x *= 2;
        y *= 2;
        z *= 2;
        period *= 2;
    }
    return sum / total * 1.4f;
}

float TileNoise(float x, float y, int side, int period, int octaves, uint32_t seed)
{
    // With side 256 and period 8, f is 1/32, so texel 256 lands on lattice 8, one full period, and
    // matches texel 0; z stays at 0.5 for every texel.
    float f = static_cast<float>(period) / side;
    return FractalNoise(x * f, y * f, 0.5f, octaves, seed, period);
}
