#include "UI/ui_combo_button.h"
#include "UI/ui_select_window.h"

#include "widget_draw_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Codes = std::vector<int>;

constexpr int kComboId = 160;

// Combo 160 at (100, 100, 50, 50) with 80 x 80 items under a root with the recording
// callback. Its list opens at (100, 150), 400 x 300, titled and framed, its few items in
// one column: the first cell's centre is at (149, 224), the cells are 86 pixels apart.
class ComboButtonTest : public WidgetDrawTest {
protected:
    void SetUp() override
    {
        WidgetDrawTest::SetUp();
        m_root.SetRect(0, 0, 1024, 768);
        m_root.SetActive(1);
        m_combo = new CUIComboButton(UI_LOOK_INSET | UI_LOOK_RELEASED, &m_root, nullptr);
        m_combo->SetRect(100, 100, 50, 50);
        m_combo->SetId(kComboId);
        m_combo->SetActive(1);
        m_combo->SetItemSize(80, 80);
    }

    void Open()
    {
        Click(&m_root, 1, UI_BUTTON_LEFT, 120, 120);
        Click(&m_root, 0, UI_BUTTON_LEFT, 120, 120);
    }
    // A press and release on item cell `index` of the column.
    void ClickItem(int index)
    {
        Click(&m_root, 1, UI_BUTTON_LEFT, 149, 224 + 86 * index);
        Click(&m_root, 0, UI_BUTTON_LEFT, 149, 224 + 86 * index);
    }
    std::vector<CUIBase *> ChildrenOf(CUIBase *widget)
    {
        std::vector<CUIBase *> children;
        widget->ForEachChild([&children](CUIBase *child) { children.push_back(child); });
        return children;
    }

    CUIBase m_root{&UIFixture::RecordCallback};
    CUIComboButton *m_combo = nullptr;
};

TEST_F(ComboButtonTest, APressTellsTheCombosReceiverAndTheReleaseOpensTheList)
{
    m_combo->AddItem(600, nullptr, "Straight");
    Click(&m_root, 1, UI_BUTTON_LEFT, 120, 120);
    EXPECT_EQ(s_editorCodes, Codes({NOTIFY_CLICK}));  // the combo has no callback
    EXPECT_EQ(s_lastNotify.id, kComboId);
    EXPECT_TRUE(s_callbackCodes.empty());             // nothing goes to the parent
    EXPECT_FALSE(m_combo->IsListOpen());
    EXPECT_TRUE(ChildrenOf(m_combo).empty());         // the list is made on first use

    Click(&m_root, 0, UI_BUTTON_LEFT, 500, 500);      // the release may be anywhere
    EXPECT_TRUE(m_combo->IsListOpen());
    EXPECT_EQ(services.uiLock, 2);  // the window's lock and the combo's
    // The release that opened the list is not one outside its items.
    EXPECT_TRUE(s_callbackCodes.empty());

    const std::vector<CUIBase *> children = ChildrenOf(m_combo);
    ASSERT_EQ(children.size(), 1u);
    CUISelectWindow *list = static_cast<CUISelectWindow *>(children[0]);
    EXPECT_EQ(list->GetType(), UI_TYPE_SELECT_WINDOW);
    EXPECT_EQ(CUIBase::GetCurrent(), list);
    float x, y, w, h;
    list->GetRect(&x, &y, &w, &h);
    EXPECT_EQ(std::vector<float>({x, y, w, h}), std::vector<float>({100, 150, 400, 300}));
    EXPECT_EQ(list->GetColumns(), 1);
    ASSERT_NE(list->FindItem(600), nullptr);
    EXPECT_TRUE(list->FindItem(600)->IsActive());

    // With a callback of its own the combo tells it instead.
    m_combo->CloseList();
    m_combo->SetCallback(&UIFixture::RecordCallback);
    s_editorCodes.clear();
    Click(&m_root, 1, UI_BUTTON_LEFT, 120, 120);
    EXPECT_EQ(s_callbackCodes, Codes({NOTIFY_CLICK}));
    EXPECT_TRUE(s_editorCodes.empty());
}

