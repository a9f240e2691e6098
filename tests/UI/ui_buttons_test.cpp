/*
 * Checks the button widgets under a root whose callback records the notification codes, with
 * clicks delivered by Click. CUIButton notifies on a left release over it and tracks its pressed
 * look. CUIColorButton fills its rectangle with its colour and otherwise clicks like a button.
 * CUIToggleButton flips on each left press. CUIRadioButton also switches off the other radios of
 * its group under the same parent. Place puts each widget at (100, 100, 50, 50) with an id,
 * active, so the test clicks can hit it.
 */
#include "UI/ui_button.h"
#include "UI/ui_color_button.h"
#include "UI/ui_toggle_button.h"

#include "widget_draw_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Codes = std::vector<int>;

// One button event: pressed (1) or released (0), which buttons, where.
struct t_click {
    int pressed;
    int buttons;
    int x, y;
};

// Shorthand for the button masks used in the click tables.
constexpr int L = UI_BUTTON_LEFT;
constexpr int R = UI_BUTTON_RIGHT;

// Widgets at (100, 100, 50, 50) under a root with the recording callback.
class UIButtons : public WidgetDrawTest {
protected:
    void SetUp() override
    {
        WidgetDrawTest::SetUp();
        m_root.SetRect(0, 0, 1024, 768);
        m_root.SetActive(1);
    }

    // Returns the widget it gets, so a new widget can be created, placed and kept in one
    // expression.
    template <typename t_widget>
    t_widget *Place(t_widget *widget, int id)
    {
        widget->SetRect(100, 100, 50, 50);
        widget->SetId(id);
        widget->SetActive(1);
        return widget;
    }

    void Play(const std::vector<t_click> &clicks)
    {
        for (const t_click &click : clicks)
            Click(&m_root, click.pressed, click.buttons, click.x, click.y);
    }

    CUIBase m_root{&UIFixture::RecordCallback};
};

TEST_F(UIButtons, AButtonClicksOnALeftReleaseOverIt)
{
    const struct {
        const char *name;
        std::vector<t_click> clicks;
        Codes codes;
        int pressed;
        int look;
    } cases[] = {
        {"press", {{1, L, 120, 120}}, {}, 1, UI_LOOK_INSET | UI_LOOK_PRESSED},
        {"press, release", {{1, L, 120, 120}, {0, L, 120, 120}}, {NOTIFY_CLICK}, 0, UI_LOOK_INSET | UI_LOOK_RELEASED},
        {"release on its edge", {{1, L, 120, 120}, {0, L, 150, 150}}, {NOTIFY_CLICK}, 0,
         UI_LOOK_INSET | UI_LOOK_RELEASED},
        {"release elsewhere", {{1, L, 120, 120}, {0, L, 300, 120}}, {}, 1, UI_LOOK_INSET | UI_LOOK_PRESSED},
        {"press elsewhere", {{1, L, 99, 120}}, {}, 0, UI_LOOK_INSET},
        {"right button", {{1, R, 120, 120}, {0, R, 120, 120}}, {}, 0, UI_LOOK_INSET},
        {"twice", {{1, L, 120, 120}, {0, L, 120, 120}, {1, L, 130, 130}, {0, L, 130, 130}},
         {NOTIFY_CLICK, NOTIFY_CLICK}, 0, UI_LOOK_INSET | UI_LOOK_RELEASED},
    };
    for (const auto &c : cases) {
        // A new button for each case, made with m_root as parent and deleted at the end, so no
        // case sees another case's press.
        CUIButton *button = Place(new CUIButton(UI_LOOK_INSET, &m_root, nullptr, "Push"), 42);
        s_callbackCodes.clear();
        // Press alone keeps the pressed look; a release over it, its edge included, clicks; a
        // release elsewhere leaves it pressed; a press at x = 99 and the right button do nothing.
        Play(c.clicks);
        EXPECT_EQ(s_callbackCodes, c.codes) << c.name;
        if (!c.codes.empty()) {
            EXPECT_EQ(s_lastNotify.id, 42);
            // A button's click carries its id and no data.
            EXPECT_EQ(s_lastNotify.data, nullptr);
        }
        EXPECT_EQ(button->IsPressed(), c.pressed) << c.name;
        EXPECT_EQ(button->GetLook(), c.look) << c.name;
        EXPECT_EQ(button->GetType(), UI_TYPE_BUTTON);
        delete button;
    }
}

TEST_F(UIButtons, ThePressedLookSwapsTheTwoLookBits)
{
    CUIButton button(UI_LOOK_INSET | UI_LOOK_PRESSED | UI_LOOK_RELEASED, nullptr, nullptr, nullptr);
    // Pressed look 0 clears UI_LOOK_PRESSED and sets UI_LOOK_RELEASED, and 1 does the reverse.
    button.SetPressedLook(0);
    EXPECT_EQ(button.GetLook(), UI_LOOK_INSET | UI_LOOK_RELEASED);
    button.SetPressedLook(1);
    EXPECT_EQ(button.GetLook(), UI_LOOK_INSET | UI_LOOK_PRESSED);
}

