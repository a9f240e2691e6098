#include "UI/ui_color_button.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_keys.h"
#include "UI/ui_select_window.h"

#include "widget_draw_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Codes = std::vector<int>;

constexpr uint32_t kFirstColor = 0x102030;

// Colour items 10, 11, ... of 80 x 80 in a framed, untitled window of id 5 at (0, 0) under
// a root with the recording callback: the client area starts at (3, 3), and the cells are
// 86 pixels apart from (9, 9).
class SelectWindowTest : public WidgetDrawTest {
protected:
    void SetUp() override
    {
        WidgetDrawTest::SetUp();
        m_root.SetRect(0, 0, 1024, 768);
        m_root.SetActive(1);
    }

    CUISelectWindow *MakeList(float width, int items)
    {
        CUISelectWindow *list = new CUISelectWindow(UI_WINDOW_FRAME, &m_root, nullptr);
        list->SetRect(0, 0, width, 300);
        list->SetId(5);
        for (int i = 0; i < items; ++i) {
            CUIColorButton *item = new CUIColorButton(UI_LOOK_RELEASED, nullptr, kFirstColor + i);
            item->SetId(10 + i);
            item->SetActive(1);
            list->AddItem(item);
        }
        return list;
    }

    static std::vector<float> RectOf(CUIBase *widget)
    {
        float x, y, w, h;
        widget->GetRect(&x, &y, &w, &h);
        return {x, y, w, h};
    }

    CUIBase m_root{&UIFixture::RecordCallback};
};

TEST_F(SelectWindowTest, FitsAsManyColumnsAsWholeCellsAndNeverFewerThanOne)
{
    const struct {
        float width;
        int itemWidth;
        int items;
        int columns, rows;
    } cases[] = {
        {400, 80, 5, 4, 2},   // 394 / 86 = 4.58
        {400, 80, 8, 4, 2},
        {400, 80, 0, 4, 1},   // an empty list still has a row
        {50, 80, 3, 1, 3},    // narrower than one item
        {400, 0, 2, 1, 2},    // items without width
        {400, -20, 2, 1, 2},
    };
    for (const auto &c : cases) {
        CUISelectWindow *list = MakeList(c.width, c.items);
        list->SetItemSize(c.itemWidth, 80);
        EXPECT_EQ(list->GetColumns(), c.columns) << c.width << " " << c.itemWidth << " " << c.items;
        EXPECT_EQ(list->GetRows(), c.rows) << c.width << " " << c.itemWidth << " " << c.items;
        delete list;
    }
}

TEST_F(SelectWindowTest, PlacesItemsRowByRowInTheClientArea)
{
    CUISelectWindow *list = MakeList(400, 6);
    const float expected[][2] = {{9, 9}, {95, 9}, {181, 9}, {267, 9}, {9, 95}, {95, 95}};
    int index = 0;
    list->ForEachItem([&](CUIBase *item) {
        const std::vector<float> rect = RectOf(item);
        EXPECT_NEAR(rect[0], expected[index][0], 1e-3) << index;
        EXPECT_NEAR(rect[1], expected[index][1], 1e-3) << index;
        EXPECT_EQ(rect[2], 80.0f);
        EXPECT_EQ(rect[3], 80.0f);
        ++index;
    });
    EXPECT_EQ(index, 6);

    // A title bar moves the grid below it.
    CUISelectWindow titled(UI_WINDOW_FRAME | UI_WINDOW_TITLE, nullptr, "Items");
    titled.SetRect(0, 0, 400, 300);
    titled.AddItem(list->FindItem(11));
    EXPECT_EQ(list->GetItemCount(), 5);
    EXPECT_NEAR(RectOf(titled.FindItem(11))[1], 34, 1e-3);
}

