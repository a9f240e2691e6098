#include "SETUP/device_probe.h"

#include "DEVICE/d3d8_render.h"
#include "platform/win/debug_output.h"

#include <SDL.h>

#include <cstdio>

namespace {

constexpr int kProbeWidth = 320;
constexpr int kProbeHeight = 200;
constexpr int kProbeBytesPerPixel = 2;

// While the device is made, its lines are kept for the reason of a failure and still
// reach the output they were going to.
std::string g_probeLines;
platform::DebugSink g_outputSink = nullptr;

void KeepAndPassOn(const char *text)
{
    g_probeLines += text;
    if (g_outputSink) {
        g_outputSink(text);
    } else {
        std::fputs(text, stderr);
        std::fflush(stderr);
    }
}

// The kept lines as one line: each newline but the last becomes "; ".
std::string OneLine(std::string lines)
{
    while (!lines.empty() && lines.back() == '\n')
        lines.pop_back();
    for (size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', at))
        lines.replace(at, 1, "; ");
    return lines;
}

}  // namespace

int ProbeOffscreenDevice(t_dev_caps *caps, std::string *reason)
{
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_ClearError();
    g_probeLines.clear();
    g_outputSink = platform::SetDebugSink(KeepAndPassOn);
    int made = 0;
    {
        CRendDeviceDX8 device;
        made = device.Init(kProbeWidth, kProbeHeight, kProbeBytesPerPixel, DEVICEINIT_WINDOWED, nullptr);
        if (made)
            *caps = *device.GetDevCaps();
    }
    platform::SetDebugSink(g_outputSink);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!made) {
        std::string why = OneLine(g_probeLines);
        const std::string sdlError = SDL_GetError();
        if (!sdlError.empty() && why.find(sdlError) == std::string::npos)
            why += (why.empty() ? "" : " ") + ("(" + sdlError + ")");
        *reason = why.empty() ? "the render device could not be made" : why;
    }
    return made;
}
