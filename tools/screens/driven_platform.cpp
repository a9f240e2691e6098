/*
 * Puts the screen driver into the platform calls made at start-up. CreateDevice returns a device
 * that passes each frame to the driver's OnFrame before the base Present. CreateInput wraps the
 * SDL source so that keyboard and mouse reads add to the driver's poll counters. RawClock reads
 * the driver's Now. Both wrappers hold a reference to the driver, so the driver must outlive the
 * device and the input they make.
 */
#include "driven_platform.h"

#include "DEVICE/d3d8_render.h"
#include "INPUT/win_input.h"
#include "platform/input/sdl_input.h"

#include <memory>

namespace {

// The render device whose frames the driver sees before they show.
class CDrivenDevice : public CRendDeviceDX8 {
public:
    explicit CDrivenDevice(CScreenDriver &driver) : m_driver(driver) {}
    int Present() override
    {
        // OnFrame runs before the base Present, so the driver sees the frame while it is still
        // unshown.
        m_driver.OnFrame(this);
        return CRendDeviceDX8::Present();
    }

private:
    CScreenDriver &m_driver;
};

// SDL's keyboard and mouse, each poll counted.
class CCountedInput : public platform::IInputSource {
public:
    explicit CCountedInput(CScreenDriver &driver) : m_driver(driver) {}
    void ReadKeys(unsigned char keys[platform::kScanCodeCount]) override
    {
        m_sdl.ReadKeys(keys);
        // The count goes up after the read, once per poll. Key-change, button and character reads
        // pass through uncounted.
        ++m_driver.keyboardPolls;
    }
    int ReadKeyChanges(platform::t_key_change *changes, int capacity) override
    {
        return m_sdl.ReadKeyChanges(changes, capacity);
    }
    int ReadButtonChanges(platform::t_button_change *changes, int capacity) override
    {
        return m_sdl.ReadButtonChanges(changes, capacity);
    }
    uint16_t Character(int code) override { return m_sdl.Character(code); }
    bool ReadMouse(int *dx, int *dy, int *buttons) override
    {
        const bool read = m_sdl.ReadMouse(dx, dy, buttons);
        // The poll is counted whether or not the read succeeded.
        ++m_driver.mousePolls;
        return read;
    }
    bool CapsLockOn() override { return m_sdl.CapsLockOn(); }

private:
    CScreenDriver &m_driver;
    platform::CSDLInput m_sdl;
};

}  // namespace

CDrivenPlatform::CDrivenPlatform(CScreenDriver &driver) : m_driver(driver) {}

int CDrivenPlatform::DesktopMode(int *width, int *height, int *bytesPerPixel)
{
    *width = CScreenDriver::kScreenWidth;
    *height = CScreenDriver::kScreenHeight;
    *bytesPerPixel = 4;
    return 1;
}

// The pointer is the driver's alone.
void CDrivenPlatform::SetMousePosition(int, int) {}

// Start-up's wait for the window to settle: nothing to wait for offscreen.
void CDrivenPlatform::Sleep(int) {}

CRendDevice *CDrivenPlatform::CreateDevice()
{
    return new CDrivenDevice(m_driver);
}

CInput *CDrivenPlatform::CreateInput(platform::HWND window)
{
    return new CWinInput(window, std::make_unique<CCountedInput>(m_driver));
}

CGameClock::t_raw_clock CDrivenPlatform::RawClock()
{
    // The lambda captures this, so it must not outlive the platform. The game's time is whatever
    // the driver's Now returns at each read.
    return [this] { return m_driver.Now(); };
}
