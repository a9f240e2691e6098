/*
 * Tests CUISpinBox by driving one box under a recording root through scripted left presses,
 * releases, pointer moves and drawn frames, each at a chosen time of services.now. After each step
 * they check the stored value, the drawn text and the clicks that reach the root. Make swaps in a
 * fresh box for every table case, and Play sets the clock before it dispatches an action.
 * Rendering from the root is what lets a held step repeat, so the Frame actions act as the passing
 * of time.
 */
#include "UI/ui_spin_box.h"

#include "widget_draw_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The box is (100, 100, 80, 40): its lower half from y 120, split at x 140.
constexpr int kDecreaseX = 110, kIncreaseX = 170, kLowerY = 130;
// The centre line of the box, and a y in its upper half (100 to 120), so a press here lies in
// neither step area; the drag tests start from it.
constexpr int kTopX = 140, kTopY = 105;
// Beyond the box on both axes, since the box spans x 100 to 180 and y 100 to 140.
constexpr int kOutside = 300;
// Compared with s_lastNotify.id to show that a click came from the box.
constexpr int kBoxId = 77;

// What happens to the box, in order: a left press or release, a pointer move, a drawn
// frame, each at a time of the game clock.
struct t_action {
    enum { PRESS, RELEASE, MOVE, FRAME } kind;
    int x, y;
    // Written to services.now before the action is played, so the box sees this time during the
    // press or the frame.
    float now;
};

t_action Press(int x, int y, float now = 0.0f)
{
    return {t_action::PRESS, x, y, now};
}
t_action Release(int x, int y, float now = 0.0f)
{
    return {t_action::RELEASE, x, y, now};
}
t_action Move(int x, int y, float now)
{
    return {t_action::MOVE, x, y, now};
}
// A frame has no position; x and y are zero and unused.
t_action Frame(float now)
{
    return {t_action::FRAME, 0, 0, now};
}

// Matches the box's own text: -1 is drawn as "No", so "No" stands for the value that replaces 0
// when the minimum is -1.
std::string Shown(int value)
{
    return value == -1 ? "No" : std::to_string(value);
}

class UISpinBox : public WidgetDrawTest {
protected:
    void SetUp() override
    {
        WidgetDrawTest::SetUp();
        m_root.SetRect(0, 0, 1024, 768);
        m_root.SetActive(1);
    }

    // A new box under the root in place of the last one.
    CUISpinBox *Make(int minimum, int maximum, int value)
    {
        // The first call deletes nullptr, which does nothing; later calls drop the previous case's
        // box before the next one is made.
        delete m_box;
        // Caller word 3 (read back in SetValueStoresMinusOneForZeroOnlyWithMinimumMinusOne) and
        // label "Count", then value, minimum, maximum, which is a different order from Make's own
        // parameters.
        m_box = new CUISpinBox(0, &m_root, 3, nullptr, "Count", value, minimum, maximum);
        m_box->SetRect(100, 100, 80, 40);
        m_box->SetId(kBoxId);
        // Activated so that events sent to the root reach it.
        m_box->SetActive(1);
        return m_box;
    }

    void Play(const t_action &action)
    {
        services.now = action.now;
        switch (action.kind) {
        case t_action::PRESS:
            Click(&m_root, 1, UI_BUTTON_LEFT, action.x, action.y);
            break;
        case t_action::RELEASE:
            Click(&m_root, 0, UI_BUTTON_LEFT, action.x, action.y);
            break;
        case t_action::MOVE:
            MovePointer(&m_root, action.x, action.y);
            break;
        case t_action::FRAME:
            // Rendering from the root advances a held step, as
            // AHeldStepRepeatsOncePerFrameAfterAFifthOfASecond checks.
            m_root.Render(&m_device, 1, 0);
            break;
        }
    }

    // The text of the last frame.
    std::string DrawnText()
    {
        // Cleared first so that back() holds this frame's last text, with "(none)" when nothing
        // was drawn.
        m_gfx->texts.clear();
        m_root.Render(&m_device, 1, 0);
        return m_gfx->texts.empty() ? "(none)" : m_gfx->texts.back().text;
    }

