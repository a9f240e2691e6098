// The region's fractal: midpoint displacement over a work array of the region's size,
// smoothed, scaled to its range and multiplied into the data.
#include "SCENE/EGRID/region.h"

#include <cstddef>
#include <new>

int CRegion::ApplyFractal()
{
    if (!fractalOn)
        return 1;
    const size_t n = static_cast<size_t>(sizeX) * static_cast<size_t>(sizeY);
    // Cleared, which also starts the four corners at 0.
    fdata = new (std::nothrow) float[n]();
    if (!fdata)
        return 0;

    GradientFractal2x2(0, 0, sizeX - 1, sizeY - 1, 15, 1.0f);
    for (float pass = fractalAmount; pass > 0.0f; pass -= 0.1f)
        FractalSmooth(0, 0, sizeX - 1, sizeY - 1, 0);

    float lo = 2.0e21f;
    float hi = -2.0e21f;
    for (size_t i = 0; i < n; ++i) {
        if (fdata[i] < lo)
            lo = fdata[i];
        if (fdata[i] > hi)
            hi = fdata[i];
    }
    const float scale = hi == lo ? 1.0f : 1.0f / (hi - lo);
    for (size_t i = 0; i < n; ++i)
        data[i] = (fdata[i] - lo * 0.5f) * data[i] * scale;

    delete[] fdata;
    fdata = nullptr;
    return 1;
}

// Each pass halves the block; the first three quarters recurse and the last one is
// taken by the loop itself. Left and bottom edges are dropped from the flags of the
// quarters whose neighbour below or to the left already computed them.
void CRegion::GradientFractal2x2(int x0, int y0, int x1, int y1, int flags, float level)
{
    while (x0 + 1 < x1 || y0 + 1 < y1) {
        if (level > fractalDepth) {
            GradientInterp2x2(x0, y0, x1, y1);
            return;
        }
        const float c00 = FValue(x0, y0);
        const float c10 = FValue(x1, y0);
        const float c01 = FValue(x0, y1);
        const float c11 = FValue(x1, y1);
        const int my = (y0 + y1) / 2;
        const int mx = (x0 + x1) / 2;
        if (flags & 1)
            FValue(x0, my) = (c00 + c01) / 2.0f + FractalValue(0);
        if (flags & 2)
            FValue(x1, my) = (c10 + c11) / 2.0f + FractalValue(0);
        if (flags & 4)
            FValue(mx, y0) = (c00 + c10) / 2.0f + FractalValue(0);
        if (flags & 8)
            FValue(mx, y1) = (c01 + c11) / 2.0f + FractalValue(0);
        FValue(mx, my) = (c00 + c10 + c01 + c11) / 4.0f + FractalValue(0);

        level += 1.0f;
        GradientFractal2x2(x0, y0, mx, my, flags & 15, level);
        GradientFractal2x2(mx, y0, x1, my, flags & 14, level);
        GradientFractal2x2(x0, my, mx, y1, flags & 11, level);
        x0 = mx;
        y0 = my;
        flags &= 10;
    }
}

// The weights reach (n - 1) / n at the far side, so the corners are put back after.
void CRegion::GradientInterp2x2(int x0, int y0, int x1, int y1)
{
    const float c00 = FValue(x0, y0);
    const float c10 = FValue(x1, y0);
    const float c01 = FValue(x0, y1);
    const float c11 = FValue(x1, y1);
    const float nx = static_cast<float>(x1 - x0 + 1);
    const float ny = static_cast<float>(y1 - y0 + 1);
    for (int i = 0; y0 + i <= y1; ++i) {
        const float fi = i / ny;
        const float left = fi * c01 + (1.0f - fi) * c00;
        const float right = fi * c11 + (1.0f - fi) * c10;
        for (int j = 0; x0 + j <= x1; ++j) {
            const float fj = j / nx;
            FValue(x0 + j, y0 + i) = fj * right + (1.0f - fj) * left;
        }
    }
    FValue(x0, y0) = c00;
    FValue(x1, y0) = c10;
    FValue(x0, y1) = c01;
    FValue(x1, y1) = c11;
}

// In place: interior, then bottom and top rows, then (from four rows up) the corners
// and the side columns. An array one element wide or high has no inner neighbour to
// use, so it is left alone.
void CRegion::FractalSmooth(int, int, int x1, int y1, int)
{
    const int sx = x1 + 1;
    const int sy = y1 + 1;
    if (sx < 2 || sy < 2)
        return;
    for (int y = 1; y < sy - 1; ++y)
        for (int x = 1; x < sx - 1; ++x)
            FValue(x, y) = (FValue(x, y) + FValue(x - 1, y) + FValue(x + 1, y) + FValue(x, y - 1) +
                            FValue(x, y + 1)) * 0.2f;
    for (int x = 1; x < sx - 1; ++x) {
        FValue(x, 0) = (FValue(x - 1, 0) + FValue(x, 0) + FValue(x + 1, 0) + FValue(x, 1)) * 0.25f;
        FValue(x, y1) = (FValue(x - 1, y1) + FValue(x, y1) + FValue(x + 1, y1) + FValue(x, y1 - 1)) * 0.25f;
    }
    if (sy < 4)
        return;
    FValue(0, 0) = (FValue(0, 0) + FValue(1, 0) + FValue(0, 1)) * 0.333f;
    FValue(x1, 0) = (FValue(x1, 0) + FValue(x1 - 1, 0) + FValue(x1, 1)) * 0.333f;
    for (int y = 1; y < sy - 1; ++y) {
        FValue(0, y) = (FValue(0, y - 1) + FValue(0, y) + FValue(1, y) + FValue(0, y + 1)) * 0.25f;
        FValue(x1, y) = (FValue(x1, y - 1) + FValue(x1, y) + FValue(x1 - 1, y) + FValue(x1, y + 1)) * 0.25f;
    }
    FValue(0, y1) = (FValue(0, y1) + FValue(1, y1) + FValue(0, y1 - 1)) * 0.333f;
    FValue(x1, y1) = (FValue(x1, y1) + FValue(x1 - 1, y1) + FValue(x1, y1 - 1)) * 0.333f;
}
