/*
 * Stands in for CInput in tests: the test writes the public key table, mouse fields and event
 * queue directly, and the overrides read them back. PopEvent hands out the oldest event first, and
 * Flush empties the queue and counts its calls in flushes.
 */
#pragma once

#include "INPUT/input.h"

#include <algorithm>
#include <deque>

// An input object fed by the test: held keys and a queue of events.
class CTestInput : public CInput {
public:
    void Done() override {}
    // Masking with 255 keeps any scan code inside the 256-entry table, so 0x101 reads the same
    // slot as 0x01.
    int GetKey(int scan) override { return keys[scan & 255]; }
    void SetKey(int scan, int value) override { keys[scan & 255] = static_cast<unsigned char>(value); }
    int GetKeyboardState(unsigned char *out) override
    {
        std::copy(keys, keys + 256, out);
        return 1;
    }
    int GetMouse(int *x, int *y, int *buttons) override
    {
        *x = mouseX;
        *y = mouseY;
        *buttons = mouseButtons;
        return 1;
    }
    int PopEvent(t_input_event *out, int) override
    {
        if (events.empty())
            return 0;
        *out = events.front();
        events.pop_front();
        return 1;
    }
    void Flush() override
    {
        events.clear();
        ++flushes;
    }
    void SetEnabled(int enabled) override { this->enabled = enabled; }

    unsigned char keys[256] = {};
    int mouseX = 0, mouseY = 0, mouseButtons = 0;
    std::deque<t_input_event> events;
    int flushes = 0;
    int enabled = 1;
};
