/*
 * Turns one SDL event of a window into desktop-style window messages, written to the caller's
 * array, and returns how many. TranslateEvent dispatches on the event type. Window events go to
 * TranslateWindowEvent, whose size-related cases share SizeMessage, and SizeMessage reads and
 * updates the caller's t_size_report to drop repeats. Mouse messages carry MK_* key state built
 * from SDL's button bits and its current modifiers. Events with no message of their own go out as
 * WM_SDLEVENT. EventWindowId tells the pump which window's report and client size to pass in.
 */
#include "platform/win/window_events.h"

#include <SDL_keyboard.h>
#include <SDL_mouse.h>

namespace platform {

namespace {

// A minimised report is forced to 0 x 0, so any two minimise notices compare equal. The report is
// stored before the message is written: restored 800 x 600 followed by another restored 800 x 600
// yields one WM_SIZE, then 0.
int SizeMessage(uint32_t kind, int width, int height, t_size_report *lastSize, t_window_message *out)
{
    if (kind == SIZE_MINIMIZED) {
        width = 0;
        height = 0;
    }
    if (lastSize->kind == kind && lastSize->width == width && lastSize->height == height)
        return 0;
    *lastSize = {kind, width, height};
    out[0] = {WM_SIZE, kind, MakeLParam(width, height)};
    return 1;
}

int TranslateWindowEvent(const SDL_WindowEvent &event, int clientWidth, int clientHeight,
                         t_size_report *lastSize, t_window_message *out)
{
    switch (event.event) {
    // Passing lastSize->kind keeps a maximised window reporting SIZE_MAXIMIZED with its new size,
    // rather than falling back to SIZE_RESTORED.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // A size notice while minimised repeats the minimised state.
        return SizeMessage(lastSize->kind, event.data1, event.data2, lastSize, out);
    case SDL_WINDOWEVENT_MINIMIZED:
        return SizeMessage(SIZE_MINIMIZED, 0, 0, lastSize, out);
    case SDL_WINDOWEVENT_MAXIMIZED:
        return SizeMessage(SIZE_MAXIMIZED, clientWidth, clientHeight, lastSize, out);
    case SDL_WINDOWEVENT_RESTORED:
        return SizeMessage(SIZE_RESTORED, clientWidth, clientHeight, lastSize, out);
    case SDL_WINDOWEVENT_MOVED:
        out[0] = {WM_MOVE, 0, MakeLParam(event.data1, event.data2)};
        return 1;
    case SDL_WINDOWEVENT_EXPOSED:
        out[0] = {WM_PAINT, 0, 0};
        return 1;
    case SDL_WINDOWEVENT_CLOSE:
        out[0] = {WM_CLOSE, 0, 0};
        return 1;
    // Activation comes before focus on gain, and focus is dropped before deactivation on loss, so
    // a procedure never sees its window focused while the application is inactive.
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        out[0] = {WM_ACTIVATEAPP, 1, 0};
        out[1] = {WM_SETFOCUS, 0, 0};
        return 2;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        out[0] = {WM_KILLFOCUS, 0, 0};
        out[1] = {WM_ACTIVATEAPP, 0, 0};
        return 2;
    default:
        return 0;
    }
}

// The button bits come from the given SDL mask. Shift and Ctrl come from SDL_GetModState, that is,
// as they stand when the event is translated, not when it was queued.
WPARAM KeyState(uint32_t sdlButtons)
{
    WPARAM state = 0;
    if (sdlButtons & SDL_BUTTON_LMASK)
        state |= MK_LBUTTON;
    if (sdlButtons & SDL_BUTTON_RMASK)
        state |= MK_RBUTTON;
    if (sdlButtons & SDL_BUTTON_MMASK)
        state |= MK_MBUTTON;
    SDL_Keymod mods = SDL_GetModState();
    if (mods & KMOD_SHIFT)
        state |= MK_SHIFT;
    if (mods & KMOD_CTRL)
        state |= MK_CONTROL;
    return state;
}

// The message pair of an SDL button and its bit in SDL's button mask; false for the
// buttons the desktop messages do not name.
bool ButtonMessages(uint8_t button, uint32_t *down, uint32_t *up, uint32_t *mask)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        *down = WM_LBUTTONDOWN;
        *up = WM_LBUTTONUP;
        *mask = SDL_BUTTON_LMASK;
        return true;
    case SDL_BUTTON_RIGHT:
        *down = WM_RBUTTONDOWN;
        *up = WM_RBUTTONUP;
        *mask = SDL_BUTTON_RMASK;
        return true;
    case SDL_BUTTON_MIDDLE:
        *down = WM_MBUTTONDOWN;
        *up = WM_MBUTTONUP;
        *mask = SDL_BUTTON_MMASK;
        return true;
    default:
        return false;
    }
}

