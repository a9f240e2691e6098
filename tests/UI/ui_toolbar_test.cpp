/*
 * Tests CUIToolbar, a strip of a 50-wide cap, one 70-wide cell per button and a second cap, 70
 * high and centred across a 1024-wide screen. The tests check how it places its buttons, how it
 * adopts added widgets, and how it closes on a press and release over the caps or on a released
 * Escape. They also check its help text, its pointer tests, the current-widget hand-over, how it
 * shares presses with an open combo list, ownership when things are deleted, and its draw order.
 * Most tests use the fixture's four-button toolbar under a recording root. The death tests use a
 * fixture without a device.
 */
#include "UI/ui_toolbar.h"

#include "UI/ui_button.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_spin_box.h"
#include "UI/ui_keys.h"
#include "UI/ui_toggle_button.h"

#include "widget_draw_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Codes = std::vector<int>;

constexpr int L = UI_BUTTON_LEFT;
constexpr int R = UI_BUTTON_RIGHT;

// A widget that counts the button events that reach it.
class CButtonEventCounter : public CUIBase {
public:
    // Made with no parent; the test adds it as a child of the toolbar.
    CButtonEventCounter() : CUIBase(nullptr) {}
    // Counts button events, then hands every event to CUIBase so that normal handling goes on.
    int OnEvent(int kind, void *record) override
    {
        if (kind == UI_EVENT_BUTTON)
            ++buttonEvents;
        return CUIBase::OnEvent(kind, record);
    }
    int buttonEvents = 0;
};

// A root with the recording callback over the whole screen, holding an active toolbar
// (id 9) at y 30 with four buttons (ids 1 to 4): its strip runs from x 322 to 702.
class UIToolbar : public WidgetDrawTest {
protected:
    // The strip is 100 + 70 x 4 = 380 wide, and centring it on 1024 gives (1024 - 380) / 2 = 322.
    static constexpr int kStart = 322;
    static constexpr int kY = 30;
    // The middle of the left cap (322 + 25). kRightCap is the middle of the right cap, past the
    // left cap and four cells: 322 + 50 + 280 + 25 = 677.
    static constexpr int kLeftCap = kStart + 25;
    static constexpr int kRightCap = kStart + 50 + 280 + 25;
    // Halfway down the 70-high strip.
    static constexpr int kMiddle = kY + 35;

    void SetUp() override
    {
        WidgetDrawTest::SetUp();
        m_root.SetRect(0, 0, 1024, 768);
        m_root.SetActive(1);
        m_toolbar = new CUIToolbar(5, 0, &m_root, "Panel");
        // Only the y of 30 survives; the toolbar replaces x and size with the centred strip.
        m_toolbar->SetRect(0, kY, 275, 104);
        m_toolbar->SetId(9);
        for (int id = 1; id <= 4; ++id)
            m_toolbar->AddButton(id, nullptr, nullptr, nullptr);
        m_toolbar->SetActive(1);
    }

    // Button i sits 62.6 past the strip start (the 50 cap plus 12.6, the same inset as its y),
    // then 70 per cell.
    static float ButtonX(int index) { return kStart + 62.6f + 70.0f * index; }

    static void ExpectRect(CUIBase *widget, float x, float y, float w, float h)
    {
        float rx, ry, rw, rh;
        widget->GetRect(&rx, &ry, &rw, &rh);
        // Float equality with a tolerance, because the 62.6 and 12.6 offsets don't add up exactly
        // in float.
        EXPECT_FLOAT_EQ(rx, x);
        EXPECT_FLOAT_EQ(ry, y);
        EXPECT_FLOAT_EQ(rw, w);
        EXPECT_FLOAT_EQ(rh, h);
    }

    // A press at one point and a release at another, sent to the widget.
    static void PressRelease(CUIBase *widget, int buttons, int x0, int y0, int x1, int y1)
    {
        // Both events go straight to the widget, not through the root.
        Click(widget, 1, buttons, x0, y0);
        Click(widget, 0, buttons, x1, y1);
    }