    // The clicks that reached the root; entering and leaving are left out.
    static int Clicks()
    {
        // Only NOTIFY_CLICK codes count, so enter and leave notifications don't affect the total.
        return static_cast<int>(std::count(s_callbackCodes.begin(), s_callbackCodes.end(), NOTIFY_CLICK));
    }

    CUIBase m_root{&UIFixture::RecordCallback};
    CUISpinBox *m_box = nullptr;  // owned by the root
};

// With a minimum of -1 the steps jump between 1 and -1 and never keep 0. For example, from 2 a
// decrease gives 1, then -1, then stays at -1. With a minimum of 0 the value simply clamps to the
// range.
TEST_F(UISpinBox, StepsSkipZeroWhenTheMinimumIsMinusOne)
{
    const struct {
        int minimum, maximum, start;
        int pressX;
        std::vector<int> values;  // after each press and release
    } cases[] = {
        {-1, 999, 2, kDecreaseX, {1, -1, -1}},
        {-1, 999, -1, kIncreaseX, {1, 2}},
        {-1, 999, 0, kIncreaseX, {1}},  // 0 is stored as -1
        {0, 5, 1, kDecreaseX, {0, 0}},
        {0, 5, 4, kIncreaseX, {5, 5}},
        {-1, 1, 1, kIncreaseX, {1}},
    };
    for (const auto &c : cases) {
        Make(c.minimum, c.maximum, c.start);
        for (int expected : c.values) {
            Play(Press(c.pressX, kLowerY));
            Play(Release(c.pressX, kLowerY));
            EXPECT_EQ(m_box->GetValue(), expected) << c.minimum << ".." << c.maximum << " from " << c.start;
            EXPECT_EQ(DrawnText(), Shown(expected));
        }
    }
}

// The first case shows that SetValue(0) is stored as -1 when the minimum is -1, while with a
// minimum of 0 a 0 is kept.
TEST_F(UISpinBox, SetValueStoresMinusOneForZeroOnlyWithMinimumMinusOne)
{
    const struct {
        int minimum, value, stored;
    } cases[] = {{-1, 0, -1}, {0, 0, 0}, {-1, -1, -1}, {-1, 5, 5}, {1, 7, 7}};
    for (const auto &c : cases) {
        Make(c.minimum, 999, 3)->SetValue(c.value);
        EXPECT_EQ(m_box->GetValue(), c.stored) << c.minimum << " " << c.value;
    }
    EXPECT_EQ(m_box->GetType(), UI_TYPE_SPIN_BOX);
    EXPECT_EQ(m_box->GetCallerWord(), 3);
    m_box->SetCallerWord(8);
    EXPECT_EQ(m_box->GetCallerWord(), 8);
}

// The expected x moves back 5 pixels per character from the box centre at 140: "7" at 135, "12" at
// 130, "999" at 125. y stays at 112.5 for all of them.
TEST_F(UISpinBox, TheValueIsCentredInSize15)
{
    const struct {
        int value;
        const char *text;
        float x;
    } cases[] = {{-1, "No", 130}, {7, "7", 135}, {12, "12", 130}, {999, "999", 125}};
    for (const auto &c : cases) {
        Make(-1, 999, c.value);
        m_gfx->texts.clear();
        m_root.Render(&m_device, 1, 0);
        // Each frame must draw exactly one text, the value, so the "Count" label adds no text
        // here.
        ASSERT_EQ(m_gfx->texts.size(), 1u);
        const t_drawn_text &text = m_gfx->texts[0];
        EXPECT_EQ(text.text, c.text);
        EXPECT_EQ(text.x, c.x) << c.text;
        EXPECT_EQ(text.y, 112.5f);
        EXPECT_EQ(text.gw, 15.0f);
        EXPECT_EQ(text.gh, 15.0f);
    }
}

