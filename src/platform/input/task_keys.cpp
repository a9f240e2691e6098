/*
 * Tells whether an SDL key press or release, given its modifier state, is one of the desktop's
 * task-switch keys.
 */
#include "platform/input/task_keys.h"

namespace platform {

bool IsTaskSwitchKey(SDL_Scancode key, uint16_t mods)
{
    switch (key) {
    case SDL_SCANCODE_ESCAPE:
        // KMOD_CTRL and KMOD_ALT each cover both the left and the right key.
        return (mods & (KMOD_CTRL | KMOD_ALT)) != 0;
    case SDL_SCANCODE_TAB:
        return (mods & KMOD_ALT) != 0;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_APPLICATION:
        return true;
    default:
        return false;
    }
}

}  // namespace platform
