#pragma once

#include "MAIN/screen_host.h"
#include "support/test_input.h"

#include <functional>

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