// A press steps at once. Frames within a fifth of a second change nothing, and after that each
// frame steps once, even at the same time. In the first case: 1.0 gives 6, 1.1 and 1.19 stay at 6,
// 1.25 gives 7, 1.25 again gives 8, then 9 and 10, where the maximum holds. A release, or a move
// out of the step area, ends the repeat. A move inside the area doesn't step but lets the next
// frame go on.
TEST_F(UISpinBox, AHeldStepRepeatsOncePerFrameAfterAFifthOfASecond)
{
    const struct {
        const char *name;
        int minimum, maximum, start;
        std::vector<t_action> actions;
        std::vector<int> values;  // after each action
    } cases[] = {
        {"up to the maximum",
         0,
         10,
         5,
         {Press(kIncreaseX, kLowerY, 1.0f), Frame(1.1f), Frame(1.19f), Frame(1.25f), Frame(1.25f), Frame(1.3f),
          Frame(1.35f), Frame(2.0f)},
         {6, 6, 6, 7, 8, 9, 10, 10}},
        {"down past 0",
         -1,
         999,
         3,
         {Press(kDecreaseX, kLowerY, 4.0f), Frame(4.3f), Frame(4.3f), Frame(4.4f)},
         {2, 1, -1, -1}},
        {"ended by the release",
         0,
         10,
         5,
         {Press(kDecreaseX, kLowerY, 0.0f), Frame(0.3f), Release(kDecreaseX, kLowerY, 0.3f), Frame(0.4f)},
         {4, 3, 3, 3}},
        {"ended by leaving the area",
         0,
         10,
         5,
         {Press(kIncreaseX, kLowerY, 0.0f), Frame(0.3f), Move(kIncreaseX, kTopY, 0.1f), Frame(0.4f)},
         {6, 7, 7, 7}},
        {"moving within the area goes on",
         0,
         10,
         5,
         {Press(kIncreaseX, kLowerY, 0.0f), Move(kIncreaseX + 5, kLowerY + 5, 0.3f), Frame(0.4f)},
         {6, 6, 7}},
    };
    for (const auto &c : cases) {
        Make(c.minimum, c.maximum, c.start);
        // Keeps the index into values within range.
        ASSERT_EQ(c.actions.size(), c.values.size());
        for (size_t i = 0; i < c.actions.size(); ++i) {
            Play(c.actions[i]);
            EXPECT_EQ(m_box->GetValue(), c.values[i]) << c.name << ", action " << i;
        }
    }
}

// A move at 0.1 s changes nothing, while one at 0.3 s applies the whole offset from the press
// point (8 + 5 = 13, clamped to 10). Later moves apply only the pixels moved since the previous
// move (+8 back to +5 is -3, so 10 - 3 = 7). The drag keeps counting outside the box (10 + 200 =
// 210) and stops at the release.
TEST_F(UISpinBox, AHeldPressDraggedSidewaysChangesTheValueByThePixels)
{
    const struct {
        const char *name;
        int minimum, maximum, start;
        std::vector<t_action> actions;  // after a press at the top of the box at time 0
        std::vector<int> values;
    } cases[] = {
        {"+5, clamped, then back 3",
         0,
         10,
         8,
         {Move(kTopX + 5, kTopY, 0.1f), Move(kTopX + 5, kTopY, 0.3f), Move(kTopX + 8, kTopY, 0.3f),
          Move(kTopX + 5, kTopY, 0.35f)},
         {8, 10, 10, 7}},
        {"-5 clamped to -1", -1, 999, 2, {Move(kTopX - 5, kTopY, 0.3f)}, {-1}},
        {"from -1 up by 1 skips 0", -1, 999, -1, {Move(kTopX + 1, kTopY, 0.3f)}, {1}},
        {"down onto 0 gives -1", -1, 999, 2, {Move(kTopX - 2, kTopY, 0.3f)}, {-1}},
        {"outside the box too", 0, 999, 10, {Move(kTopX + 200, kOutside, 0.3f)}, {210}},
        {"after the release nothing", 0, 999, 10, {Release(kTopX, kTopY, 0.3f), Move(kTopX + 20, kTopY, 0.4f)},
         {10, 10}},
    };
    for (const auto &c : cases) {
        Make(c.minimum, c.maximum, c.start);
        // Every case starts with a press at the top centre at time 0, outside both step areas.
        Play(Press(kTopX, kTopY, 0.0f));
        ASSERT_EQ(c.actions.size(), c.values.size());
        for (size_t i = 0; i < c.actions.size(); ++i) {
            Play(c.actions[i]);
            EXPECT_EQ(m_box->GetValue(), c.values[i]) << c.name << ", action " << i;
        }
    }

    // A press in a step area drags only once the pointer has left that area.
    Make(0, 99, 5);
    // The press steps 5 to 6. A move along the area changes nothing more, and leaving the area for
    // the top applies the +5 offset from the press point, giving 11.
    Play(Press(kIncreaseX, kLowerY, 0.0f));
    Play(Move(kIncreaseX + 5, kLowerY, 0.3f));
    EXPECT_EQ(m_box->GetValue(), 6);
    Play(Move(kIncreaseX + 5, kTopY, 0.3f));
    EXPECT_EQ(m_box->GetValue(), 11);
}

