#pragma once

#include <cstdint>

// One keyboard or mouse event as the input queues it for the main loop.

// Event types.
enum : uint32_t {
    INPUT_KEYUP = 0,
    INPUT_KEYDOWN = 1,
    INPUT_MOUSEMOVE = 2,
    INPUT_BUTTONUP = 3,
    INPUT_BUTTONDOWN = 4,
    INPUT_WHEEL = 5,
};

// Eight 32-bit words; the words an event type does not use are 0. Positions are client
// pixels of the game window, which the application scales to its virtual screen.
struct t_input_event {
    uint32_t type;  // INPUT_*, in the low 16 bits
    float time;     // the game clock in seconds when the poll ran
    union {
        int32_t scan;  // key events: the scan code, 0..255
        int32_t x;     // move: the new position
    };
    union {
        int32_t character;  // key events: cp1252 character, 0xFFFF for none
        int32_t y;
    };
    int32_t prev_x;  // move: the position before
    int32_t prev_y;
    int32_t button;  // button events: 1 left, 2 right, 4 middle
    int32_t wheel;   // wheel: signed notches (delta / 120, truncated toward zero)
};

// The bits of a button event's word.
constexpr int32_t kLeftButton = 1;
constexpr int32_t kRightButton = 2;

static_assert(sizeof(t_input_event) == 32, "an input event is eight 32-bit words");
