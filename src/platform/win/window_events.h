#pragma once

#include "platform/win/window_messages.h"

#include <SDL_events.h>

// How the window layer reads SDL's events. Local to the layer (and its tests).

namespace platform {

struct t_window_message {
    uint32_t message;
    WPARAM wparam;
    LPARAM lparam;
};

// The last WM_SIZE a window sent. SDL repeats sizes and reports one maximise as two
// events, so a size message goes out only when the kind or the size changed.
struct t_size_report {
    uint32_t kind;  // SIZE_*
    int width;
    int height;
};

constexpr int kMaxMessagesPerEvent = 2;

// The messages one SDL event of a window stands for, in delivery order; returns how
// many (0 for events with no message). clientWidth and clientHeight are the window's
// current client size, which SDL's maximise and restore events do not carry.
//  - resize, maximise, restore: WM_SIZE with the client size; minimise: WM_SIZE,
//    SIZE_MINIMIZED, 0 x 0 (SDL gives no size, the desktop platform gives none either)
//  - move: WM_MOVE; exposed: WM_PAINT; close: WM_CLOSE
//  - focus gained: WM_ACTIVATEAPP 1, WM_SETFOCUS; focus lost: WM_KILLFOCUS, WM_ACTIVATEAPP 0
//  - mouse motion and the left, right and middle buttons: WM_MOUSEMOVE and the button
//    messages, with MK_* key state and client coordinates
//  - the vertical wheel: WM_MOUSEWHEEL, its delta 120 a notch
//  - keys, text, the horizontal wheel and the other mouse buttons: WM_SDLEVENT pointing
//    at the event
int TranslateEvent(const SDL_Event &event, int clientWidth, int clientHeight, t_size_report *lastSize,
                   t_window_message out[kMaxMessagesPerEvent]);

// The SDL window id an event belongs to; 0 for events of no window.
uint32_t EventWindowId(const SDL_Event &event);

}  // namespace platform
