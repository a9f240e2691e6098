#pragma once

#include "soak_events.h"

#include "platform/win/window_messages.h"

// Hands one soak event to SDL's event queue for the game window, as the desktop would
// queue a person's input: the window layer's pump and the input's polls take it from
// there. Positions are scaled from the virtual screen to the window's client pixels.
class CSoakInput {
public:
    explicit CSoakInput(platform::HWND window);

    // A wait pushes nothing.
    void Push(const t_soak_event &event);
    // The buttons held by the events pushed so far (1 left, 2 right, 4 middle) and
    // whether any key is held.
    int ButtonsHeld() const { return m_buttons; }
    bool KeysHeld() const;

private:
    platform::HWND m_window;
    int m_x = 0;
    int m_y = 0;
    int m_buttons = 0;
    bool m_keys[256] = {};
};
