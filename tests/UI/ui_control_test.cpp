/*
 * Tests of CUIControl drawing, each rendering with Render(&m_device, 1, 0) through the recording
 * WidgetDrawTest fixture and checking the recorded 2D rectangles from Bitmaps(), the texture stage
 * calls or back-buffer pixels. The shared control covers 256, 192 to 768, 576 of the 1024 x 768
 * screen. The cases cover the inset look, the hover highlight, which depends on the application
 * cursor and on the chooser and modal slots of the recording services, and the cross-fade between
 * two textures that SetTransitionPos weighs.
 */
#include "UI/ui_control.h"

#include "widget_draw_fixture.h"

#include "DEVICE/rend_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A control over the middle of the screen: back-buffer pixels 16 to 47 each way.
class UIControl : public WidgetDrawTest {
protected:
    void SetUp() override
    {
        WidgetDrawTest::SetUp();
        m_picture = Texture(0xFF808080);
        m_control = std::make_unique<CUIControl>(0, nullptr, m_picture);
        m_control->SetRect(256, 192, 512, 384);
        m_control->SetActive(1);
    }
    void TearDown() override
    {
        // The control is destroyed first, while the fixture's device and services still exist.
        m_control.reset();
        WidgetDrawTest::TearDown();
    }

    void Draw() { m_control->Render(&m_device, 1, 0); }

    t_bitmap *m_picture = nullptr;
    std::unique_ptr<CUIControl> m_control;
};

TEST_F(UIControl, DrawsItsPictureStretchedOrInsetThenItsChildren)
{
    const struct {
        int look;
        float x, y, w, h;
    } cases[] = {
        {0, 256, 192, 512, 384},
        {UI_LOOK_INSET, 259, 195, 506, 378},
        {UI_LOOK_INSET | UI_LOOK_PRESSED, 259, 195, 506, 378},
        {UI_LOOK_RELEASED, 256, 192, 512, 384},
    };
    for (const auto &c : cases) {
        t_bitmap *childPicture = Texture(0xFF00FF00);
        CUIControl control(c.look, nullptr, m_picture);
        control.SetRect(256, 192, 512, 384);
        control.SetActive(1);
        // The child is made under control through the constructor's parent argument. It has no
        // rectangle of its own, and it is drawn after the parent's picture, as drawn[1].
        CUIControl *child = new CUIControl(0, &control, childPicture);
        child->SetActive(1);
        // Clearing the record means Bitmaps() sees only this render. Earlier cases and the
        // fixture's own drawing are left out.
        m_gfx->rects.clear();

        control.Render(&m_device, 1, 0);
        const std::vector<t_drawn_rect> drawn = Bitmaps();
        ASSERT_EQ(drawn.size(), 2u) << c.look;
        EXPECT_EQ(drawn[0].texture, m_picture);
        EXPECT_EQ(drawn[0].blendMode, BLEND2D_ALPHA);
        EXPECT_EQ(std::vector<float>({drawn[0].x, drawn[0].y, drawn[0].w, drawn[0].h}),
                  std::vector<float>({c.x, c.y, c.w, c.h}))
            << c.look;
        // The whole texture is drawn, tinted opaque white.
        EXPECT_EQ(std::vector<float>({drawn[0].u0, drawn[0].v0, drawn[0].u1, drawn[0].v1}),
                  std::vector<float>({0, 0, 1, 1}));
        EXPECT_EQ(drawn[0].colors[0], 0xFFFFFFFFu);
        EXPECT_EQ(drawn[1].texture, childPicture);
    }

    // Hidden, or asked for its children only, it draws no picture of its own.
    m_gfx->rects.clear();
    // Both calls must leave the record empty: a children-only render of a control without
    // children, then a render while inactive.
    m_control->Render(&m_device, 1, 1);
    m_control->SetActive(0);
    Draw();
    EXPECT_TRUE(m_gfx->rects.empty());
}

