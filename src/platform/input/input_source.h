#pragma once

#include "platform/input/scan_codes.h"

#include <cstdint>

// What the window input's polls read of the keyboard and the mouse, in place of the
// desktop's asynchronous key state, its keyboard layout and the DirectInput mouse. The
// polls run on the timer thread. Tests put in states of their own.

namespace platform {

// Mouse buttons as the input reports them.
enum : int {
    MOUSE_LEFT = 1,
    MOUSE_RIGHT = 2,
    MOUSE_MIDDLE = 4,
};

// One press or release of a key.
struct t_key_change {
    int code;  // scan code
    bool down;
};

// One press or release of a mouse button, with where the pointer was then (client
// coordinates of the window, as its mouse-move messages give them).
struct t_button_change {
    int button;  // MOUSE_*
    bool down;
    int x;
    int y;
};

class IInputSource {
public:
    virtual ~IInputSource() = default;

    // For each scan code, 0x80 when the key is down or was pressed since the last call,
    // else 0; then forgets the presses. A tap between two calls thus reads down once.
    virtual void ReadKeys(unsigned char keys[kScanCodeCount]) = 0;

    // The presses and releases since the last call, oldest first: at most `capacity` of
    // them into `changes`; returns how many. Those left over wait for the next call. A
    // key held down gives one press, however often the keyboard repeats it.
    virtual int ReadKeyChanges(t_key_change *changes, int capacity) = 0;

    // The key's character (key_characters.h), in the layout the source was made with.
    virtual uint16_t Character(int code) = 0;

    // The button presses and releases since the last call, oldest first, as
    // ReadKeyChanges gives the keys'.
    virtual int ReadButtonChanges(t_button_change *changes, int capacity) = 0;

    // The motion since the last call and the buttons down or pressed since then (MOUSE_*),
    // then forgets the presses. False, with nothing read, while the game's window does
    // not have the focus.
    virtual bool ReadMouse(int *dx, int *dy, int *buttons) = 0;

    // Whether Caps Lock is on now. Main thread.
    virtual bool CapsLockOn() = 0;
};

}  // namespace platform