// A release clicks when it falls over the box, or when the value differs from its value at the
// press. Dragging back to the start value before releasing outside gives no click, and a release
// with no press on the box gives none either.
TEST_F(UISpinBox, TheReleaseEndingAPressClicksOverTheBoxOrAfterAChange)
{
    const struct {
        const char *name;
        std::vector<t_action> actions;
        int clicks;
        int value;
    } cases[] = {
        {"over the box", {Press(kTopX, kTopY), Release(kTopX, kTopY)}, 1, 5},
        {"over the box after a step", {Press(kDecreaseX, kLowerY), Release(kDecreaseX, kLowerY)}, 1, 4},
        {"outside after a step", {Press(kIncreaseX, kLowerY), Move(kOutside, kOutside, 0), Release(kOutside, kOutside)},
         1, 6},
        {"outside after a drag",
         {Press(kTopX, kTopY), Move(kTopX + 3, kOutside, 0.3f), Release(kTopX + 3, kOutside, 0.3f)},
         1,
         8},
        {"outside without a change", {Press(kTopX, kTopY), Move(kOutside, kOutside, 0), Release(kOutside, kOutside)},
         0, 5},
        {"outside after a drag back",
         {Press(kTopX, kTopY), Move(kTopX + 3, kOutside, 0.3f), Move(kTopX, kOutside, 0.3f),
          Release(kTopX, kOutside, 0.3f)},
         0,
         5},
        {"without a press", {Release(kTopX, kTopY)}, 0, 5},
        {"a press elsewhere", {Press(kOutside, kOutside), Release(kTopX, kTopY)}, 0, 5},
    };
    for (const auto &c : cases) {
        Make(0, 10, 5);
        // Cleared after Make, so only this case's notifications are counted.
        s_callbackCodes.clear();
        for (const t_action &action : c.actions)
            Play(action);
        EXPECT_EQ(Clicks(), c.clicks) << c.name;
        EXPECT_EQ(m_box->GetValue(), c.value) << c.name;
        if (c.clicks) {
            EXPECT_EQ(s_lastNotify.id, kBoxId);
        }
    }

    // The right button does nothing.
    Make(0, 10, 5);
    s_callbackCodes.clear();
    // Right-button press and release sent through the root, in the increase area.
    Click(&m_root, 1, UI_BUTTON_RIGHT, kIncreaseX, kLowerY);
    Click(&m_root, 0, UI_BUTTON_RIGHT, kIncreaseX, kLowerY);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(m_box->GetValue(), 5);
}

// The decrease area is x 100 to 140 and the increase area x 140 to 180, both only for y 120 to
// 140, with the edges included (100, 140 and 180, 120). The checks read g_AppCursorPos, not their
// own arguments.
TEST_F(UISpinBox, TheStepAreasAreTheLowerQuarters)
{
    Make(0, 10, 5);
    const struct {
        float x, y;
        int decrease, increase;
    } cases[] = {
        {110, 130, 1, 0}, {100, 140, 1, 0}, {170, 130, 0, 1}, {180, 120, 0, 1},
        {110, 110, 0, 0}, {170, 119, 0, 0}, {99, 130, 0, 0},  {181, 130, 0, 0},
    };
    for (const auto &c : cases) {
        g_AppCursorPos = {c.x, c.y};
        EXPECT_EQ(m_box->IsOverDecrease(), c.decrease) << c.x << ", " << c.y;
        EXPECT_EQ(m_box->IsOverIncrease(), c.increase) << c.x << ", " << c.y;
    }
}

}  // namespace
