#pragma once

#include "DEVICE/d3d8_render.h"
#include "DEVICE/gfx2d.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// One rectangle as the widget asked for it: a bitmap (with the texture the last
// PushBlendMode bound), a fill or a gradient.
struct t_drawn_rect {
    enum { BITMAP, FILL, GRADIENT } kind;
    float x, y, w, h;
    float u0, v0, u1, v1;   // bitmaps
    uint32_t colors[4];     // one for bitmaps and fills
    t_bitmap *texture;      // bitmaps
    int blendMode;          // bitmaps: the mode of the last push
};

// The 2D drawer of a small offscreen device that writes down the texts and rectangles
// it is asked to draw, draws them too, and measures every character as 10 units wide.
class CRecordingGFX2D : public CGFX2D {
public:
    static constexpr float kCharWidth = 10.0f;

    explicit CRecordingGFX2D(CRendDevice *device) : CGFX2D(device) {}

    int PushBlendMode(int mode, t_bitmap *texture) override
    {
        bound.push_back({mode, texture});
        return CGFX2D::PushBlendMode(mode, texture);
    }
    int PopBlendMode() override
    {
        bound.pop_back();
        return CGFX2D::PopBlendMode();
    }
    void DrawBitmap(float x, float y, float u0, float v0, float u1, float v1, float w, float h, uint32_t color,
                    int blend) override
    {
        const t_binding binding = bound.empty() ? t_binding{-1, nullptr} : bound.back();
        rects.push_back({t_drawn_rect::BITMAP, x, y, w, h, u0, v0, u1, v1, {color}, binding.texture, binding.mode});
        CGFX2D::DrawBitmap(x, y, u0, v0, u1, v1, w, h, color, blend);
    }
    void FillRect(float x, float y, float w, float h, uint32_t color) override
    {
        rects.push_back({t_drawn_rect::FILL, x, y, w, h, 0, 0, 0, 0, {color}, nullptr, -1});
        CGFX2D::FillRect(x, y, w, h, color);
    }
    void FillRectGradient(float x, float y, float w, float h, uint32_t topLeft, uint32_t topRight,
                          uint32_t bottomRight, uint32_t bottomLeft) override
    {
        rects.push_back({t_drawn_rect::GRADIENT, x, y, w, h, 0, 0, 0, 0, {topLeft, topRight, bottomRight, bottomLeft},
                         nullptr, -1});
        CGFX2D::FillRectGradient(x, y, w, h, topLeft, topRight, bottomRight, bottomLeft);
    }

    void DrawText(float x, float y, float gw, float gh, const char *format, ...) override JQX_PRINTF(6, 7)
    {
        char text[MAX_TEXT_LENGTH];
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        texts.push_back({x, y, gw, gh, text});
    }
    // A text centred across the 1024-unit virtual screen, written down as a DrawText one
    // is (x where it starts).
    void Printf(float y, float gw, float gh, const char *format, ...) override JQX_PRINTF(5, 6)
    {
        char text[MAX_TEXT_LENGTH];
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        texts.push_back({(1024.0f - GetTextWidth(gw, text)) / 2.0f, y, gw, gh, text});
    }
    float GetTextWidth(float, const char *text) override { return kCharWidth * static_cast<float>(strlen(text)); }
    int FitTextLength(float available, float, const char *text) override
    {
        const int fitting = static_cast<int>(available / kCharWidth);
        return fitting < static_cast<int>(strlen(text)) ? std::max(fitting, 0) : 0;
    }

    std::vector<t_drawn_text> texts;
    std::vector<t_drawn_rect> rects;

private:
    struct t_binding {
        int mode;
        t_bitmap *texture;
    };
    std::vector<t_binding> bound;
};

// An offscreen device whose 2D drawer is the recording one, so that widgets drawn
// through Render(device) are recorded.
class CRecordingDevice : public CRendDeviceDX8 {
public:
    CGFX2D *GetGFX2D() override { return recording ? recording : CRendDeviceDX8::GetGFX2D(); }

    CGFX2D *recording = nullptr;
};

class GFX2DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_device.Init(64, 64, 2, 0x88E, nullptr), 1);
        m_gfx = std::make_unique<CRecordingGFX2D>(&m_device);
        m_gfx->UpdateScale();
        m_device.recording = m_gfx.get();
    }
    void TearDown() override
    {
        m_device.recording = nullptr;
        m_gfx.reset();
    }

    CRecordingDevice m_device;
    std::unique_ptr<CRecordingGFX2D> m_gfx;
};
