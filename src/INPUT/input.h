#pragma once

#include "COMMON/root_object.h"
#include "INPUT/input_event.h"

// The input object the application and the widgets read: a queue of input events and
// the keyboard as the last poll saw it. Keys are PC set-1 scan codes (platform/input).

class CInput : public CRootObject {
public:
    ~CInput() override = default;

    // Stops polling and lets go of the window; the destructor runs it.
    virtual void Done() = 0;

    // The key's byte as the last keyboard poll read it: 0x80 down, 0 up. scan & 255.
    virtual int GetKey(int scan) = 0;
    // Overwrites that byte until the next poll.
    virtual void SetKey(int scan, int value) = 0;
    // The 256 key bytes. Returns 1.
    virtual int GetKeyboardState(unsigned char *out) = 0;

    // The cursor's client position and the buttons down (1 left, 2 right, 4 middle).
    // Returns 1.
    virtual int GetMouse(int *x, int *y, int *buttons) = 0;

    // The oldest queued event: 1, or 0 when there is none. Each event comes out once, in
    // the order the polls queued them. Main thread.
    virtual int PopEvent(t_input_event *out, int unused) = 0;
    // Drops every queued event.
    virtual void Flush() = 0;

    // 0 pauses polling (the key and mouse state stay as they were), 1 resumes it.
    virtual void SetEnabled(int enabled) = 0;
};
