#pragma once

#include "DEVICE/d3d8_render.h"
#include "WINDOW/window.h"
#include "platform/d3d8/d3d8_device.h"
#include "platform/win/window_sdl.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// One event as the application's callback saw it.
struct t_device_event {
    int code;
    std::vector<int> size;  // empty for a null record
    bool operator==(const t_device_event &other) const { return code == other.code && size == other.size; }
};

inline std::ostream &operator<<(std::ostream &out, const t_device_event &event)
{
    out << "{" << event.code;
    for (int value : event.size)
        out << ", " << value;
    return out << "}";
}

// A render device made per test, with a callback that records every event.
class DeviceTest : public ::testing::Test {
protected:
    static constexpr unsigned kGameFlags = 0x88E;

    void TearDown() override { m_device.reset(); }

    int Init(int width, int height, unsigned flags, platform::HWND parent = nullptr)
    {
        m_device = std::make_unique<CRendDeviceDX8>();
        m_device->SetEventCallback(Record, this);
        return m_device->Init(width, height, 2, flags, parent);
    }

    platform::CD3DDevice *D3D() { return m_device->GetD3DDevice(); }
    platform::HWND Handle() { return m_device->GetWindow()->GetHandle(); }

    std::vector<uint32_t> Pixels()
    {
        int width = 0, height = 0;
        m_device->GetScreenSize(&width, &height);
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xDEADBEEF);
        EXPECT_EQ(D3D()->ReadBackBuffer(pixels.data()), platform::D3D_OK);
        return pixels;
    }

    // An SDL event of the device window, as the desktop would send it.
    void PushWindowEvent(uint8_t kind)
    {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.windowID = SDL_GetWindowID(platform::GetSDLWindow(Handle()));
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // Delivers what is queued and returns the events it caused.
    std::vector<t_device_event> Pump()
    {
        m_events.clear();
        m_device->GetWindow()->PumpMessages();
        return m_events;
    }

    static int Record(int code, int *size, void *data)
    {
        auto *self = static_cast<DeviceTest *>(data);
        size_t length = 0;
        if (size)
            length = (code == WINDOWEVENT_MOUSEMOVE || code == WINDOWEVENT_MOVE) ? 2 : 4;
        self->m_events.push_back({code, std::vector<int>(size, size + length)});
        return 0;
    }

    std::unique_ptr<CRendDeviceDX8> m_device;
    std::vector<t_device_event> m_events;
};
