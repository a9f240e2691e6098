#pragma once

#include "screen_driver.h"

#include "MAIN/startup.h"

// The system's platform as the game program runs on it, with three things of the
// picture tool's: the device hands each frame to the driver before it shows it, the
// window input's polls are counted for it, and the game's clock is the driver's. The
// desktop is 1024 x 768 at 32 bits, the size the game's screens are drawn for.
class CDrivenPlatform : public IStartupPlatform {
public:
    explicit CDrivenPlatform(CScreenDriver &driver);

    int DirectXVersion() override;
    int DesktopMode(int *width, int *height, int *bytesPerPixel) override;
    int RunProgram(const std::string &path, const char *name) override;
    void EnableTaskSwitching(int enable) override;
    void ShowSystemCursor(int show) override;
    void SetMousePosition(int x, int y) override;
    void Sleep(int ms) override;
    CRendDevice *CreateDevice() override;
    CTimerSystem *CreateTimerSystem() override;
    CInput *CreateInput(platform::HWND window) override;
    CSoundSystem *CreateSoundSystem() override;
    CMusicPlayer *CreateMusicPlayer(t_music_end_callback callback) override;
    CGameClock::t_raw_clock RawClock() override;

private:
    IStartupPlatform &m_system;
    CScreenDriver &m_driver;
};