    CUIBase m_root{&UIFixture::RecordCallback};
    CUIToolbar *m_toolbar = nullptr;
};

TEST_F(UIToolbar, FourCentredButtonsStartAtX322)
{
    ExpectRect(m_toolbar, kStart, kY, 380, 70);
    for (int i = 0; i < 4; ++i)
        ExpectRect(m_toolbar->FindButton(i + 1), ButtonX(i), kY + 12.6f, 35, 25);

    m_toolbar->SetButtonSize(50, 50);
    // A new button size leaves the button's position where it was.
    ExpectRect(m_toolbar->FindButton(4), ButtonX(3), kY + 12.6f, 50, 50);

    // The caller's x and size give way to the centred strip; its y is kept.
    m_toolbar->SetRect(5, 100, 20, 20);
    ExpectRect(m_toolbar, kStart, 100, 380, 70);
    ExpectRect(m_toolbar->FindButton(1), ButtonX(0), 112.6f, 50, 50);
}

TEST_F(UIToolbar, TheStripWidensAndRecentresWithEachButton)
{
    const struct {
        int buttons;
        float x;
    } cases[] = {{0, 462}, {1, 427}, {3, 357}, {14, 0}};
    for (const auto &c : cases) {
        // A parentless toolbar made fresh for each count.
        CUIToolbar toolbar(5, 0, nullptr, nullptr);
        for (int i = 0; i < c.buttons; ++i)
            toolbar.AddButton(i, nullptr, nullptr, nullptr);
        // Width 100 + 70 per button, centred and never left of 0. Three buttons give 310 wide at
        // (1024 - 310) / 2 = 357, while fourteen give 1080, wider than the screen, at x 0.
        ExpectRect(&toolbar, c.x, 0, 100 + 70.0f * c.buttons, 70);
        EXPECT_EQ(toolbar.GetButtons()->num(), c.buttons);
    }
}

TEST_F(UIToolbar, AddedWidgetsAreActiveChildrenInTheRow)
{
    CUIToolbar toolbar(5, 7, nullptr, nullptr);
    // Flat-colour textures; the toggle, which starts in state 1, must show the second one.
    t_bitmap *off = Texture(0xFF000000);
    t_bitmap *on = Texture(0xFFFFFFFF);
    CUIButton *button = toolbar.AddButton(10, off, nullptr, "Button");
    CUIToggleButton *toggle = toolbar.AddToggle(11, off, on, nullptr, 1, "Toggle");
    CUIRadioButton *radio = toolbar.AddRadio(12, 3, off, on, nullptr);
    // Id 13 and caller word 5, then value 4, minimum -1 and maximum 9, as the checks below read
    // back.
    CUISpinBox *spin = toolbar.AddSpinBox(13, 5, nullptr, nullptr, "Spin", 4, -1, 9);
    // Made under the root with look 0, so the look check further down leaves it out.
    CUIButton *outside = new CUIButton(0, &m_root, nullptr, nullptr);
    outside->SetId(14);
    toolbar.AddWidget(outside);

    const std::vector<CUIControl *> added = {button, toggle, radio, spin, outside};
    const Codes types = {UI_TYPE_BUTTON, UI_TYPE_TOGGLE, UI_TYPE_RADIO, UI_TYPE_SPIN_BOX, UI_TYPE_BUTTON};
    ASSERT_EQ(toolbar.GetButtons()->num(), 5);
    for (size_t i = 0; i < added.size(); ++i) {
        CUIControl *widget = added[i];
        EXPECT_EQ(widget->GetType(), types[i]);
        EXPECT_EQ(widget->GetId(), 10 + static_cast<int>(i));
        EXPECT_EQ(widget->GetParent(), &toolbar);
        EXPECT_TRUE(widget->IsActive());
        EXPECT_EQ(toolbar.FindButton(10 + static_cast<int>(i)), widget);
        if (widget != outside) {
            EXPECT_EQ(widget->GetLook(), UI_LOOK_RELEASED);
        }
        float w, h;
        widget->GetSize(&w, &h);
        EXPECT_EQ(std::vector<float>({w, h}), std::vector<float>({35, 25}));
    }
    EXPECT_EQ(toggle->GetState(), 1);
    EXPECT_EQ(toggle->GetTexture(), on);
    EXPECT_EQ(radio->GetGroup(), 3);
    EXPECT_EQ(spin->GetValue(), 4);
    EXPECT_EQ(spin->GetCallerWord(), 5);
    EXPECT_EQ(toolbar.GetCallerWord(), 7);
    EXPECT_EQ(toolbar.FindButton(99), nullptr);
    // The widget was made under the root; after AddWidget the root no longer finds it.
    EXPECT_EQ(m_root.FindChild(14), nullptr);  // moved, not shared

}

