#include "soak_ending.h"

#include "MAIN/application.h"
#include "MAIN/text_menu.h"

#include "INPUT/input_event.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kEscapeKey = 1;  // scan code
constexpr int kScreenCentreX = 512, kScreenCentreY = 384;
// The centre of the selection screen's quit button.
constexpr t_soak_target kQuitButton = {969, 742};

int ItemIndex(CTextMenu &menu, const char *text)
{
    for (int i = 0; i < menu.GetCount(); ++i)
        if (std::strcmp(menu.GetItem(i), text) == 0)
            return i;
    return -1;
}

// "Yes" to the quit question, the way out of a level where the menu offers it, else
// the menu's last item (its "Cancel", "No" or "Continue").
int QuitwardItem(CTextMenu &menu)
{
    if (std::strcmp(menu.GetTitle(), "Quit game ?") == 0)
        return ItemIndex(menu, "Yes");
    const int exit = ItemIndex(menu, "Exit from the level");
    return exit >= 0 ? exit : menu.GetCount() - 1;
}

}  // namespace

std::vector<t_soak_event> QuitGameAction(CApplication &app, const std::vector<t_soak_target> &targets, int attempt)
{
    std::vector<t_soak_event> out;
    if (app.QuitRequested()) {
        AppendClick(kScreenCentreX, kScreenCentreY, kLeftButton, &out);
    } else if (CTextMenu *menu = app.Modules().GetModal()) {
        const int item = QuitwardItem(*menu);
        AppendClick(kScreenCentreX, static_cast<int>(menu->ItemTop(item) + CTextMenu::ItemHeight() / 2), kLeftButton,
                    &out);
    } else if (std::any_of(targets.begin(), targets.end(), [](const t_soak_target &target) {
                   return target.x == kQuitButton.x && target.y == kQuitButton.y;
               })) {
        AppendClick(kQuitButton.x, kQuitButton.y, kLeftButton, &out);
    } else if (attempt % 2 == 0) {
        // In a level Escape pauses it; a tour, a level's end or the credits give way to
        // a click.
        AppendTap(kEscapeKey, &out);
    } else {
        AppendClick(kScreenCentreX, kScreenCentreY, kLeftButton, &out);
    }
    return out;
}
