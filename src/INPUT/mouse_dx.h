#pragma once

#include "COMMON/root_object.h"
#include "platform/input/input_source.h"

// The system mouse: its motion and buttons, read once a poll.

class CMouseDX : public CRootObject {
public:
    explicit CMouseDX(platform::IInputSource *source);

    // The state the last Poll read: the motion and the buttons 1, 2, 4 that were down or
    // pressed since the poll before. Returns 1.
    int GetState(int *x, int *y, int *buttons);

    // Reads the mouse: 1, or 0 while the game's window is not in the foreground (the
    // state then stays as it was).
    int Poll();

private:
    platform::IInputSource *m_source;
    int32_t m_dx = 0;
    int32_t m_dy = 0;
    int32_t m_buttons = 0;
};