// Closing needs a closable toolbar and both the press and the release over a cap (either cap,
// either button). The parent is then told NOTIFY_CLOSE with the toolbar's id and itself as data,
// and the root becomes current again. Cap to cell, or cell to cap, closes nothing.
TEST_F(UIToolbar, APressAndReleaseOnTheCapsCloseAChildToolbar)
{
    const struct {
        const char *name;
        int closable;
        int buttons;
        int x0, x1;
        bool closes;
    } cases[] = {
        {"left cap to right cap", 1, L, kLeftCap, kRightCap, true},
        {"right button on one cap", 1, R, kRightCap, kRightCap, true},
        {"cap to cell", 1, L, kLeftCap, kStart + 100, false},
        {"cell to cap", 1, L, kStart + 100, kLeftCap, false},
        {"not closable", 0, L, kLeftCap, kLeftCap, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        s_callbackCodes.clear();
        // Switched on again each case, since the previous case may have closed it.
        m_toolbar->SetActive(1);
        m_toolbar->SetClosable(c.closable);
        PressRelease(m_toolbar, c.buttons, c.x0, kMiddle, c.x1, kMiddle);
        EXPECT_EQ(m_toolbar->IsActive(), !c.closes);
        if (c.closes) {
            EXPECT_EQ(s_callbackCodes, Codes({NOTIFY_CLOSE}));
            EXPECT_EQ(s_lastNotify.id, 9);
            EXPECT_EQ(s_lastNotify.data, m_toolbar);
            EXPECT_EQ(CUIBase::GetCurrent(), &m_root);
        } else {
            EXPECT_EQ(s_callbackCodes, Codes());
        }
    }
}

// The counter sees exactly one button event: the press reaches the children, while the closing
// release does not.
TEST_F(UIToolbar, TheClosingPressIsPassedOnButNotTheRelease)
{
    CButtonEventCounter *counter = new CButtonEventCounter();
    counter->SetActive(1);
    m_toolbar->AddChild(counter);
    PressRelease(m_toolbar, L, kLeftCap, kMiddle, kLeftCap, kMiddle);
    EXPECT_FALSE(m_toolbar->IsActive());
    EXPECT_EQ(counter->buttonEvents, 1);
}

TEST_F(UIToolbar, AParentlessToolbarTellsItsCallbackOrTheHook)
{
    // Once with the recording callback and once with none, where the close must go to
    // s_editorCodes instead.
    for (t_ui_callback callback : {&UIFixture::RecordCallback, static_cast<t_ui_callback>(nullptr)}) {
        s_callbackCodes.clear();
        s_editorCodes.clear();
        CUIToolbar toolbar(5, 0, nullptr, nullptr);
        toolbar.SetCallback(callback);
        toolbar.SetId(3);
        toolbar.SetActive(1);
        // With no buttons the strip starts at 462, so 487 is the middle of the left cap and y 10
        // lies within the strip.
        PressRelease(&toolbar, L, 487, 10, 487, 10);
        EXPECT_EQ(callback ? s_callbackCodes : s_editorCodes, Codes({NOTIFY_CLOSE}));
        EXPECT_EQ(callback ? s_editorCodes : s_callbackCodes, Codes());
        EXPECT_EQ(s_lastNotify.id, 3);
        EXPECT_EQ(s_lastNotify.data, &toolbar);
        // The notice is only sent; the toolbar itself stays on.
        EXPECT_TRUE(toolbar.IsActive());  // the receiver decides
    }
}

// Only a released Escape closes, and only a closable toolbar that has a parent. Unlike a close by
// the caps, the notice carries no data.
TEST_F(UIToolbar, EscapeReleasedClosesAClosableChildToolbar)
{
    const struct {
        const char *name;
        int down, scan, closable;
        bool closes;
    } cases[] = {
        {"released", 0, UI_SCAN_ESCAPE, 1, true},
        {"pressed", 1, UI_SCAN_ESCAPE, 1, false},
        {"another key", 0, UI_SCAN_ENTER, 1, false},
        {"not closable", 0, UI_SCAN_ESCAPE, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        s_callbackCodes.clear();
        // Reset so the data check reads what this case sent rather than an earlier value.
        s_lastNotify = {};
        m_toolbar->SetActive(1);
        m_toolbar->SetClosable(c.closable);
        Key(m_toolbar, c.down, c.scan);
        EXPECT_EQ(m_toolbar->IsActive(), !c.closes);
        EXPECT_EQ(s_callbackCodes, c.closes ? Codes({NOTIFY_CLOSE}) : Codes());
        EXPECT_EQ(s_lastNotify.data, nullptr);
    }

    // A parentless toolbar with a callback sends nothing on Escape.
    CUIToolbar root(5, 0, nullptr, nullptr);
    root.SetCallback(&UIFixture::RecordCallback);
    root.SetActive(1);
    s_callbackCodes.clear();
    Key(&root, 0, UI_SCAN_ESCAPE);
    EXPECT_EQ(s_callbackCodes, Codes());
}

TEST_F(UIToolbar, EnteringTheCapsShowsTheirHelpText)
{
    // The "%s" reaches services.statusMessages as it stands.
    m_toolbar->SetHelpText("Return %s");
    MovePointer(&m_root, kLeftCap, kMiddle);
    // A move within the same cap adds no second message; entering the other cap after a cell adds
    // one.
    MovePointer(&m_root, kLeftCap + 5, kMiddle);
    EXPECT_EQ(services.statusMessages, std::vector<std::string>({"Return %s"}));
    MovePointer(&m_root, kStart + 100, kMiddle);
    MovePointer(&m_root, kRightCap, kMiddle);
    EXPECT_EQ(services.statusMessages, std::vector<std::string>({"Return %s", "Return %s"}));

    // The caps' text wins over the toolbar's own when the pointer enters over a cap.
    m_toolbar->SetText("Panel help");
    // Moving away first, so the next move enters the toolbar again.
    MovePointer(&m_root, 10, 10);
    MovePointer(&m_root, kLeftCap, kMiddle);
    EXPECT_EQ(services.statusMessages.back(), "Return %s");

    m_toolbar->SetHelpText(nullptr);
    MovePointer(&m_root, 10, 10);
    MovePointer(&m_root, kLeftCap, kMiddle);
    EXPECT_EQ(services.statusMessages.back(), "Panel help");
}

TEST_F(UIToolbar, TheCapsAndChildrenCountAsUnderThePointer)
{
    // IsOverCaps takes the point as arguments with the edges included: the strip's corners (322,
    // 30) and (702, 100) count. x 51 past the start lies in the first cell, and y 101 lies below
    // the strip.
    EXPECT_TRUE(m_toolbar->IsOverCaps(kStart, kY));
    EXPECT_TRUE(m_toolbar->IsOverCaps(kRightCap + 25, kY + 70));
    EXPECT_FALSE(m_toolbar->IsOverCaps(kStart + 51, kMiddle));
    EXPECT_FALSE(m_toolbar->IsOverCaps(kLeftCap, kY + 71));

    // A child reaching out of the strip counts too.
    CUIBase *child = m_toolbar->FindButton(2);
    // Button 2 now reaches far below the 70-high strip, and the point at y 300 over it must count.
    child->SetSize(35, 300);
    const struct {
        int x, y;
        bool over;
    } points[] = {{kLeftCap, kMiddle, true},
                  {kRightCap, kMiddle, true},
                  {kStart + 70, kMiddle, true},
                  {static_cast<int>(ButtonX(1)) + 5, 300, true},
                  {100, kMiddle, false},
                  {kLeftCap, 200, false}};
    for (const auto &p : points) {
        g_AppCursorPos = {static_cast<float>(p.x), static_cast<float>(p.y)};
        EXPECT_EQ(m_toolbar->IsPointerOverTree(), p.over) << p.x << "," << p.y;
    }
    // Over a cap, yet the check below must be false once the toolbar is off.
    g_AppCursorPos = {kLeftCap, kMiddle};
    m_toolbar->SetActive(0);
    EXPECT_FALSE(m_toolbar->IsPointerOverTree());
}

TEST_F(UIToolbar, SwitchingOnAndOffMovesTheCurrentWidget)
{
    m_toolbar->SetActive(1);
    EXPECT_EQ(CUIBase::GetCurrent(), m_toolbar);
    m_toolbar->SetActive(0);
    EXPECT_EQ(CUIBase::GetCurrent(), &m_root);
}

// A left press outside the open list closes it and presses the toolbar button under it. A right
// press only closes the list. A press over nothing leaves the list open. Each of them tells the
// inner toolbar LEFT_OUTSIDE or PRESS_OUTSIDE.
TEST_F(UIToolbar, APressOutsideAComboListReachesTheButtonUnderIt)
{
    // A toolbar inside the fixture's: what it passes on climbs through another toolbar.
    // Button 1 lies at (454.6, 42.6) and the combo at (524.6, 42.6), both 35 x 25; the
    // list drops below the combo.
    const int buttonX = 470, comboX = 540, rowY = 55;
    const struct {
        const char *name;
        int buttons;
        int x, y;
        bool closes, pressesButton;
    } cases[] = {
        {"left press over a button", L, buttonX, rowY, true, true},
        {"right press over a button", R, buttonX, rowY, true, false},
        {"left press over nothing", L, 100, 600, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Nested in the fixture's toolbar; the zero size given here gives way to the centred
        // strip.
        CUIToolbar *toolbar = new CUIToolbar(5, 0, m_toolbar, nullptr);
        toolbar->SetRect(0, kY, 0, 0);
        toolbar->SetActive(1);
        CUIButton *button = toolbar->AddButton(1, nullptr, nullptr, nullptr);
        CUIComboButton *combo = new CUIComboButton(5, toolbar, nullptr);
        combo->SetId(2);
        combo->AddItem(31, nullptr, nullptr);
        toolbar->AddWidget(combo);
        // Opening the list makes it the current widget, which is why it is read from GetCurrent.
        PressRelease(toolbar, L, comboX, rowY, comboX, rowY);
        ASSERT_TRUE(combo->IsListOpen());
        CUIBase *list = CUIBase::GetCurrent();
        ASSERT_EQ(list->GetType(), UI_TYPE_SELECT_WINDOW);

        s_callbackCodes.clear();
        // Sent to the list directly, as the current widget would receive it.
        Click(list, 1, c.buttons, c.x, c.y);
        EXPECT_EQ(combo->IsListOpen(), !c.closes);
        EXPECT_EQ(button->IsPressed(), c.pressesButton);
        EXPECT_EQ(s_callbackCodes, Codes({c.buttons == L ? NOTIFY_LEFT_OUTSIDE : NOTIFY_PRESS_OUTSIDE}));
        EXPECT_EQ(s_lastNotify.data, toolbar);
        if (c.closes) {
            EXPECT_EQ(CUIBase::GetCurrent(), toolbar);
            EXPECT_EQ(services.uiLock, 0);
        }
        if (c.pressesButton) {
            // The release goes to the toolbar, now current: one click, one command.
            Click(CUIBase::GetCurrent(), 0, L, c.x, c.y);
            EXPECT_EQ(s_callbackCodes.back(), NOTIFY_CLICK);
            EXPECT_EQ(s_lastNotify.id, 1);
        } else if (!c.closes) {
            // A release anywhere outside the items closes the list.
            Click(list, 0, L, c.x, c.y);
            EXPECT_FALSE(combo->IsListOpen());
            EXPECT_EQ(s_callbackCodes.back(), NOTIFY_RELEASE_OUTSIDE);
            EXPECT_EQ(services.uiLock, 0);
        }
        // Deleting the inner toolbar deletes the combo and button along with it.
        delete toolbar;
    }
}

// Without a device: death tests fork, and the device's threads do not survive a fork.
using UIToolbarFaults = UIFixture;

TEST_F(UIToolbarFaults, ARootToolbarCannotBeSwitchedOffOrTakeAWidgetTwice)
{
    CUIToolbar root(5, 0, nullptr, nullptr);
    root.SetActive(1);
    EXPECT_EQ(CUIBase::GetCurrent(), &root);
    // An empty message pattern accepts any output; only the exit code 255 is checked.
    EXPECT_EXIT(root.SetActive(0), ::testing::ExitedWithCode(255), "");

    // A widget made under the toolbar joins the row once; a second time is a fault.
    CUIButton *made = new CUIButton(0, &root, nullptr, nullptr);
    // Made with the toolbar as parent, it still joins the row only through AddWidget.
    root.AddWidget(made);
    EXPECT_EQ(root.GetButtons()->num(), 1);
    EXPECT_EXIT(root.AddWidget(made), ::testing::ExitedWithCode(255), "");
}

TEST_F(UIToolbar, ButtonsGoWithTheirToolbar)
{
    // A button deleted first leaves the row, which closes up; then the toolbar goes.
    delete m_toolbar->FindButton(2);
    // The row closes up: three buttons make a 310-wide strip at 357, and button 3 moves to index 1
    // at 357 + 62.6 + 70.
    EXPECT_EQ(m_toolbar->GetButtons()->num(), 3);
    EXPECT_EQ(m_toolbar->FindButton(2), nullptr);
    ExpectRect(m_toolbar, 357, kY, 310, 70);
    ExpectRect(m_toolbar->FindButton(3), 357 + 62.6f + 70, kY + 12.6f, 35, 25);

    // A button moved elsewhere leaves the row too.
    CUIBase *moved = m_toolbar->FindButton(4);
    moved->SetParent(&m_root);
    EXPECT_EQ(m_toolbar->GetButtons()->num(), 2);
    EXPECT_EQ(m_toolbar->FindButton(4), nullptr);

    // Deleting the toolbar deletes its buttons, the current one among them.
    CUIBase::SetCurrent(m_toolbar->FindButton(3));
    delete m_toolbar;
    EXPECT_EQ(CUIBase::GetCurrent(), nullptr);
    EXPECT_EQ(m_root.FindChild(9), nullptr);
    EXPECT_EQ(m_root.FindChild(4), moved);
}

TEST_F(UIToolbar, DeletingTheCurrentToolbarLeavesNoneCurrent)
{
    // A child toolbar, made current by activating it, is deleted along with its parent.
    CUIToolbar *child = new CUIToolbar(5, 0, m_toolbar, nullptr);
    child->AddButton(20, nullptr, nullptr, nullptr);
    child->SetActive(1);
    ASSERT_EQ(CUIBase::GetCurrent(), child);
    delete m_toolbar;
    EXPECT_EQ(CUIBase::GetCurrent(), nullptr);
}

// Ten bitmaps in order: the left cap, four cells, the right cap, then the four button pictures.
// The cap and cell textures come from services.appTextures under keys 10 and 11. The caps use
// texture coordinates inset to 0.01/0.99 across and 0.001/0.999 down, and the right cap is
// mirrored with u running 0.99 to 0.01.
TEST_F(UIToolbar, DrawsTheCapsTheCellsThenTheButtons)
{
    t_bitmap *cap = Texture(0xFF00FF00);
    t_bitmap *cell = Texture(0xFF0000FF);
    t_bitmap *pictures[4] = {Texture(0xFF101010), Texture(0xFF202020), Texture(0xFF303030), Texture(0xFF404040)};
    for (int i = 0; i < 4; ++i)
        static_cast<CUIControl *>(m_toolbar->FindButton(i + 1))->SetTexture(pictures[i]);

    services.appTextures = {{10, cap}, {11, cell}};
    m_toolbar->Render(&m_device, 1, 0);
    std::vector<t_drawn_rect> drawn = Bitmaps();
    ASSERT_EQ(drawn.size(), 10u);
    struct t_expected {
        t_bitmap *texture;
        float x, w, u0, u1;
    };
    std::vector<t_expected> strip = {{cap, kStart, 50, 0.01f, 0.99f}};
    for (int i = 0; i < 4; ++i)
        strip.push_back({cell, kStart + 50.0f + 70 * i, 70, 0, 1});
    // The right cap starts after the 50-wide left cap and the four 70-wide cells: 322 + 330.
    strip.push_back({cap, kStart + 330.0f, 50, 0.99f, 0.01f});
    for (size_t i = 0; i < strip.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn[i].texture, strip[i].texture);
        EXPECT_FLOAT_EQ(drawn[i].x, strip[i].x);
        EXPECT_FLOAT_EQ(drawn[i].y, kY);
        EXPECT_FLOAT_EQ(drawn[i].w, strip[i].w);
        EXPECT_FLOAT_EQ(drawn[i].h, 70);
        EXPECT_FLOAT_EQ(drawn[i].u0, strip[i].u0);
        EXPECT_FLOAT_EQ(drawn[i].u1, strip[i].u1);
        const bool isCap = strip[i].texture == cap;
        EXPECT_FLOAT_EQ(drawn[i].v0, isCap ? 0.001f : 0.0f);
        EXPECT_FLOAT_EQ(drawn[i].v1, isCap ? 0.999f : 1.0f);
    }
    for (int i = 0; i < 4; ++i) {
        const t_drawn_rect &button = drawn[6 + i];
        EXPECT_EQ(button.texture, pictures[i]);
        EXPECT_FLOAT_EQ(button.x, ButtonX(i));
        EXPECT_FLOAT_EQ(button.y, kY + 12.6f);
        EXPECT_EQ(std::vector<float>({button.w, button.h}), std::vector<float>({35, 25}));
    }

    // Without the application's pictures only the buttons show; children only, too.
    m_gfx->rects.clear();
    // With no application textures, only the four button pictures are drawn.
    services.appTextures.clear();
    m_toolbar->Render(&m_device, 1, 0);
    EXPECT_EQ(Bitmaps().size(), 4u);
    m_gfx->rects.clear();
    services.appTextures = {{10, cap}, {11, cell}};
    // With the last argument set to 1, the strip is not drawn and the four buttons are.
    m_toolbar->Render(&m_device, 1, 1);
    EXPECT_EQ(Bitmaps().size(), 4u);
}

}  // namespace
