#pragma once

#include "DEVICE/d3d8_render.h"
#include "DEVICE/gfx2d.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// One DrawText as the widget asked for it, formatted.
struct t_drawn_text {
    float x, y, gw, gh;
    std::string text;
};

// The 2D drawer of a small offscreen device that writes down the texts it is asked to
// draw and measures every character as 10 units wide.
class CRecordingGFX2D : public CGFX2D {
public:
    static constexpr float kCharWidth = 10.0f;

    explicit CRecordingGFX2D(CRendDevice *device) : CGFX2D(device) {}

    void DrawText(float x, float y, float gw, float gh, const char *format, ...) override JQX_PRINTF(6, 7)
    {
        char text[MAX_TEXT_LENGTH];
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        texts.push_back({x, y, gw, gh, text});
    }
    float GetTextWidth(float, const char *text) override { return kCharWidth * static_cast<float>(strlen(text)); }

    std::vector<t_drawn_text> texts;
};

class GFX2DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_device.Init(64, 64, 2, 0x88E, nullptr), 1);
        m_gfx = std::make_unique<CRecordingGFX2D>(&m_device);
    }
    void TearDown() override { m_gfx.reset(); }

    CRendDeviceDX8 m_device;
    std::unique_ptr<CRecordingGFX2D> m_gfx;
};