TEST_F(UIControl, TheHighlightShowsOnlyUnderTheCursorWithoutChooserOrModal)
{
    t_bitmap *highlight = Texture(0x80FFFF00);
    CUIBase chooser(nullptr);
    int modalStandIn = 0;  // only whether there is a modal dialog counts
    CTextMenu *modal = reinterpret_cast<CTextMenu *>(&modalStandIn);
    const struct {
        const char *name;
        int on;
        float cursorX;
        CUIBase *chooser;
        CTextMenu *modal;
        bool shown;
    } cases[] = {
        {"over it", 1, 300, nullptr, nullptr, true},
        {"on its edge", 1, 256, nullptr, nullptr, true},
        {"switched off", 0, 300, nullptr, nullptr, false},
        {"cursor elsewhere", 1, 100, nullptr, nullptr, false},
        {"chooser up", 1, 300, &chooser, nullptr, false},
        {"modal up", 1, 300, nullptr, modal, false},
    };
    for (const auto &c : cases) {
        m_control->SetHighlight(c.on, highlight);
        // The highlight reads the application cursor position, not a pointer event.
        g_AppCursorPos = {c.cursorX, 300};
        services.chooser = c.chooser;
        services.modal = c.modal;
        m_gfx->rects.clear();
        Draw();
        const std::vector<t_drawn_rect> drawn = Bitmaps();
        ASSERT_EQ(drawn.size(), c.shown ? 2u : 1u) << c.name;
        EXPECT_EQ(drawn[0].texture, m_picture) << c.name;
        if (!c.shown)
            continue;
        const t_drawn_rect &light = drawn[1];
        EXPECT_EQ(light.texture, highlight);
        EXPECT_EQ(std::vector<float>({light.x, light.y, light.w, light.h}), std::vector<float>({256, 192, 512, 384}));
        EXPECT_EQ(std::vector<float>({light.u0, light.v0, light.u1, light.v1}),
                  std::vector<float>({0.005f, 0.005f, 0.995f, 0.995f}));
    }
}

TEST_F(UIControl, TheCrossFadeWeighsBothTexturesAndRestoresTheAlphaOperation)
{
    t_bitmap *a = Texture(0xFFFF0000);
    t_bitmap *b = Texture(0xFF0000FF);
    m_control->StartTransition(a, b);
    const struct {
        float position;
        uint32_t alphaA, alphaB;
    } cases[] = {{0.0f, 255, 0}, {0.25f, 191, 63}, {0.5f, 127, 127}, {1.0f, 0, 255}};
    for (const auto &c : cases) {
        m_control->SetTransitionPos(c.position);
        // Stage 0 is set to SELECTARG1 beforehand, so the check after drawing shows the fade put
        // that operation back.
        ASSERT_EQ(m_device.SetStageAlphaOp(0, TEXOP_SELECTARG1), 1);
        m_device.stageCalls.clear();
        m_gfx->rects.clear();
        Draw();

        const std::vector<t_drawn_rect> drawn = Bitmaps();
        ASSERT_EQ(drawn.size(), 2u) << c.position;
        EXPECT_EQ(drawn[0].texture, a);
        EXPECT_EQ(drawn[0].colors[0], (c.alphaA << 24) | 0xFFFFFF) << c.position;
        EXPECT_EQ(drawn[1].texture, b);
        EXPECT_EQ(drawn[1].colors[0], (c.alphaB << 24) | 0xFFFFFF) << c.position;
        for (const t_drawn_rect &rect : drawn)
            EXPECT_EQ(std::vector<float>({rect.x, rect.y, rect.w, rect.h}), std::vector<float>({256, 192, 512, 384}));
        // The fade must save stage 0, change its alpha operation before the first bitmap, and
        // restore it after both.
        EXPECT_EQ(m_device.stageCalls, Lines({"save 0 @0", "alphaop 0 4 @0", "restore 0 @2"}));
        EXPECT_EQ(m_device.GetStageAlphaOp(0), TEXOP_SELECTARG1);
    }

    // Stopped, the control shows its own picture again.
    m_control->StopTransition();
    m_device.stageCalls.clear();
    m_gfx->rects.clear();
    Draw();
    ASSERT_EQ(Bitmaps().size(), 1u);
    EXPECT_EQ(Bitmaps()[0].texture, m_picture);
    // Without a transition the stage state is not touched at all.
    EXPECT_TRUE(m_device.stageCalls.empty());
}

TEST_F(UIControl, CrossFadePixels)
{
    // Opaque red fading to opaque blue over black. B is drawn over A, so at 0.5 the pixel
    // holds half of B, a quarter of A and a quarter of the black below.
    t_bitmap *red = Texture(0xFFFF0000);
    t_bitmap *blue = Texture(0xFF0000FF);
    m_control->StartTransition(red, blue);
    const struct {
        float position;
        uint32_t color;
    } cases[] = {{0.0f, 0xFF0000}, {0.5f, 0x40007F}, {1.0f, 0x0000FF}};
    for (const auto &c : cases) {
        // Each case starts from a black back buffer, so no earlier frame shows through.
        ASSERT_EQ(m_device.Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, 0, 0, 0), 1);
        m_control->SetTransitionPos(c.position);
        Draw();
        // Pixel 32, 32 lies inside the control's 16 to 47 range. Each channel may differ from the
        // expected value by up to 3. At 0.5, red is about 255 * 0.5 * 0.5 = 64, which is 0x40.
        const uint32_t inside = PixelAt(32, 32);
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(static_cast<int>((inside >> shift) & 0xFF), static_cast<int>((c.color >> shift) & 0xFF), 3)
                << "position " << c.position << std::hex << ": 0x" << inside;
        // Pixel 4, 4 lies outside the control and must stay black.
        EXPECT_EQ(PixelAt(4, 4), 0u);
    }
}

}  // namespace