// The list opens below the combo; one that would run past the screen's right edge ends
// at it instead, so that its last column can be seen and clicked. A list too small for
// its items grows to hold them, in more columns than four where four would run over the
// message line at 730 (the editors' pointer help); one that would run over it all the
// same moves up to end there.
TEST_F(ComboButtonTest, TheListStaysOnTheScreenAboveTheMessageLineAndHoldsItsItems)
{
    const struct {
        float comboX, comboY;
        int givenWidth, items;  // the list size's width the panel gives
        float listX, listY, listWidth, listHeight;
    } cases[] = {
        // 120 x 70 items: one in a column is 80.5 high, 25 of title and 6 of frame.
        {100, 62, 400, 1, 100, 112, 400, 111.5f},     // room enough
        {624, 62, 400, 1, 624, 112, 400, 111.5f},     // exactly to the edge
        {734.6f, 62, 700, 1, 324, 112, 700, 111.5f},  // the terrain panel's last texture list
        {900, 62, 1100, 1, 0, 112, 1100, 111.5f},     // wider than the screen: from its left edge
        // Eight in a column make the list 638.25 high: below a combo at 62 it would end
        // at 750.25, and moves up to end at 730.
        {100, 62, 400, 8, 100, 91.75f, 400, 638.25f},
        // 36, as many as the houses: in four columns 713.5 high, in five 638.25, both
        // past 730 below the combo; six columns of six rows, 487.75 high, fit.
        {100, 62, 400, 36, 100, 112, 789, 487.75f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.comboX << " " << c.comboY << " " << c.items);
        CUIComboButton *combo = new CUIComboButton(0, &m_root, nullptr);
        combo->SetRect(c.comboX, c.comboY, 50, 50);
        combo->SetActive(1);
        combo->SetListSize(c.givenWidth, 110);
        for (int i = 0; i < c.items; ++i)
            combo->AddColorItem(1 + i, 0xFF0000);
        Click(&m_root, 1, UI_BUTTON_LEFT, static_cast<int>(c.comboX) + 20, static_cast<int>(c.comboY) + 20);
        Click(&m_root, 0, UI_BUTTON_LEFT, static_cast<int>(c.comboX) + 20, static_cast<int>(c.comboY) + 20);
        ASSERT_TRUE(combo->IsListOpen());
        const std::vector<CUIBase *> children = ChildrenOf(combo);
        ASSERT_EQ(children.size(), 1u);
        float x, y, w, h;
        children[0]->GetRect(&x, &y, &w, &h);
        EXPECT_NEAR(x, c.listX, 1e-3);
        EXPECT_NEAR(y, c.listY, 1e-3);
        EXPECT_NEAR(w, c.listWidth, 1e-3);
        EXPECT_NEAR(h, c.listHeight, 1e-3);
        combo->CloseList();
        delete combo;
    }
}

// The combo's help, shown below the pointer as it came onto the combo, would lie over the
// title of the list that opens there.
TEST_F(ComboButtonTest, OpeningTheListTakesTheCombosHelpAwayFromItsTitle)
{
    m_combo->SetText("Wagons");
    m_combo->AddItem(600, nullptr, "Straight");
    MovePointer(&m_root, 120, 120);
    ASSERT_EQ(services.statusMessages, std::vector<std::string>({"Wagons"}));
    Open();
    ASSERT_TRUE(m_combo->IsListOpen());
    EXPECT_EQ(services.statusMessages.back(), "");
}

TEST_F(ComboButtonTest, ASecondOpeningReusesTheList)
{
    m_combo->AddColorItem(1, 0xFF0000);
    Open();
    const std::vector<CUIBase *> first = ChildrenOf(m_combo);
    m_combo->CloseList();
    EXPECT_EQ(services.uiLock, 0);
    EXPECT_EQ(CUIBase::GetCurrent(), &m_root);

    Open();
    EXPECT_EQ(ChildrenOf(m_combo), first);
    EXPECT_EQ(static_cast<CUISelectWindow *>(first[0])->GetItemCount(), 1);
    EXPECT_EQ(services.uiLock, 2);

    // A click on the open combo does not open it again: one close still frees the lock.
    Open();
    EXPECT_EQ(services.uiLock, 2);
    m_combo->CloseList();
    m_combo->CloseList();
    EXPECT_EQ(services.uiLock, 0);
}

TEST_F(ComboButtonTest, AnItemClickSelectsItClosesTheListAndReachesTheRoot)
{
    EXPECT_EQ(m_combo->AddItem(600, nullptr, nullptr), 1);
    EXPECT_EQ(m_combo->AddColorItem(601, 0x00FF00), 2);
    Open();
    EXPECT_EQ(m_combo->AddColorItem(602, 0x0000FF), 3);  // straight into the open list
    s_editorCodes.clear();

    ClickItem(2);
    EXPECT_EQ(m_combo->GetSelected(), 602);
    EXPECT_FALSE(m_combo->IsListOpen());
    EXPECT_EQ(services.uiLock, 0);
    EXPECT_EQ(CUIBase::GetCurrent(), &m_root);
    EXPECT_EQ(s_callbackCodes, Codes({NOTIFY_CLICK}));
    EXPECT_EQ(s_lastNotify.id, 602);
    EXPECT_TRUE(s_editorCodes.empty());
}

