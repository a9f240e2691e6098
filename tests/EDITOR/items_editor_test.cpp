// The game items panel: its spin boxes show the level's limits on activation and store
// what they are set to.

#include "object_fixture.h"

#include "SCENE/level_items.h"
#include "UI/ui_spin_box.h"
#include "UI/ui_toolbar.h"

#include <cstdint>

namespace {

// Pairs each spin box id with the t_level_items field it shows and stores, so one loop through a
// member pointer covers all seven boxes.
struct t_box_case {
    int id;
    int32_t t_level_items::*field;
};

// The ids run 1460 to 1466 in field order, and the tests rely on that order when they hand out
// rising values: build gets 11, repair 12, and so on up to time at 17.
const t_box_case kBoxes[] = {
    {1460, &t_level_items::build},      {1461, &t_level_items::repair}, {1462, &t_level_items::activator},
    {1463, &t_level_items::stop},       {1464, &t_level_items::bomb},   {1465, &t_level_items::points},
    {1466, &t_level_items::time},
};

class ItemsEditorTest : public ObjectEditorTest {
protected:
    void SetUp() override
    {
        // Keeps the global limits before the fixture builds the panels, because every test
        // overwrites g_LevelItems.
        m_kept = g_LevelItems;
        ObjectEditorTest::SetUp();
    }
    void TearDown() override
    {
        ObjectEditorTest::TearDown();
        // Restored only after the base TearDown, so anything the panel writes while being
        // destroyed is overwritten as well.
        g_LevelItems = m_kept;
    }

    // The panel's spin box; the panel is the active toolbar.
    CUISpinBox *Box(int id)
    {
        CUIBase *box = m_host.activeToolbar->FindChild(id);
        EXPECT_NE(box, nullptr);
        return static_cast<CUISpinBox *>(box);
    }

    t_level_items m_kept = {};
};

TEST_F(ItemsEditorTest, ActivationShowsTheLimitsAndEachBoxStoresItsField)
{
    // Starts from zeroed limits so each field holds only the value the loop gives it.
    g_LevelItems = {};
    int value = 11;
    for (const t_box_case &box : kBoxes)
        g_LevelItems.*box.field = value++;
    // Press(9) activates the items panel, which reads the limits into its boxes.
    ASSERT_TRUE(Press(9));
    ASSERT_EQ(GetEditorState(), EDITOR_STATE_ITEMS);
    value = 11;
    for (const t_box_case &box : kBoxes)
        EXPECT_EQ(Box(box.id)->GetValue(), value++) << box.id;

    // Each box gets its own value, 900 to 906, and is pressed alone, so a box tied to the wrong
    // field fails under its own id.
    value = 900;
    for (const t_box_case &box : kBoxes) {
        Box(box.id)->SetValue(value);
        Press(box.id);
        EXPECT_EQ(g_LevelItems.*box.field, value) << box.id;
        ++value;
    }
    // Only the box that changed is stored.
    Box(1460)->SetValue(3);
    Box(1461)->SetValue(4);
    // Only build is stored; repair keeps 901 from the loop although its box now holds 4.
    Press(1460);
    EXPECT_EQ(g_LevelItems.build, 3);
    EXPECT_EQ(g_LevelItems.repair, 901);
}

TEST_F(ItemsEditorTest, SettingTheLevelTimeBackToNoStoresMinusOne)
{
    g_LevelItems.time = 120;
    ASSERT_TRUE(Press(9));
    EXPECT_EQ(Box(1466)->GetValue(), 120);
    // Minus one is stored unchanged, and the panel stays active afterwards.
    Box(1466)->SetValue(-1);
    Press(1466);
    EXPECT_EQ(g_LevelItems.time, -1);
    EXPECT_EQ(GetEditorState(), EDITOR_STATE_ITEMS);
}

TEST_F(ItemsEditorTest, ReactivationShowsLimitsChangedMeanwhile)
{
    ASSERT_TRUE(Press(9));
    // Switching to the object panel deactivates the items panel, so the limits below change while
    // its boxes are not shown.
    ASSERT_TRUE(Press(4));
    g_LevelItems.stop = 42;
    g_LevelItems.points = -1;
    ASSERT_TRUE(Press(9));
    EXPECT_EQ(Box(1463)->GetValue(), 42);
    EXPECT_EQ(Box(1465)->GetValue(), -1);
}

}  // namespace
