/*
 * CSoakInput turns soak events into SDL events pushed onto SDL's queue for its window. It scales
 * virtual-screen positions to the client size and tracks the pointer position, held buttons and
 * held keys, so later events carry consistent state. The helpers map the soak's scan codes and
 * button bits to SDL values.
 */
#include "soak_input.h"

#include "platform/input/scan_codes.h"
#include "platform/win/window_sdl.h"

#include <SDL.h>

#include <algorithm>

namespace {

// The SDL key of a scan code, by the input's own table.
SDL_Scancode SDLKeyOf(int code)
{
    // The table is built on the first call by inverting ScanCodeFromSDL. Because it walks from the
    // highest SDL key down, the lowest SDL key that maps to a scan code wins. SDL key 0 is
    // skipped, and scan codes with no SDL key stay SDL_SCANCODE_UNKNOWN.
    static SDL_Scancode keys[platform::kScanCodeCount] = {};
    static bool filled = false;
    if (!filled) {
        for (int key = SDL_NUM_SCANCODES - 1; key > 0; --key)
            if (int scan = platform::ScanCodeFromSDL(static_cast<SDL_Scancode>(key)))
                keys[scan] = static_cast<SDL_Scancode>(key);
        filled = true;
    }
    return keys[code & (platform::kScanCodeCount - 1)];
}

uint8_t SDLButtonOf(int button)
{
    switch (button) {
    case 2:
        return SDL_BUTTON_RIGHT;
    case 4:
        return SDL_BUTTON_MIDDLE;
    // Any value other than 2 or 4, including 1, maps to the left button.
    default:
        return SDL_BUTTON_LEFT;
    }
}

uint32_t SDLButtonState(int buttons)
{
    return ((buttons & 1) ? SDL_BUTTON_LMASK : 0) | ((buttons & 2) ? SDL_BUTTON_RMASK : 0) |
           ((buttons & 4) ? SDL_BUTTON_MMASK : 0);
}

}  // namespace

CSoakInput::CSoakInput(platform::HWND window) : m_window(window) {}

bool CSoakInput::KeysHeld() const
{
    return std::any_of(std::begin(m_keys), std::end(m_keys), [](bool held) { return held; });
}

void CSoakInput::Push(const t_soak_event &event)
{
    int width = 0, height = 0;
    platform::GetClientSize(m_window, &width, &height);
    SDL_Event sdl = {};
    const uint32_t window = platform::GetWindowId(m_window);
    switch (event.kind) {
    case SoakEventKind::kMove: {
        // For example, x 512 in a 640-wide window gives 512 * 640 / 1024 = 320.
        const int x = static_cast<int>(static_cast<float>(event.a) * static_cast<float>(width) / kVirtualWidth);
        const int y = static_cast<int>(static_cast<float>(event.b) * static_cast<float>(height) / kVirtualHeight);
        sdl.type = SDL_MOUSEMOTION;
        sdl.motion.windowID = window;
        sdl.motion.x = x;
        sdl.motion.y = y;
        // Relative motion is measured from the last pushed position, so the first move is relative
        // to (0, 0).
        sdl.motion.xrel = x - m_x;
        sdl.motion.yrel = y - m_y;
        // The held buttons ride along in the motion state, so a move while a button is down
        // arrives as a drag.
        sdl.motion.state = SDLButtonState(m_buttons);
        m_x = x;
        m_y = y;
        break;
    }
    case SoakEventKind::kDown:
    case SoakEventKind::kUp: {
        const bool down = event.kind == SoakEventKind::kDown;
        sdl.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        sdl.button.windowID = window;
        sdl.button.button = SDLButtonOf(event.a);
        sdl.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        sdl.button.clicks = 1;
        sdl.button.x = m_x;
        sdl.button.y = m_y;
        // The held buttons are kept in the soak's bits (1, 2, 4), not SDL's. They are updated
        // after the event is built.
        m_buttons = down ? (m_buttons | event.a) : (m_buttons & ~event.a);
        break;
    }
    case SoakEventKind::kKeyDown:
    case SoakEventKind::kKeyUp: {
        const bool down = event.kind == SoakEventKind::kKeyDown;
        sdl.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        sdl.key.windowID = window;
        sdl.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        sdl.key.keysym.scancode = SDLKeyOf(event.a);
        sdl.key.keysym.sym = SDL_GetKeyFromScancode(sdl.key.keysym.scancode);
        // Masking with 255 keeps the index inside m_keys.
        m_keys[event.a & 255] = down;
        break;
    }
    case SoakEventKind::kWheel:
        sdl.type = SDL_MOUSEWHEEL;
        sdl.wheel.windowID = window;
        // Wheel notches become the vertical scroll amount at the last pointer position.
        sdl.wheel.y = event.a;
        sdl.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        sdl.wheel.mouseX = m_x;
        sdl.wheel.mouseY = m_y;
        break;
    case SoakEventKind::kWait:
        // A wait returns before the push, so nothing reaches SDL.
        return;
    }
    SDL_PushEvent(&sdl);
}