// Shown, the items stack in one column while they stay below 614.4 high, beyond that in
// four columns, or in as few more as bring the window within the room it is given (no
// fewer than its width holds), while it stays within the screen's 1024 across; the
// window grows to hold the whole grid and its gaps, and never shrinks.
TEST_F(SelectWindowTest, AShownListStacksItsItemsUpTo614HighElseLaysThemInFourColumnsOrAsManyAsTheRoomNeeds)
{
    const struct {
        int itemHeight;
        int items;
        float startWidth;
        float room;  // the most height the window should take
        int columns, rows;
        float width, height;  // of the window, its frame 3 wide
    } cases[] = {
        {70, 8, 400, 730, 1, 8, 400, 613.25f},  // 8 x 75.25 = 602: one column, grown downwards
        {70, 9, 400, 730, 4, 3, 400, 300},      // 9 x 75.25 = 677.25: four columns
        {80, 7, 400, 730, 1, 7, 400, 614},      // 7 x 86 = 602
        {80, 8, 200, 730, 4, 2, 356, 300},      // 8 x 86 = 688: grown sideways
        {80, 14, 200, 730, 4, 4, 356, 356},     // as many as the curved tracks: four rows
        {80, 1, 400, 730, 1, 1, 400, 300},      // room enough: the window keeps its size
        {80, 0, 400, 730, 1, 1, 400, 300},
        {70, 8, 400, 400, 1, 8, 400, 613.25f},  // one column stays one, too tall or not
        {70, 36, 400, 730, 4, 9, 400, 688.5f},  // as many as the houses: 9 rows fit...
        {70, 36, 400, 675, 5, 8, 442, 613.25f}, // ...but not below the panel: 5 columns
        {70, 36, 400, 200, 9, 4, 786, 312.25f}, // 12 columns would be 1044 wide
        {70, 36, 800, 675, 9, 4, 800, 312.25f}, // as many columns as the window is wide for
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.itemHeight << " high, " << c.items << " items, room " << c.room);
        CUISelectWindow *list = MakeList(c.startWidth, c.items);
        list->SetItemSize(80, c.itemHeight);
        list->ArrangeToShow(c.room);
        EXPECT_EQ(list->GetColumns(), c.columns);
        EXPECT_EQ(list->GetRows(), c.rows);
        const std::vector<float> window = RectOf(list);
        EXPECT_NEAR(window[2], c.width, 1e-3);
        EXPECT_NEAR(window[3], c.height, 1e-3);
        int index = 0;
        list->ForEachItem([&](CUIBase *item) {
            const std::vector<float> rect = RectOf(item);
            EXPECT_NEAR(rect[0], 3 + 6 + 86 * (index % c.columns), 1e-3) << index;
            EXPECT_NEAR(rect[1], 3 + 0.075f * c.itemHeight + 1.075f * c.itemHeight * (index / c.columns), 1e-3)
                << index;
            EXPECT_LE(rect[0] + rect[2], window[0] + window[2] - 3) << index;
            EXPECT_LE(rect[1] + rect[3], window[1] + window[3] - 3) << index;
            ++index;
        });
        delete list;
    }
}

TEST_F(SelectWindowTest, PressesAndReleasesOutsideTheItemsNotifyTheParent)
{
    CUISelectWindow *list = MakeList(400, 3);
    list->SetActive(1);
    const struct {
        int pressed, buttons, x, y;
        Codes codes;
    } cases[] = {
        {1, UI_BUTTON_LEFT, 300, 200, {NOTIFY_LEFT_OUTSIDE}},
        {1, UI_BUTTON_RIGHT, 300, 200, {NOTIFY_PRESS_OUTSIDE}},
        {0, UI_BUTTON_LEFT, 300, 200, {NOTIFY_RELEASE_OUTSIDE}},
        {0, UI_BUTTON_RIGHT, 700, 600, {NOTIFY_RELEASE_OUTSIDE}},  // outside the window too
        {1, UI_BUTTON_LEFT, 9, 9, {}},                             // on an item's edge
        {1, UI_BUTTON_RIGHT, 130, 50, {}},
        {0, UI_BUTTON_LEFT, 130, 50, {NOTIFY_CLICK}},              // the item's own click
    };
    for (const auto &c : cases) {
        s_callbackCodes.clear();
        Click(&m_root, c.pressed, c.buttons, c.x, c.y);
        EXPECT_EQ(s_callbackCodes, c.codes) << c.pressed << " " << c.buttons << " " << c.x << "," << c.y;
        if (!c.codes.empty()) {
            EXPECT_EQ(s_lastNotify.id, c.codes[0] == NOTIFY_CLICK ? 11 : 5);
        }
    }
}

TEST_F(SelectWindowTest, ActivatingHoldsTheUILockAndTheCurrentWidget)
{
    CUISelectWindow *list = MakeList(400, 1);
    list->SetActive(1);
    EXPECT_EQ(services.uiLock, 1);
    EXPECT_EQ(CUIBase::GetCurrent(), list);
    list->SetActive(0);
    EXPECT_EQ(services.uiLock, 0);
    EXPECT_EQ(CUIBase::GetCurrent(), &m_root);

    EXPECT_EXIT(CUISelectWindow(UI_WINDOW_FRAME, nullptr, nullptr).SetActive(0), ::testing::ExitedWithCode(255),
                "ASSERTION failed");
}