TEST_F(ComboButtonTest, ListNoticesReachTheParentWithTheCombo)
{
    m_combo->AddItem(600, nullptr, nullptr);
    Open();
    const struct {
        int pressed, buttons;
        int code;
    } cases[] = {
        {1, UI_BUTTON_LEFT, NOTIFY_LEFT_OUTSIDE},
        {1, UI_BUTTON_RIGHT, NOTIFY_PRESS_OUTSIDE},
        {0, UI_BUTTON_LEFT, NOTIFY_RELEASE_OUTSIDE},
    };
    for (const auto &c : cases) {
        s_callbackCodes.clear();
        Click(&m_root, c.pressed, c.buttons, 800, 700);
        EXPECT_EQ(s_callbackCodes, Codes({c.code}));
        EXPECT_EQ(s_lastNotify.data, m_combo);
    }
    EXPECT_TRUE(m_combo->IsListOpen());  // closing is the parent's answer
}

TEST_F(ComboButtonTest, TheSelectionShowsOnTheCombo)
{
    t_bitmap *icon = Texture(0xFF804020);
    m_combo->AddItem(600, icon, nullptr);
    m_combo->AddColorItem(601, 0x336699);

    m_combo->SelectItem(601);
    EXPECT_EQ(m_combo->GetSelected(), 601);
    m_combo->Render(&m_device, 1, 0);
    ASSERT_EQ(m_gfx->rects.size(), 1u);
    const t_drawn_rect &fill = m_gfx->rects[0];
    EXPECT_EQ(fill.kind, t_drawn_rect::FILL);
    EXPECT_EQ(std::vector<float>({fill.x, fill.y, fill.w, fill.h}), std::vector<float>({104, 104, 42, 42}));
    EXPECT_EQ(fill.colors[0], 0xFF336699u);

    m_gfx->rects.clear();
    m_combo->SelectItem(600);
    EXPECT_EQ(m_combo->GetTexture(), icon);
    m_combo->Render(&m_device, 1, 0);
    ASSERT_EQ(Bitmaps().size(), 1u);
    EXPECT_EQ(Bitmaps()[0].texture, icon);
    EXPECT_EQ(m_gfx->rects.size(), 1u);  // no colour any more
}

TEST_F(ComboButtonTest, SelectingAnUnknownItemIsAnAssertion)
{
    m_combo->AddItem(600, nullptr, nullptr);
    EXPECT_EXIT(m_combo->SelectItem(601), ::testing::ExitedWithCode(255), "ASSERTION failed");
    Open();
    EXPECT_EXIT(m_combo->SelectItem(601), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

// Each case deletes a combo with items, and the sanitizers watch for leaks and reuse.
TEST_F(ComboButtonTest, DeletingACombo)
{
    const struct {
        const char *name;
        int opened;
        int closed;
        bool deleteRoot;
    } cases[] = {
        {"never opened", 0, 0, false},
        {"opened and closed", 1, 1, false},
        {"still open", 1, 0, false},
        {"with its parent, still open", 1, 0, true},
    };
    for (const auto &c : cases) {
        CUIBase::SetCurrent(nullptr);
        CUIBase *root = new CUIBase(nullptr);
        root->SetRect(0, 0, 1024, 768);
        root->SetActive(1);
        CUIComboButton *combo = new CUIComboButton(0, root, nullptr);
        combo->SetRect(100, 100, 50, 50);
        combo->SetActive(1);
        combo->AddItem(600, nullptr, "Straight");
        combo->AddColorItem(601, 0x123456);
        if (c.opened) {
            Click(root, 1, UI_BUTTON_LEFT, 120, 120);
            Click(root, 0, UI_BUTTON_LEFT, 120, 120);
        }
        if (c.closed)
            combo->CloseList();
        if (c.deleteRoot) {
            delete root;
            root = nullptr;
        } else {
            delete combo;
            EXPECT_EQ(root->FindChild(-1), nullptr) << c.name;
        }
        EXPECT_EQ(services.uiLock, 0) << c.name;
        EXPECT_EQ(CUIBase::GetCurrent(), c.opened ? root : nullptr) << c.name;
        delete root;
    }
}

}  // namespace
