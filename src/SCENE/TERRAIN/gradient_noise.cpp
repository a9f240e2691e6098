/*
 * Gradient noise over a unit lattice. The tables (a permutation and unit gradients) are filled
 * once, either lazily by the first PerlinNoise3 call or by InitNoiseTables, and every later call
 * reads them. Each coordinate splits into a wrapped cell index and offsets from the cell's two
 * faces. The permutation hashes each of the eight cell corners to a 3D gradient, and each corner
 * contributes the dot product of its gradient with the offset to that corner. The eight values are
 * blended with a smoothstep weight per axis: x first, then y, then z.
 */
#include "SCENE/TERRAIN/gradient_noise.h"

#include "platform/win/crt_rand.h"

#include <cmath>

namespace {

constexpr int kSize = 256;
constexpr int kMask = 255;
constexpr int kEntries = kSize + kSize + 2;  // the first 258 repeated, so lookups need no wrap
constexpr float kOffset = 4096.0f;           // keeps moderately negative coordinates positive

int g_permutation[kEntries];
float g_gradient1[kEntries];
float g_gradient2[kEntries][2];
float g_gradient3[kEntries][3];
bool g_tablesEmpty = true;

float RandomComponent()
{
    // Draws rand modulo 512, minus 256, over 256, giving a value in [-1, 255/256]; a draw of 384
    // gives 0.5.
    return static_cast<float>((platform::CrtRand() % (kSize + kSize)) - kSize) / kSize;
}

// A zero vector (every component drawn as 0) stays zero rather than becoming NaN.
template <int N>
void Normalise(float (&vector)[N])
{
    float sum = 0.0f;
    for (float component : vector)
        sum += component * component;
    const float length = std::sqrt(sum);
    if (length > 0.0f)
        for (float &component : vector)
            component /= length;
}

float SCurve(float t) { return t * t * (3.0f - 2.0f * t); }
float Lerp(float t, float a, float b) { return a + t * (b - a); }

struct t_axis {
    int b0, b1;
    float r0, r1;
};

t_axis Axis(float coordinate)
{
    // The int cast truncates toward zero, which equals floor only for non-negative t: -1.5 becomes
    // 4094.5, whole 4094, offsets 0.5 and -0.5. Since 4096 is a multiple of 256, the shift leaves
    // cell indices modulo 256 unchanged.
    const float t = coordinate + kOffset;
    const int whole = static_cast<int>(t);
    // b1 wraps 255 to 0. r0 is the offset from the low corner, and r1, always negative, the offset
    // from the high corner.
    return {whole & kMask, (whole + 1) & kMask, t - whole, t - whole - 1.0f};
}

float Corner(int index, float rx, float ry, float rz)
{
    const float *q = g_gradient3[index];
    return rx * q[0] + ry * q[1] + rz * q[2];
}

}  // namespace

void InitNoiseTables()
{
    int i;
    // The loop leaves i at kSize; the shuffle below counts it down from 255 to 1, swapping each
    // entry with one drawn from the whole table.
    for (i = 0; i < kSize; ++i) {
        g_permutation[i] = i;
        g_gradient1[i] = RandomComponent();
        for (float &component : g_gradient2[i])
            component = RandomComponent();
        Normalise(g_gradient2[i]);
        for (float &component : g_gradient3[i])
            component = RandomComponent();
        Normalise(g_gradient3[i]);
    }
    while (--i) {
        const int j = platform::CrtRand() % kSize;
        const int kept = g_permutation[i];
        g_permutation[i] = g_permutation[j];
        g_permutation[j] = kept;
    }
    // Copying 258 entries past the first 256 keeps every sum of a permutation value and a cell
    // index (at most 510) in range.
    for (i = 0; i < kSize + 2; ++i) {
        g_permutation[kSize + i] = g_permutation[i];
        g_gradient1[kSize + i] = g_gradient1[i];
        for (int k = 0; k < 2; ++k)
            g_gradient2[kSize + i][k] = g_gradient2[i][k];
        for (int k = 0; k < 3; ++k)
            g_gradient3[kSize + i][k] = g_gradient3[i][k];
    }
    g_tablesEmpty = false;
}

float PerlinNoise3(const float point[3])
{
    if (g_tablesEmpty)
        InitNoiseTables();
    const t_axis x = Axis(point[0]), y = Axis(point[1]), z = Axis(point[2]);
    // The x cell picks i and j, adding the y cell gives four row hashes, and Corner adds the z
    // cell, so each corner's gradient index is a chain of three lookups.
    const int i = g_permutation[x.b0];
    const int j = g_permutation[x.b1];
    const int b00 = g_permutation[i + y.b0];
    const int b10 = g_permutation[j + y.b0];
    const int b01 = g_permutation[i + y.b1];
    const int b11 = g_permutation[j + y.b1];
    // The weights come from the low-corner offsets, so a point on a cell face takes that face's
    // corners alone.
    const float sx = SCurve(x.r0), sy = SCurve(y.r0), sz = SCurve(z.r0);

    float a = Lerp(sx, Corner(b00 + z.b0, x.r0, y.r0, z.r0), Corner(b10 + z.b0, x.r1, y.r0, z.r0));
    float b = Lerp(sx, Corner(b01 + z.b0, x.r0, y.r1, z.r0), Corner(b11 + z.b0, x.r1, y.r1, z.r0));
    const float near = Lerp(sy, a, b);
    a = Lerp(sx, Corner(b00 + z.b1, x.r0, y.r0, z.r1), Corner(b10 + z.b1, x.r1, y.r0, z.r1));
    b = Lerp(sx, Corner(b01 + z.b1, x.r0, y.r1, z.r1), Corner(b11 + z.b1, x.r1, y.r1, z.r1));
    const float far = Lerp(sy, a, b);
    return Lerp(sz, near, far);
}
