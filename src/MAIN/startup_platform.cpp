/*
 * Backs start-up with the machine itself. Each query forwards to the desktop, process and cursor
 * services. Each Create call makes a fresh engine object with new and hands it back without
 * keeping a pointer to it. RawClock keeps the interface's default, the system clock.
 */
#include "MAIN/startup.h"

#include "DEVICE/d3d8_render.h"
#include "INPUT/win_input.h"
#include "OS/desktop.h"
#include "OS/timer_system.h"
#include "SOUND/sound_system.h"
#include "platform/win/process.h"
#include "platform/win/window_sdl.h"

#include <chrono>
#include <thread>

namespace {

class CSystemStartupPlatform : public IStartupPlatform {
public:
    int DirectXVersion() override { return GetDirectXVersion(); }
    int DesktopMode(int *width, int *height, int *bytesPerPixel) override
    {
        return platform::DesktopDisplayMode(width, height, bytesPerPixel);
    }
    int RunProgram(const std::string &path, const char *name) override { return platform::SpawnAndWait(path, name); }
    // The null window lets the desktop layer fall back to the application's main window.
    void EnableTaskSwitching(int enable) override { ::EnableTaskSwitching(nullptr, enable); }
    void ShowSystemCursor(int show) override { platform::ShowSystemCursor(show); }
    void SetMousePosition(int x, int y) override { ::SetMousePosition(x, y); }
    void Sleep(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    CRendDevice *CreateDevice() override { return new CRendDeviceDX8(); }
    CTimerSystem *CreateTimerSystem() override { return new CTimerSystem1(); }
    CInput *CreateInput(platform::HWND window) override { return new CWinInput(window); }
    CSoundSystem *CreateSoundSystem() override { return new CSoundSystem(); }
    CMusicPlayer *CreateMusicPlayer(t_music_end_callback callback) override { return new CMusicPlayer(callback); }
};

}  // namespace

IStartupPlatform &SystemStartupPlatform()
{
    // A function-local static, built on the first call and returned to every later caller; the
    // class has no fields to share.
    static CSystemStartupPlatform platform;
    return platform;
}