int PassOn(const SDL_Event &event, t_window_message *out)
{
    // lparam points at the caller's event, so it is valid only while that event lives; the pump's
    // loop keeps it alive through delivery.
    out[0] = {WM_SDLEVENT, 0, reinterpret_cast<LPARAM>(&event)};
    return 1;
}

// SDL counts whole notches, away from the user positive unless the device reports its
// direction flipped. Horizontal scrolling has no message of its own and is passed on.
int WheelMessage(const SDL_Event &event, t_window_message *out)
{
    int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
    if (notches == 0)
        return PassOn(event, out);
    // The delta is a signed 16-bit word.
    constexpr int kMostNotches = INT16_MAX / WHEEL_DELTA;
    // kMostNotches is 32767 / 120 = 273, so the largest delta is 273 * 120 = 32760, which fits the
    // signed word; a y of 300 clamps to 273.
    notches = notches > kMostNotches ? kMostNotches : notches < -kMostNotches ? -kMostNotches : notches;
    // The wheel event carries no button state, so the current mouse state is read. The uint16_t
    // cast keeps the two's-complement bits: -1 notch puts 0xFF88 in the high word.
    WPARAM wparam = KeyState(SDL_GetMouseState(nullptr, nullptr)) |
                    (static_cast<WPARAM>(static_cast<uint16_t>(notches * WHEEL_DELTA)) << 16);
    out[0] = {WM_MOUSEWHEEL, wparam, MakeLParam(event.wheel.mouseX, event.wheel.mouseY)};
    return 1;
}

}  // namespace

int TranslateEvent(const SDL_Event &event, int clientWidth, int clientHeight, t_size_report *lastSize,
                   t_window_message out[kMaxMessagesPerEvent])
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(event.window, clientWidth, clientHeight, lastSize, out);
    case SDL_MOUSEMOTION:
        out[0] = {WM_MOUSEMOVE, KeyState(event.motion.state), MakeLParam(event.motion.x, event.motion.y)};
        return 1;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        uint32_t down = 0, up = 0, mask = 0;
        if (!ButtonMessages(event.button.button, &down, &up, &mask))
            return PassOn(event, out);
        // SDL's button state may already be ahead of this event; the event's own button
        // is held after a press and free after a release, as the message says.
        uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
        bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
        buttons = pressed ? (buttons | mask) : (buttons & ~mask);
        out[0] = {pressed ? down : up, KeyState(buttons), MakeLParam(event.button.x, event.button.y)};
        return 1;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTEDITING:
    case SDL_TEXTINPUT:
        return PassOn(event, out);
    case SDL_MOUSEWHEEL:
        return WheelMessage(event, out);
    default:
        return 0;
    }
}

// Each case reads windowID from the union member that matches the type. A type translated by
// TranslateEvent but missing here returns 0, and the pump then finds no window and drops the
// event.
uint32_t EventWindowId(const SDL_Event &event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        return event.window.windowID;
    case SDL_MOUSEMOTION:
        return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return event.button.windowID;
    case SDL_MOUSEWHEEL:
        return event.wheel.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return event.key.windowID;
    case SDL_TEXTEDITING:
        return event.edit.windowID;
    case SDL_TEXTINPUT:
        return event.text.windowID;
    default:
        return 0;
    }
}

}  // namespace platform
