/*
 * Builds the OPTIONS text menu, keeps at most one open through s_optionsMenu and answers its
 * items. OptionsMenu fills each item's text from the current sound, particle and detail settings
 * and shows the menu as the modal dialog. The menu then calls OptionsMenuCallback with an item
 * index. Toggling items rewrite their own text from the new state; the closing items take the menu
 * down and delete it. GetOptionsMenu lets other code see whether the menu is open.
 */
#include "GAME/options_menu.h"

#include "MAIN/application.h"
#include "MAIN/text_menu.h"

#include <cstdio>
#include <new>

namespace {

enum : int {
    ITEM_MUSIC,
    ITEM_SOUNDS,
    ITEM_CHANGE_MUSIC,
    ITEM_PARTICLES,
    ITEM_DETAIL,
    ITEM_SHOW_HOTKEYS,
    ITEM_CANCEL,
};

constexpr int kDetailLevels = 5;
const char *const kDetailNames[kDetailLevels] = {"very low", "low", "medium", "high", "very high"};

CTextMenu *s_optionsMenu = nullptr;

// The texts of the items that show a state, as it stands now. ("Sounds" has no space
// before its colon: the menu has always shown it so.)
struct t_item_text {
    char text[64];
};

t_item_text SwitchText(const char *label, bool on)
{
    t_item_text item;
    // snprintf cuts a text that is too long to 63 characters plus the terminator, so the buffer
    // always ends in a terminator.
    std::snprintf(item.text, sizeof item.text, "%s %s", label, on ? "on" : "off");
    return item;
}

t_item_text MusicText()
{
    return SwitchText("Music :", !g_App->Sound().MusicOff());
}

t_item_text SoundsText()
{
    return SwitchText("Sounds:", !g_App->Sound().SoundsOff());
}

t_item_text ParticlesText()
{
    return SwitchText("Particle systems :", g_App->Hotkeys().Particles(0));
}

t_item_text DetailText()
{
    t_item_text item;
    std::snprintf(item.text, sizeof item.text, "%s : %s", "Graphics detail",
                  DetailLevelName(g_App->GetDetailLevel()));
    return item;
}

// Takes the menu down and forgets it before deleting it: the answer runs inside the
// menu's own event handling, which touches nothing of it afterwards.
void CloseOptionsMenu()
{
    CTextMenu *menu = s_optionsMenu;
    s_optionsMenu = nullptr;
    // The modal slot is cleared before the delete, so the host never holds a pointer to a freed
    // menu.
    g_App->Modules().ShowModal(nullptr);
    delete menu;
}

}  // namespace

const char *DetailLevelName(int level)
{
    // The valid levels are 0 to 4; any other value fails the assertion before the table is
    // indexed.
    ASSERT(level >= 0 && level < kDetailLevels);
    return kDetailNames[level];
}

CTextMenu *GetOptionsMenu()
{
    return s_optionsMenu;
}

int OptionsMenu()
{
    CModuleHost &modules = g_App->Modules();
    // Returns before anything is allocated, so a refused open leaves s_optionsMenu null.
    if (!modules.CanShowModal())
        return 0;
    ASSERT(!s_optionsMenu);
    s_optionsMenu = new (std::nothrow) CTextMenu(OptionsMenuCallback);
    ASSERT(s_optionsMenu);
    // The items after the title follow the ITEM_ order, and the callback's indices rely on that
    // order; the null ends the list. Each temporary's text stays alive until the end of this full
    // expression, so the pointers are valid for the whole call.
    s_optionsMenu->SetItems("OPTIONS", MusicText().text, SoundsText().text, "Change music", ParticlesText().text,
                            DetailText().text, "Show hotkeys", "Cancel", nullptr);
    return modules.ShowModal(s_optionsMenu);
}

int OptionsMenuCallback(int index)
{
    ASSERT(s_optionsMenu);
    CAppSound &sound = g_App->Sound();
    switch (index) {
    case ITEM_MUSIC:
        // The item text is rewritten only when the toggle reports a change.
        if (sound.ToggleMusic())
            s_optionsMenu->SetItem(ITEM_MUSIC, MusicText().text);
        break;
    case ITEM_SOUNDS:
        if (sound.ToggleSounds())
            s_optionsMenu->SetItem(ITEM_SOUNDS, SoundsText().text);
        break;
    case ITEM_CHANGE_MUSIC:
        sound.NextMusicTrack();
        break;
    case ITEM_PARTICLES:
        g_App->Hotkeys().ToggleParticles();
        s_optionsMenu->SetItem(ITEM_PARTICLES, ParticlesText().text);
        break;
    case ITEM_DETAIL:
        // The level cycles through the five names: from 4 "very high", (4 + 1) % 5 gives 0 "very
        // low".
        g_App->SetDetailLevel((g_App->GetDetailLevel() + 1) % kDetailLevels);
        s_optionsMenu->SetItem(ITEM_DETAIL, DetailText().text);
        break;
    case ITEM_SHOW_HOTKEYS:
        // After CloseOptionsMenu, s_optionsMenu is null, so nothing below may touch the menu.
        CloseOptionsMenu();
        g_App->Hotkeys().SetHotkeyHelp(true);
        break;
    case ITEM_CANCEL:
        CloseOptionsMenu();
        break;
    default:
        break;
    }
    // 1 is returned for every index, unknown ones included.
    return 1;
}
