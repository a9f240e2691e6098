/*
 * Cellular noise. For a point, CellNoise looks at the 3 × 3 cells around the one it falls in. Each
 * cell's point comes from a hash of its wrapped cell coordinates and the seed. It keeps the two
 * smallest distances and the hash of the nearest cell. CellTone rehashes that id into [0, 1).
 */
#include "cell_noise.h"

#include <cmath>

namespace {

uint32_t Mix32(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

int WrapCell(int i, int period)
{
    // C++ % keeps the sign of i, so negatives are shifted up: -1 with period 8 wraps to 7.
    int m = i % period;
    return m < 0 ? m + period : m;
}

}  // namespace

t_cell_sample CellNoise(float x, float y, int periodX, int periodY, uint32_t seed)
{
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    // The 1e9 distances are replaced by the first cells checked.
    t_cell_sample sample = {1e9f, 1e9f, 0};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int cx = ix + dx, cy = iy + dy;
            // Wrapping the cell coordinates before hashing makes cells periodX apart identical,
            // which is what makes the tiles seamless.
            uint32_t id = Mix32(static_cast<uint32_t>(WrapCell(cx, periodX)) * 0x9E3779B1u ^
                                Mix32(static_cast<uint32_t>(WrapCell(cy, periodY)) + seed * 0x85EBCA77u));
            // The low 16 bits place the point across the cell and the high 16 bits down it, each
            // in [0, 1).
            float px = cx + (id & 0xFFFF) / 65536.0f, py = cy + (id >> 16) / 65536.0f;
            float d = std::hypot(px - x, py - y);
            if (d < sample.f1) {
                sample.f2 = sample.f1;
                sample.f1 = d;
                sample.id = id;
            } else if (d < sample.f2) {
                sample.f2 = d;
            }
        }
    return sample;
}

float CellTone(uint32_t id, uint32_t salt)
{
    // The low 24 bits divided by 2^24 give a value in [0, 1).
    return (Mix32(id ^ (salt * 0x27D4EB2Fu)) & 0xFFFFFF) / 16777216.0f;
}
