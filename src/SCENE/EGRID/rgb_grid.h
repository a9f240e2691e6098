#pragma once

#include "COMMON/root_object.h"

#include <cstddef>

class CRegion;

// Paints on 32-bit pixels in someone else's memory (a locked skin texture): the bytes
// of a pixel from the lowest are channels 0, 1, 2 and alpha, and colour arguments use
// the same layout. The grid owns nothing; copies address the same pixels. Every
// computed channel is truncated toward zero and clamped into 0 to 255. Nothing here
// allocates: brushes are applied many times a second on locked texture memory.
class CRGBGrid : public CRootObject {
public:
    // Brush modes of ApplyBrush.
    enum {
        kBrushDraw = 1,       // (1 - w) * pixel + w * colour
        kBrushAdd = 2,        // pixel + w * colour
        kBrushSubtract = 3,   // pixel - w * colour
        kBrushMultiply = 4,   // pixel * colour * w, channels not scaled by 1/255
        kBrushSample = 5,     // the weighted sum under the brush over its pixel count, at the centre
        kBrushSoften01 = 6,   // Blur1x1 with t = 0.1 over the brush rectangle
        kBrushSoften05 = 7,   // t = 0.5
        kBrushSoften10 = 8,   // t = 1.0: the five-pixel mean
        kBrushBlur3x3 = 9,    // Blur3x3 over the brush rectangle
        kBrushBlur5x5 = 10    // BlurNxN with n = 5 over the brush rectangle
    };

    // Pixel (x, y) lies at data + x * stride + y * pitch. data must not be null.
    // Returns 1.
    virtual int Init(void *data, int stride, int pitch, int sx, int sy);
    virtual void Set(unsigned int colour);
    // Every pixel one draw of the program-wide 15-bit generator, row by row.
    virtual void SetRandom();
    // Lays the brush centred on (x, y) (left = x - bx / 2, top = y - by / 2) over the
    // pixels it covers, clipped to the grid. Modes 1 to 4 weight colour's channels 0 to
    // 2 by the brush and keep alpha; mode 5 writes only pixel (x, y); modes 6 to 10 work
    // on the whole clipped rectangle in place, row by row, and ignore weights and
    // colour. A brush that covers no pixel, or another mode, changes nothing.
    virtual void ApplyBrush(int x, int y, int mode, CRegion *brush, unsigned int colour);
    // Mode 5 at every pixel of the rectangle from..to (to exclusive) clipped to the
    // grid, row by row: each pixel becomes the brush-weighted mean of its
    // surroundings, seeing the pixels already filtered above and to its left.
    virtual void ApplyFilter(int from[2], int to[2], CRegion *brush);

    // Unchecked access.
    void *Data() { return m_pixels; }
    int SizeX() { return m_sizeX; }
    int SizeY() { return m_sizeY; }
    int Stride() { return m_stride; }
    int Pitch() { return m_pitch; }
    unsigned int *Color(int x, int y)
    {
        return reinterpret_cast<unsigned int *>(static_cast<unsigned char *>(m_pixels) + Offset(x, y));
    }
    unsigned int &operator()(int x, int y) { return *Color(x, y); }

    // Channels 0 to 2 combined, alpha taken from a.
    static unsigned int DrawColors(unsigned int a, unsigned int b, float w);   // (1 - w) a + w b
    static unsigned int AddColors(unsigned int a, unsigned int b, float w);    // a + w b
    static unsigned int SubColors(unsigned int a, unsigned int b, float w);    // a - w b
    static unsigned int MulColors(unsigned int a, unsigned int b, float w);    // a b w
    static unsigned int ScaleColor(unsigned int a, float f);                   // a f
    // acc[k] += w * byte k of a, alpha included.
    static void FilterColors(unsigned int a, float w, float acc[4]);

    // Single-pixel blurs, writing pixel (x, y) only. Row 0 and column 0 never serve
    // as neighbours (their own pixels still change).
    // Softens with the d of its four neighbours that exist (above and left only from
    // index 1 up): each byte (t * sum + ((1 - t) * d + 1) * pixel) / (d + 1).
    void Blur1x1(int x, int y, float t);
    // The pixel and its qualifying eight neighbours, averaged.
    void Blur3x3(int x, int y);
    // The qualifying pixels of the n x n window, averaged; nothing when none qualifies.
    void BlurNxN(int x, int y, int n);

private:
    std::ptrdiff_t Offset(int x, int y) const
    {
        return static_cast<std::ptrdiff_t>(x) * m_stride + static_cast<std::ptrdiff_t>(y) * m_pitch;
    }
    // A neighbour pixel counts when both indices are at least 1 and inside the grid.
    bool ServesAsNeighbour(int x, int y) const { return x >= 1 && y >= 1 && x < m_sizeX && y < m_sizeY; }
    // Writes the four byte sums divided by count into pixel (x, y).
    void StoreMean(int x, int y, const int sum[4], int count);

    void *m_pixels = nullptr;
    int m_stride = 0;
    int m_pitch = 0;
    int m_sizeX = 0;
    int m_sizeY = 0;
};
