// Every list of every panel, opened as a designer opens it: each of its items lies
// whole inside the list's window, and the window on the 1024 x 768 screen above the
// message line at 730, where the panels' pointer help would hide the last row.

#include "editor_fixture.h"

#include "EDITOR/editor_panels.h"
#include "UI/ui_select_window.h"

#include <vector>

namespace {

struct t_box {
    float x, y, width, height;
};

t_box BoxOf(CUIBase *widget)
{
    t_box box;
    widget->GetRect(&box.x, &box.y, &box.width, &box.height);
    return box;
}

bool Holds(const t_box &outer, const t_box &inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The combo buttons of the widget's tree, outside their own lists.
void CollectCombos(CUIBase *widget, std::vector<CUIComboButton *> &combos)
{
    widget->ForEachChild([&combos](CUIBase *child) {
        if (child->GetType() == UI_TYPE_COMBO)
            combos.push_back(static_cast<CUIComboButton *>(child));
        else
            CollectCombos(child, combos);
    });
}

CUISelectWindow *ListOf(CUIComboButton *combo)
{
    CUISelectWindow *list = nullptr;
    combo->ForEachChild([&list](CUIBase *child) {
        if (child->GetType() == UI_TYPE_SELECT_WINDOW)
            list = static_cast<CUISelectWindow *>(child);
    });
    return list;
}

class EditorLists : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_EQ(BuildEditorUI(), 1);
    }

    // A press and release on the combo, as the main loop hands them to the panel.
    void OpenList(CUIBase *panel, CUIComboButton *combo)
    {
        const t_box box = BoxOf(combo);
        const int x = static_cast<int>(box.x) + 5;
        const int y = static_cast<int>(box.y) + 5;
        g_AppCursorPos = {static_cast<float>(x), static_cast<float>(y)};
        t_ui_button_event button = {1, UI_BUTTON_LEFT, x, y};
        try {
            panel->OnEvent(UI_EVENT_BUTTON, &button);
        } catch (const t_test_restart &) {
        }
        button.pressed = 0;
        panel->OnEvent(UI_EVENT_BUTTON, &button);
    }
};

TEST_F(EditorLists, EveryItemOfEveryOpenListLiesInItsWindowOnTheScreenAboveTheHelpLine)
{
    const t_box aboveHelp = {0, 0, 1024, 730};
    int lists = 0;
    for (int p = 0; p < kEditorPanelCount; ++p) {
        ASSERT_TRUE(Press(kEditorPanels[p].buttonId));
        CUIBase *panel = m_host.activeToolbar;
        ASSERT_NE(panel, nullptr);
        std::vector<CUIComboButton *> combos;
        CollectCombos(panel, combos);
        for (CUIComboButton *combo : combos) {
            SCOPED_TRACE(testing::Message() << "panel " << kEditorPanels[p].buttonId << ", list " << combo->GetId());
            OpenList(panel, combo);
            ASSERT_TRUE(combo->IsListOpen());
            CUISelectWindow *list = ListOf(combo);
            ASSERT_NE(list, nullptr);
            const t_box window = BoxOf(list);
            EXPECT_TRUE(Holds(aboveHelp, window))
                << window.x << " " << window.y << " " << window.width << " " << window.height;
            t_box client;
            list->GetClientRect(&client.x, &client.y, &client.width, &client.height);
            list->ForEachItem([&](CUIBase *item) {
                const t_box box = BoxOf(item);
                EXPECT_TRUE(Holds(client, box) && Holds(aboveHelp, box))
                    << "item " << item->GetId() << " at " << box.x << " " << box.y;
            });
            combo->CloseList();
            ++lists;
        }
    }
    EXPECT_GE(lists, 18);
}

}  // namespace
