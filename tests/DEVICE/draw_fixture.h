#pragma once

#include "device_fixture.h"
#include "test_texture.h"

#include <cstdio>
#include <cstdlib>

// A device of 64 x 64 pixels with depth and stencil, and pictures to look at.
class DrawTest : public DeviceTest {
protected:
    static constexpr int kSize = 64;

    // Pre-transformed, coloured and textured: what the 2D drawing uses.
    struct t_screen_vertex {
        float x, y, z, rhw;
        uint32_t color;
        float u, v;
    };
    static constexpr uint32_t kScreenFormat = platform::D3DFVF_XYZRHW | platform::D3DFVF_DIFFUSE | platform::D3DFVF_TEX1;

    struct t_world_vertex {
        float x, y, z;
        float nx, ny, nz;
        uint32_t color;
    };
    static constexpr uint32_t kWorldFormat = platform::D3DFVF_XYZ | platform::D3DFVF_NORMAL | platform::D3DFVF_DIFFUSE;

    void SetUp() override
    {
        ASSERT_EQ(Init(kSize, kSize, kGameFlags), 1);
        ASSERT_EQ(m_device->Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, 0, 0, 0), 1);
    }

    // 0x00RRGGBB of the pixel (x, y) from the top-left.
    uint32_t Pixel(int x, int y) { return Pixels()[static_cast<size_t>(y) * kSize + x] & 0xFFFFFF; }

    // A rectangle of whole pixels from (x0, y0) up to (x1, y1), depth z, one colour,
    // texture coordinates 0..1.
    int Rect(float x0, float y0, float x1, float y1, float z, uint32_t color)
    {
        const t_screen_vertex quad[4] = {
            {x0, y0, z, 1, color, 0, 0},
            {x1, y0, z, 1, color, 1, 0},
            {x1, y1, z, 1, color, 1, 1},
            {x0, y1, z, 1, color, 0, 1},
        };
        EXPECT_EQ(m_device->SetVertexShader(kScreenFormat), 1);
        return m_device->DrawPrimitive(PRIMITIVE_TRIANGLEFAN, kScreenFormat, quad, 4);
    }

    // A 1 x 1 texture (one reference, given back with ReleaseBuffer).
    CTestTexture *Texel(uint32_t argb) { return new CTestTexture(D3D(), 1, 1, &argb); }
};

// Each channel within tolerance.
inline ::testing::AssertionResult ColorNear(uint32_t actual, uint32_t expected, int tolerance = 2)
{
    for (int shift = 0; shift < 24; shift += 8) {
        int a = static_cast<int>((actual >> shift) & 0xFF);
        int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%06X is not near 0x%06X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}
