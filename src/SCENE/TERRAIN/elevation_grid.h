#pragma once

#include "COMMON/root_object.h"

// A rectangular grid of float heights, row by row: the value of column x, row y is
// element x + y * width. The terrain block builds its vertices from one and uses one as
// scratch; a grey height map in memory can fill it. Sizes and values change together:
// the grid is either empty (0 x 0, no values) or holds width x height values.
class CElevationGrid : public CRootObject {
public:
    CElevationGrid() = default;
    ~CElevationGrid() override;
    CElevationGrid(const CElevationGrid &) = delete;
    CElevationGrid &operator=(const CElevationGrid &) = delete;

    // Frees the values; the grid is empty. 1.
    virtual int Done();
    // Bytes of the values: width * height * 4.
    virtual int DataSize();
    virtual int SizeX();
    virtual int SizeY();
    // width x height values, each set to value, in place of the old ones: 1. 0 for a
    // size that is not positive or when memory runs out, the grid then empty.
    virtual int Init(int width, int height, float value);
    // Values from an image of 1, 2 or 4 bytes per pixel, rows pitch bytes apart: scale
    // times the pixel's first byte, only its low five bits for 2 bytes per pixel. 1, or
    // 0 as Init; another pixel size is refused with 0 and leaves the grid as it was.
    virtual int InitFromImage(const void *pixels, int pitch, int width, int height, int bytesPerPixel, float scale);

    // Value access; a position outside the grid is an assertion failure.
    float GetValue(int x, int y) const;
    void SetValue(int x, int y, float value);

private:
    // Replaces the values by width x height new ones, not yet set; false (and empty)
    // when the size is not positive or memory runs out.
    bool Allocate(int width, int height, const char *caller);

    int m_width = 0;
    int m_height = 0;
    float *m_values = nullptr;
};
