#include "UI/ui_window.h"

#include "ui_fixture.h"

#include "DEVICE/d3d8_render.h"
#include "DEVICE/gfx2d.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Each channel of 0xRRGGBB within the tolerance.
::testing::AssertionResult ColorNear(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%06X is not near 0x%06X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// An offscreen device as large as the virtual screen, so that one virtual unit is one
// pixel, cleared black. It runs in an empty folder: the text has no font picture.
class UIWindowPixels : public UIFixture {
protected:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    void SetUp() override
    {
        UIFixture::SetUp();
        m_here = std::make_unique<CurrentDirectory>(m_folder.Path());
        m_device = std::make_unique<CRendDeviceDX8>();
        ASSERT_EQ(m_device->Init(kWidth, kHeight, 2, 0x88E, nullptr), 1);
        ASSERT_EQ(m_device->GetGFX2D()->UpdateScale(), 1);
        ASSERT_EQ(m_device->Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, 0, 0, 0), 1);
    }
    void TearDown() override
    {
        m_device.reset();
        m_here.reset();
        UIFixture::TearDown();
    }

    // 0x00RRGGBB of the pixel (x, y) from the top-left.
    uint32_t PixelAt(int x, int y)
    {
        void *bits = nullptr;
        int pitch = 0;
        EXPECT_EQ(m_device->LockBuffer(BUFFERBITS_COLOR, &bits, &pitch), 1);
        const uint32_t pixel = static_cast<const uint32_t *>(bits)[static_cast<size_t>(y) * (pitch / 4) + x];
        EXPECT_EQ(m_device->UnlockBuffer(BUFFERBITS_COLOR), 1);
        return pixel & 0xFFFFFF;
    }

    TempFolder m_folder;
    std::unique_ptr<CurrentDirectory> m_here;
    std::unique_ptr<CRendDeviceDX8> m_device;
};

TEST_F(UIWindowPixels, AFramedTitledWindowShowsItsShadesAndTitleGradient)
{
    constexpr uint32_t kBase = 0x406080;
    constexpr uint32_t kLight = 0x6090C0;  // x 1.5
    constexpr uint32_t kDark = 0x395673;   // x 0.9
    const struct {
        const char *name;
        int style;
        uint32_t topLeft, bottomRight;
    } cases[] = {
        {"raised", UI_WINDOW_RAISED, kLight, kDark},
        {"sunken", UI_WINDOW_SUNKEN, kDark, kLight},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(m_device->Clear(CLEARFLAG_COLOR, 0, 0, 0), 1);
        // The frame spans 100..499 across and 100..299 down; the title bar 103..496 by
        // 103..127, its text at the left end.
        CUIWindow window(UI_WINDOW_TITLE | UI_WINDOW_FRAME | c.style, nullptr, "W");
        window.SetRect(100, 100, 400, 200);
        window.SetColor(kBase);
        window.SetActive(1);
        window.Render(m_device.get(), 1, 0);

        EXPECT_TRUE(ColorNear(PixelAt(300, 101), c.topLeft, 1));
        EXPECT_TRUE(ColorNear(PixelAt(101, 250), c.topLeft, 1));
        EXPECT_TRUE(ColorNear(PixelAt(300, 298), c.bottomRight, 1));
        EXPECT_TRUE(ColorNear(PixelAt(498, 250), c.bottomRight, 1));
        EXPECT_TRUE(ColorNear(PixelAt(300, 250), kBase, 1));
        EXPECT_TRUE(ColorNear(PixelAt(300, 115), 0x181818, 2));
        EXPECT_TRUE(ColorNear(PixelAt(495, 115), 0x2F2F2F, 2));
        EXPECT_TRUE(ColorNear(PixelAt(200, 127), 0x0C0C0C, 2));
        EXPECT_TRUE(ColorNear(PixelAt(300, 129), kBase, 1));  // below the bar
        EXPECT_TRUE(ColorNear(PixelAt(99, 200), 0x000000, 0));  // outside
    }
}

}  // namespace
