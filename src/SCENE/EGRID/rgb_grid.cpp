/*
 * Paints and filters an image in a pixel buffer whose address, stride, pitch and size Init only
 * records. ApplyBrush centres a CRegion brush on a point and clips it to the grid. Then, by mode,
 * it blends a colour into each covered pixel with the brush element as weight, writes the
 * brush-weighted mean of the covered pixels into the centre pixel, or blurs each covered pixel in
 * place. ApplyFilter runs the sampling mode at every pixel of a rectangle. Channels are the bytes
 * of an unsigned int, low byte first; the colour blends keep the old top byte.
 */
#include "SCENE/EGRID/rgb_grid.h"

#include "COMMON/reporters.h"
#include "SCENE/EGRID/region.h"
#include "platform/win/crt_rand.h"

#include <algorithm>

namespace {

// k 0 is the low byte.
unsigned int Byte(unsigned int colour, int k)
{
    return (colour >> (8 * k)) & 0xFFu;
}

// Truncated toward zero, then clamped; compared before converting so that no value
// is out of the integer's range.
unsigned int ClampChannel(float v)
{
    // The negated test also sends NaN to 0.
    if (!(v > 0.0f))
        return 0;
    if (v >= 255.0f)
        return 255;
    return static_cast<unsigned int>(v);
}

// Channels 0 to 2 of a and b through f, alpha of a.
template <typename F>
unsigned int CombineChannels(unsigned int a, unsigned int b, F f)
{
    // Only the low three bytes are combined; b's top byte is ignored.
    unsigned int result = a & 0xFF000000u;
    for (int k = 0; k < 3; ++k)
        result |= ClampChannel(f(static_cast<float>(Byte(a, k)), static_cast<float>(Byte(b, k)))) << (8 * k);
    return result;
}

// The pixels of the grid under a brush centred on (x, y): columns x0..x1 - 1 and
// rows y0..y1 - 1; brush element (u, v) lies over pixel (left + u, top + v).
struct t_brush_clip {
    int left, top;
    int x0, y0, x1, y1;
};

bool ClipBrush(int x, int y, CRegion *brush, int sizeX, int sizeY, t_brush_clip *clip)
{
    // Example: a 5-wide brush at x 1 gives left -1 and x0 0, so pixel 0 takes brush column 1.
    // Returns false when the brush misses the grid entirely.
    clip->left = x - (brush->SizeX() >> 1);
    clip->top = y - (brush->SizeY() >> 1);
    clip->x0 = std::max(clip->left, 0);
    clip->y0 = std::max(clip->top, 0);
    clip->x1 = std::min(clip->left + brush->SizeX(), sizeX);
    clip->y1 = std::min(clip->top + brush->SizeY(), sizeY);
    return clip->x0 < clip->x1 && clip->y0 < clip->y1;
}

}  // namespace

int CRGBGrid::Init(void *data, int stride, int pitch, int sx, int sy)
{
    ASSERT(data);
    m_pixels = data;
    m_stride = stride;
    m_pitch = pitch;
    m_sizeX = sx;
    m_sizeY = sy;
    return 1;
}

void CRGBGrid::Set(unsigned int colour)
{
    for (int y = 0; y < m_sizeY; ++y)
        for (int x = 0; x < m_sizeX; ++x)
            (*this)(x, y) = colour;
}

void CRGBGrid::SetRandom()
{
    for (int y = 0; y < m_sizeY; ++y)
        for (int x = 0; x < m_sizeX; ++x)
            (*this)(x, y) = static_cast<unsigned int>(platform::CrtRand());
}

void CRGBGrid::ApplyBrush(int x, int y, int mode, CRegion *brush, unsigned int colour)
{
    t_brush_clip c;
    if (!ClipBrush(x, y, brush, m_sizeX, m_sizeY, &c))
        return;

    switch (mode) {
    case kBrushDraw:
    case kBrushAdd:
    case kBrushSubtract:
    case kBrushMultiply: {
        unsigned int (*combine)(unsigned int, unsigned int, float) =
            mode == kBrushDraw ? DrawColors : mode == kBrushAdd ? AddColors : mode == kBrushSubtract ? SubColors : MulColors;
        for (int py = c.y0; py < c.y1; ++py)
            for (int px = c.x0; px < c.x1; ++px)
                (*this)(px, py) = combine((*this)(px, py), colour, brush->Value(px - c.left, py - c.top));
        break;
    }
    case kBrushSample: {
        // The mean is written to (x, y), so a centre off the grid samples nothing, even when the
        // brush overlaps the grid.
        if (x < 0 || y < 0 || x >= m_sizeX || y >= m_sizeY)
            break;
        float acc[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (int py = c.y0; py < c.y1; ++py)
            for (int px = c.x0; px < c.x1; ++px)
                FilterColors((*this)(px, py), brush->Value(px - c.left, py - c.top), acc);
        // The divisor counts covered pixels, not weights. A 2x2 clip with every weight 0.5 over a
        // channel of 200 gives 400 / 4 = 100.
        const float count = static_cast<float>((c.x1 - c.x0) * (c.y1 - c.y0));
        unsigned int result = 0;
        for (int k = 0; k < 4; ++k)
            result |= ClampChannel(acc[k] / count) << (8 * k);
        (*this)(x, y) = result;
        break;
    }
    case kBrushSoften01:
    case kBrushSoften05:
    case kBrushSoften10: {
        const float t = mode == kBrushSoften01 ? 0.1f : mode == kBrushSoften05 ? 0.5f : 1.0f;
        // In place, row by row, so later pixels read neighbours that are already softened; the
        // blur modes work the same way.
        for (int py = c.y0; py < c.y1; ++py)
            for (int px = c.x0; px < c.x1; ++px)
                Blur1x1(px, py, t);
        break;
    }
    case kBrushBlur3x3:
        for (int py = c.y0; py < c.y1; ++py)
            for (int px = c.x0; px < c.x1; ++px)
                Blur3x3(px, py);
        break;
    case kBrushBlur5x5:
        for (int py = c.y0; py < c.y1; ++py)
            for (int px = c.x0; px < c.x1; ++px)
                BlurNxN(px, py, 5);
        break;
    default:
        break;
    }
}

void CRGBGrid::ApplyFilter(int from[2], int to[2], CRegion *brush)
{
    // from is inclusive and to exclusive, each clamped to the grid.
    const int x0 = std::max(from[0], 0);
    const int y0 = std::max(from[1], 0);
    const int x1 = std::min(to[0], m_sizeX);
    const int y1 = std::min(to[1], m_sizeY);
    // Each sample writes its pixel before the next pixel reads it, so the filter feeds on its own
    // output.
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px)
            ApplyBrush(px, py, kBrushSample, brush, 0);
}

