/*
 * Checks IsTaskSwitchKey, which takes a scancode and its modifiers and says whether the desktop
 * would use that press to switch tasks. It swallows Alt alone, Alt+Tab, Esc with Alt or Ctrl, the
 * GUI keys with any modifiers, and the application key. Ctrl+Tab, Shift+Esc, Alt+F4 and keys held
 * with GUI pass through to the game.
 */
#include "platform/input/task_keys.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(TaskKeys, TheKeysTheDesktopSwitchesTasksWith)
{
    struct {
        SDL_Scancode key;
        uint16_t mods;
        bool swallowed;
    } const cases[] = {
        {SDL_SCANCODE_LALT, KMOD_NONE, true},  // Alt alone
        {SDL_SCANCODE_RALT, KMOD_RALT, true},
        {SDL_SCANCODE_TAB, KMOD_LALT, true},
        {SDL_SCANCODE_ESCAPE, KMOD_RALT, true},
        {SDL_SCANCODE_ESCAPE, KMOD_LCTRL, true},
        {SDL_SCANCODE_ESCAPE, KMOD_RCTRL, true},
        {SDL_SCANCODE_LGUI, KMOD_NONE, true},  // the Windows keys
        {SDL_SCANCODE_RGUI, KMOD_RGUI, true},
        {SDL_SCANCODE_LGUI, KMOD_LCTRL, true},
        {SDL_SCANCODE_APPLICATION, KMOD_NONE, true},  // the menu key
        {SDL_SCANCODE_TAB, KMOD_LCTRL, false},  // Ctrl+Tab is the game's
        {SDL_SCANCODE_TAB, KMOD_NONE, false},
        {SDL_SCANCODE_ESCAPE, KMOD_SHIFT, false},
        {SDL_SCANCODE_ESCAPE, KMOD_NONE, false},
        {SDL_SCANCODE_LCTRL, KMOD_LCTRL, false},
        {SDL_SCANCODE_F4, KMOD_LALT, false},
        {SDL_SCANCODE_A, KMOD_LALT, false},
        {SDL_SCANCODE_A, KMOD_LGUI, false},  // a key with a Windows key held is the key's
        {SDL_SCANCODE_MENU, KMOD_NONE, false},
    };
    for (const auto &row : cases)
        EXPECT_EQ(IsTaskSwitchKey(row.key, row.mods), row.swallowed)
            << SDL_GetScancodeName(row.key) << " mods " << row.mods;
}

}  // namespace
