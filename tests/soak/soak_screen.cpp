/*
 * Finds points to click from the widgets' own rectangles. ClickTargets chooses a source: the modal
 * menu's items, else the chooser, else the topmost ancestor of the current widget. CollectActive
 * then walks that tree depth-first, taking the centre of each active widget.
 */
#include "soak_screen.h"

#include "soak_events.h"

#include "MAIN/application.h"
#include "MAIN/text_menu.h"

#include "UI/ui_base.h"

namespace {

void CollectActive(CUIBase *widget, std::vector<t_soak_target> *targets)
{
    // An inactive widget hides its whole subtree: none of its children are visited.
    if (!widget->IsActive())
        return;
    float x, y, width, height;
    widget->GetRect(&x, &y, &width, &height);
    // Whole-screen widgets (a campaign screen, the chooser's frame) are not a target
    // themselves: their buttons are.
    if (width > 0 && height > 0 && width < kVirtualWidth)
        targets->push_back({static_cast<int>(x + width / 2), static_cast<int>(y + height / 2)});
    widget->ForEachChild([targets](CUIBase *child) { CollectActive(child, targets); });
}

}  // namespace

std::vector<t_soak_target> ClickTargets(CApplication &app)
{
    std::vector<t_soak_target> targets;
    if (CTextMenu *modal = app.Modules().GetModal()) {
        // Each item is clicked at the screen's centre column, halfway down its own height.
        for (int i = 0; i < modal->GetCount(); ++i)
            targets.push_back({kVirtualWidth / 2, static_cast<int>(modal->ItemTop(i) + CTextMenu::ItemHeight() / 2)});
        return targets;
    }
    CUIBase *root = app.Modules().GetChooser();
    if (!root) {
        // Climbing to the root also reaches the current widget's siblings, such as its open lists.
        root = CUIBase::GetCurrent();
        while (root && root->GetParent())
            root = root->GetParent();
    }
    if (root)
        CollectActive(root, &targets);
    return targets;
}