unsigned int CRGBGrid::DrawColors(unsigned int a, unsigned int b, float w)
{
    // w 0 keeps a and w 1 gives b. p 100, q 200 and w 0.25 give 125.
    return CombineChannels(a, b, [w](float p, float q) { return (1.0f - w) * p + w * q; });
}

unsigned int CRGBGrid::AddColors(unsigned int a, unsigned int b, float w)
{
    return CombineChannels(a, b, [w](float p, float q) { return p + w * q; });
}

unsigned int CRGBGrid::SubColors(unsigned int a, unsigned int b, float w)
{
    return CombineChannels(a, b, [w](float p, float q) { return p - w * q; });
}

unsigned int CRGBGrid::MulColors(unsigned int a, unsigned int b, float w)
{
    // Raw bytes, not fractions of 255, are multiplied: p 10, q 20 and w 0.5 give 100, and larger
    // products clamp at 255.
    return CombineChannels(a, b, [w](float p, float q) { return p * q * w; });
}

unsigned int CRGBGrid::ScaleColor(unsigned int a, float f)
{
    // Colour channels are scaled by f and the top byte is kept: 200 at f 0.5 gives 100.
    return CombineChannels(a, 0, [f](float p, float) { return p * f; });
}

void CRGBGrid::FilterColors(unsigned int a, float w, float acc[4])
{
    // All four bytes, top byte included, are weighted into acc for the sampling mode's mean.
    for (int k = 0; k < 4; ++k)
        acc[k] += w * static_cast<float>(Byte(a, k));
}

void CRGBGrid::Blur1x1(int x, int y, float t)
{
    const int neighbours[4][2] = {{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}};
    const bool present[4] = {y - 1 >= 1, y + 1 < m_sizeY, x - 1 >= 1, x + 1 < m_sizeX};
    int sum[4] = {0, 0, 0, 0};
    int d = 0;
    for (int n = 0; n < 4; ++n) {
        if (!present[n])
            continue;
        const unsigned int p = (*this)(neighbours[n][0], neighbours[n][1]);
        for (int k = 0; k < 4; ++k)
            sum[k] += static_cast<int>(Byte(p, k));
        ++d;
    }
    const unsigned int pixel = (*this)(x, y);
    unsigned int result = 0;
    for (int k = 0; k < 4; ++k) {
        // With d neighbours found, the result is (t * sum + ((1 - t) * d + 1) * own) / (d + 1). t
        // 1 gives the plain mean and t 0 leaves the pixel as it was. Example: t 0.5, four
        // neighbours of 200 and own 100 give (400 + 300) / 5 = 140.
        const float own = ((1.0f - t) * d + 1.0f) * static_cast<float>(Byte(pixel, k));
        result |= ClampChannel((t * sum[k] + own) / (d + 1)) << (8 * k);
    }
    (*this)(x, y) = result;
}

void CRGBGrid::Blur3x3(int x, int y)
{
    const unsigned int pixel = (*this)(x, y);
    int sum[4];
    for (int k = 0; k < 4; ++k)
        sum[k] = static_cast<int>(Byte(pixel, k));
    // The centre counts once; a neighbour counts only if ServesAsNeighbour accepts it.
    int count = 1;
    for (int ny = y - 1; ny <= y + 1; ++ny)
        for (int nx = x - 1; nx <= x + 1; ++nx) {
            if ((nx == x && ny == y) || !ServesAsNeighbour(nx, ny))
                continue;
            const unsigned int p = (*this)(nx, ny);
            for (int k = 0; k < 4; ++k)
                sum[k] += static_cast<int>(Byte(p, k));
            ++count;
        }
    StoreMean(x, y, sum, count);
}

void CRGBGrid::BlurNxN(int x, int y, int n)
{
    const int half = n / 2;
    int sum[4] = {0, 0, 0, 0};
    // The centre is part of this window and must pass the same test. If no position passes, the
    // pixel stays as it is.
    int count = 0;
    for (int ny = y - half; ny <= y + half; ++ny)
        for (int nx = x - half; nx <= x + half; ++nx) {
            if (!ServesAsNeighbour(nx, ny))
                continue;
            const unsigned int p = (*this)(nx, ny);
            for (int k = 0; k < 4; ++k)
                sum[k] += static_cast<int>(Byte(p, k));
            ++count;
        }
    if (count > 0)
        StoreMean(x, y, sum, count);
}

void CRGBGrid::StoreMean(int x, int y, const int sum[4], int count)
{
    unsigned int result = 0;
    // Integer division truncates: a sum of 301 over 2 gives 150.
    for (int k = 0; k < 4; ++k)
        result |= static_cast<unsigned int>(std::clamp(sum[k] / count, 0, 255)) << (8 * k);
    (*this)(x, y) = result;
}