TEST_F(SelectWindowTest, EscapeReleasedClosesTheListOfAComboParent)
{
    CUIComboButton *combo = new CUIComboButton(0, &m_root, nullptr);
    combo->SetRect(100, 100, 50, 50);
    combo->SetActive(1);
    combo->AddColorItem(1, 0xFF0000);
    Click(&m_root, 1, UI_BUTTON_LEFT, 120, 120);
    Click(&m_root, 0, UI_BUTTON_LEFT, 120, 120);
    ASSERT_TRUE(combo->IsListOpen());

    Key(&m_root, 1, UI_SCAN_ESCAPE);
    Key(&m_root, 0, UI_SCAN_ENTER);
    EXPECT_TRUE(combo->IsListOpen());
    Key(&m_root, 0, UI_SCAN_ESCAPE);
    EXPECT_FALSE(combo->IsListOpen());
    EXPECT_EQ(services.uiLock, 0);

    // Under anything but a combo, Escape leaves the window as it is.
    CUISelectWindow *list = MakeList(400, 1);
    list->SetActive(1);
    Key(&m_root, 0, UI_SCAN_ESCAPE);
    EXPECT_TRUE(list->IsActive());
}

TEST_F(SelectWindowTest, AnItemDeletedFromTheWindowLeavesTheItemList)
{
    CUISelectWindow *list = MakeList(400, 3);
    list->SetActive(1);
    delete list->FindItem(11);
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->FindItem(11), nullptr);

    Click(&m_root, 1, UI_BUTTON_LEFT, 130, 50);  // where it stood
    EXPECT_EQ(s_callbackCodes, Codes({NOTIFY_LEFT_OUTSIDE}));
    g_AppCursorPos = {130.0f, 50.0f};
    list->Render(&m_device, 1, 0);
}

TEST_F(SelectWindowTest, TheItemUnderTheCursorPulsesWithoutMoving)
{
    CUISelectWindow *list = MakeList(400, 3);
    list->SetActive(1);
    CUIBase *hovered = list->FindItem(11);
    const float pi = 3.14159265f;
    const struct {
        float now;
        float grow;  // (sin(8 now) + 1) x 0.05
    } cases[] = {{pi / 16, 0.1f}, {0.0f, 0.05f}, {3 * pi / 16, 0.0f}};
    for (const auto &c : cases) {
        services.now = c.now;
        m_gfx->rects.clear();
        g_AppCursorPos = {135.0f, 49.0f};
        list->Render(&m_device, 1, 0);

        std::vector<t_drawn_rect> items;
        for (const t_drawn_rect &rect : m_gfx->rects)
            if ((rect.colors[0] & 0xFFFFFF) >= kFirstColor && (rect.colors[0] & 0xFFFFFF) < kFirstColor + 3)
                items.push_back(rect);
        ASSERT_EQ(items.size(), 4u) << c.now;
        // The grown item first, about the centre of its cell, then every item in its cell.
        const t_drawn_rect &grown = items[0];
        EXPECT_EQ(grown.colors[0], 0xFF000000 | (kFirstColor + 1));
        EXPECT_NEAR(grown.w, 80 * (1 + c.grow), 1e-3) << c.now;
        EXPECT_NEAR(grown.h, 80 * (1 + c.grow), 1e-3) << c.now;
        EXPECT_NEAR(grown.x + grown.w / 2, 135, 1e-3) << c.now;
        EXPECT_NEAR(grown.y + grown.h / 2, 49, 1e-3) << c.now;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(items[1 + i].colors[0], 0xFF000000 | (kFirstColor + i));
            EXPECT_EQ(items[1 + i].w, 80.0f);
        }
        EXPECT_NEAR(items[2].x, 95, 1e-3);
        EXPECT_EQ(RectOf(hovered), std::vector<float>({items[2].x, items[2].y, 80, 80}));
    }

    // Nothing under the cursor: nothing grows.
    m_gfx->rects.clear();
    g_AppCursorPos = {390.0f, 290.0f};
    list->Render(&m_device, 1, 0);
    size_t drawnItems = 0;
    for (const t_drawn_rect &rect : m_gfx->rects)
        drawnItems += rect.w == 80.0f;
    EXPECT_EQ(drawnItems, 3u);
}

}  // namespace