TEST_F(UIButtons, AColourButtonFillsItsRectangleWithItsColour)
{
    CUIColorButton *button = Place(new CUIColorButton(0, &m_root, 0x123456), 9);
    EXPECT_EQ(button->GetType(), UI_TYPE_COLOR_BUTTON);
    EXPECT_EQ(button->GetColor(), 0x123456u);

    m_root.Render(&m_device, 1, 0);
    ASSERT_EQ(m_gfx->rects.size(), 1u);
    const t_drawn_rect &fill = m_gfx->rects[0];
    EXPECT_EQ(fill.kind, t_drawn_rect::FILL);
    EXPECT_EQ(std::vector<float>({fill.x, fill.y, fill.w, fill.h}), std::vector<float>({100, 100, 50, 50}));
    // The fill adds full alpha to the 24-bit colour: 0x123456 becomes 0xFF123456.
    EXPECT_EQ(fill.colors[0], 0xFF123456u);

    // Otherwise a button.
    Play({{1, L, 110, 110}, {0, L, 110, 110}});
    EXPECT_EQ(s_callbackCodes, Codes({NOTIFY_CLICK}));
    EXPECT_EQ(s_lastNotify.id, 9);
}

TEST_F(UIButtons, AToggleFlipsOnEveryLeftPressOverIt)
{
    t_bitmap *off = Texture(0xFF000000);
    t_bitmap *on = Texture(0xFFFFFFFF);
    CUIToggleButton *toggle = Place(new CUIToggleButton(0, &m_root, off, on), 5);
    EXPECT_EQ(toggle->GetType(), UI_TYPE_TOGGLE);
    EXPECT_EQ(toggle->GetState(), 0);
    EXPECT_EQ(toggle->GetTexture(), off);

    const struct {
        t_click click;
        int state;
        Codes codes;
    } steps[] = {
        {{1, L, 120, 120}, 1, {NOTIFY_CLICK}},
        {{0, L, 120, 120}, 1, {}},
        {{1, R, 120, 120}, 1, {}},
        {{1, L, 200, 120}, 1, {}},
        {{1, L, 120, 120}, 0, {NOTIFY_CLICK}},
    };
    for (const auto &step : steps) {
        s_callbackCodes.clear();
        Play({step.click});
        EXPECT_EQ(toggle->GetState(), step.state);
        EXPECT_EQ(toggle->GetTexture(), step.state ? on : off);
        EXPECT_EQ(s_callbackCodes, step.codes);
    }

    // Set by the program: no notification.
    s_callbackCodes.clear();
    // A state set by the program changes the texture but sends nothing.
    toggle->SetState(1);
    EXPECT_EQ(toggle->GetTexture(), on);
    EXPECT_TRUE(s_callbackCodes.empty());
}

TEST_F(UIButtons, RadioButtonsSwitchOffOnlyTheirOwnGroup)
{
    t_bitmap *off = Texture(0xFF000000);
    t_bitmap *on = Texture(0xFFFFFFFF);
    // Side by side: a and b of group 1, c of group 2, and a plain toggle.
    CUIRadioButton *a = Place(new CUIRadioButton(0, 1, &m_root, off, on), 1);
    CUIRadioButton *b = Place(new CUIRadioButton(0, 1, &m_root, off, on), 2);
    CUIRadioButton *c = Place(new CUIRadioButton(0, 2, &m_root, off, on), 3);
    CUIToggleButton *toggle = Place(new CUIToggleButton(0, &m_root, off, on), 4);
    CUIBase *widgets[] = {a, b, c, toggle};
    // Each widget is moved 100 units right of the one before, so pressing at 120 + 100 * index
    // hits widget index.
    for (int i = 0; i < 4; ++i)
        widgets[i]->SetPosition(100.0f + 100.0f * i, 100);
    EXPECT_EQ(a->GetType(), UI_TYPE_RADIO);
    EXPECT_EQ(a->GetGroup(), 1);
    toggle->SetState(1);

    const struct {
        int press;  // 0 to 3: a, b, c, toggle
        std::vector<int> states;
    } steps[] = {
        {2, {0, 0, 1, 1}},
        {0, {1, 0, 1, 1}},
        {1, {0, 1, 1, 1}},
        {1, {0, 0, 1, 1}},  // pressing the one that is on switches it off
        {0, {1, 0, 1, 1}},
        {3, {1, 0, 1, 0}},
    };
    for (const auto &step : steps) {
        s_callbackCodes.clear();
        Play({{1, L, 120 + 100 * step.press, 120}});
        EXPECT_EQ(s_callbackCodes, Codes({NOTIFY_CLICK}));
        EXPECT_EQ(s_lastNotify.id, step.press + 1);
        std::vector<int> states;
        for (CUIBase *widget : widgets)
            states.push_back(static_cast<CUIToggleButton *>(widget)->GetState());
        EXPECT_EQ(states, step.states) << "after pressing " << step.press;
        EXPECT_EQ(a->GetTexture(), step.states[0] ? on : off);
        EXPECT_EQ(b->GetTexture(), step.states[1] ? on : off);
    }

    // Set by the program, the group follows too.
    b->SetState(1);
    EXPECT_EQ(std::vector<int>({a->GetState(), b->GetState(), c->GetState()}), std::vector<int>({0, 1, 1}));

    // Without a parent only its own state changes.
    CUIRadioButton lone(0, 1, nullptr, off, on);
    // With no parent there is no group to search, so only lone itself changes and b stays on.
    lone.SetState(1);
    EXPECT_EQ(lone.GetState(), 1);
    EXPECT_EQ(lone.GetTexture(), on);
    EXPECT_EQ(b->GetState(), 1);
}

}  // namespace
