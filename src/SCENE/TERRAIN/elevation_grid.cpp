/*
 * Owns one heap array of width x height floats in row order. Allocate replaces it on each Init or
 * InitFromImage, and Done frees it; the destructor calls Done. Each fill empties the grid first,
 * so a failed allocation leaves it empty rather than holding the old values. Indexing multiplies
 * in size_t rather than int.
 */
#include "SCENE/TERRAIN/elevation_grid.h"

#include <cstddef>
#include <cstdint>
#include <new>

CElevationGrid::~CElevationGrid()
{
    // Qualified, the call names this class's Done; a derived override would not run during
    // destruction anyway.
    CElevationGrid::Done();
}

int CElevationGrid::Done()
{
    delete[] m_values;
    m_values = nullptr;
    m_width = 0;
    m_height = 0;
    return 1;
}

int CElevationGrid::DataSize()
{
    // The product is formed in size_t; a 1024 x 1024 grid gives 4194304.
    return static_cast<int>(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * sizeof(float));
}

int CElevationGrid::SizeX()
{
    return m_width;
}

int CElevationGrid::SizeY()
{
    return m_height;
}

bool CElevationGrid::Allocate(int width, int height, const char *caller)
{
    // Emptying first means every return below leaves the grid either newly sized or empty.
    Done();
    if (width <= 0 || height <= 0)
        return false;
    // A count past what an array can hold is out of memory too, not an exception.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // A count whose byte size passes PTRDIFF_MAX is never requested, and nothrow new yields null
    // instead of throwing, so both cases reach the same log.
    float *values = count <= static_cast<size_t>(PTRDIFF_MAX) / sizeof(float) ? new (std::nothrow) float[count]
                                                                                : nullptr;
    if (!values) {
        DebugLog("%s: out of memory", caller);
        return false;
    }
    m_values = values;
    m_width = width;
    m_height = height;
    return true;
}

int CElevationGrid::Init(int width, int height, float value)
{
    if (!Allocate(width, height, "CElevationGrid::Init():"))
        return 0;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i)
        m_values[i] = value;
    return 1;
}

int CElevationGrid::InitFromImage(const void *pixels, int pitch, int width, int height, int bytesPerPixel,
                                  float scale)
{
    static const char kCaller[] = "CElevationGrid::InitFromImage():";
    if (bytesPerPixel != 1 && bytesPerPixel != 2 && bytesPerPixel != 4) {
        DebugLog("%s: unsupported BPP", kCaller);
        return 0;
    }
    if (!Allocate(width, height, kCaller))
        return 0;
    // A 16-bit pixel gives the low five bits of its first byte, a 32-bit one its lowest
    // byte: on a little-endian image both start at the pixel's first byte.
    const uint8_t mask = bytesPerPixel == 2 ? 0x1F : 0xFF;
    float *value = m_values;
    for (int y = 0; y < height; ++y) {
        // The row offset is signed and wide, so a negative pitch walks the rows upward and a large
        // image does not overflow int.
        const uint8_t *row = static_cast<const uint8_t *>(pixels) + static_cast<ptrdiff_t>(y) * pitch;
        // Only the first byte of each pixel is read. Byte 200 with scale 0.5 gives 100; a 2-byte
        // pixel whose first byte is 0xFF gives 31 times the scale.
        for (int x = 0; x < width; ++x)
            *value++ = scale * static_cast<float>(row[static_cast<size_t>(x) * bytesPerPixel] & mask);
    }
    return 1;
}

float CElevationGrid::GetValue(int x, int y) const
{
    ASSERT(x >= 0 && x < m_width && y >= 0 && y < m_height);
    // Column x, row y sits at x + y * width.
    return m_values[x + static_cast<size_t>(y) * m_width];
}

void CElevationGrid::SetValue(int x, int y, float value)
{
    ASSERT(x >= 0 && x < m_width && y >= 0 && y < m_height);
    m_values[x + static_cast<size_t>(y) * m_width] = value;
}
