/*
 * Builds a hidden toolbar of spin boxes, one for each entry of kItemBoxes, each bound through a
 * member pointer to one field of g_LevelItems. Activation copies every field into its box, and a
 * click on a box copies that box's value back, so the table is the only place where boxes and
 * fields are paired. CreateItemsEditor sets s_toolbar and DestroyItemsEditor clears it, and
 * SpinBox finds the boxes there by id.
 */
#include "EDITOR/items_editor.h"

#include "EDITOR/editor_panels.h"
#include "EDITOR/editor_shell.h"
#include "EDITOR/panel_shared.h"

#include "COMMON/reporters.h"
#include "SCENE/level_items.h"
#include "UI/ui_spin_box.h"
#include "UI/ui_toolbar.h"

#include <cstdint>

namespace {

constexpr int kItemsPanelId = 9;
// Upper bound of every box. The lower bound is 0, or kNoLimit for the boxes where -1 means no
// limit.
constexpr int kMostOfAnyItem = 999;
constexpr int kNoLimit = -1;

struct t_item_box {
    int id;
    const char *help;
    int icon;
    int minimum;
    // The field of t_level_items that the box shows on activation and writes on a click.
    int32_t t_level_items::*field;
};

const t_item_box kItemBoxes[] = {
    {1460, "Number of builders", 271, 0, &t_level_items::build},
    {1461, "Number of repairmen", 272, 0, &t_level_items::repair},
    {1462, "Number of teleport activators", 275, 0, &t_level_items::activator},
    {1463, "Number of stoppers", 273, 0, &t_level_items::stop},
    {1464, "Number of bombers", 270, 0, &t_level_items::bomb},
    {1465, "Number of switch changes", 274, kNoLimit, &t_level_items::points},
    {1466, "Level time", 276, kNoLimit, &t_level_items::time},
};

CUIToolbar *s_toolbar = nullptr;

CUISpinBox *SpinBox(int id)
{
    // Asserts that the id names a child of the panel's toolbar before casting it to a spin box.
    CUIBase *box = s_toolbar->FindChild(id);
    ASSERT(box);
    return static_cast<CUISpinBox *>(box);
}

}  // namespace

CUIToolbar *CreateItemsEditor()
{
    CUIToolbar *toolbar = NewPanelToolbar("Game items editor", kItemsPanelId, 275.0f);
    for (const t_item_box &box : kItemBoxes)
        toolbar->AddSpinBox(box.id, 0, AppTexture(box.icon), AppTexture(kFrameTexture), box.help,
                            g_LevelItems.*box.field, box.minimum, kMostOfAnyItem);
    toolbar->SetActive(0);
    s_toolbar = toolbar;
    return toolbar;
}

void DestroyItemsEditor()
{
    s_toolbar = nullptr;
}

void ItemsEditorUICallback(t_event_notify *notify)
{
    if (notify->code == EDITOR_NOTIFY_ACTIVATE) {
        for (const t_item_box &box : kItemBoxes)
            SpinBox(box.id)->SetValue(g_LevelItems.*box.field);
        return;
    }
    if (notify->code != NOTIFY_CLICK)
        return;
    // Only the box whose id matches is read; clicks with any other id change nothing.
    for (const t_item_box &box : kItemBoxes)
        if (box.id == notify->id)
            g_LevelItems.*box.field = SpinBox(box.id)->GetValue();
}
