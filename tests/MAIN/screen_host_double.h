#pragma once

#include "MAIN/screen_host.h"

#include "INPUT/input.h"

#include <deque>
#include <functional>

// An input object fed by the test: held keys and a queue of events.
class CTestInput : public CInput {
public:
    void Done() override {}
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

// The screens' host: a device the test made, a clock that moves by a step at every
// reading, and a hook run at every message pump.
class CTestScreenHost : public IScreenHost {
public:
    CRendDevice *GetDevice() override { return device; }
    CInput *GetInput() override { return &input; }
    float GameTime() override { return time += tick; }
    bool IsPaused() override { return paused; }
    bool IsEditor() override { return editor; }
    t_bitmap *GetAppTexture(int index) override { return textures ? textures(index) : nullptr; }
    void PumpMessages() override
    {
        ++pumps;
        if (onPump)
            onPump(pumps);
    }
    bool CloseRequested() override { return closeRequested; }

    CRendDevice *device = nullptr;
    CTestInput input;
    float time = 0.0f;
    float tick = 0.0f;
    bool paused = false;
    bool editor = false;
    bool closeRequested = false;
    int pumps = 0;
    std::function<t_bitmap *(int)> textures;
    std::function<void(int)> onPump;
};
