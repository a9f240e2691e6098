#pragma once

#include "MAIN/startup.h"

// The system's start-up platform, call for call: a program that runs the game with a
// part of its own (the input, the device, the clock) overrides only that part.
class CForwardingPlatform : public IStartupPlatform {
public:
    CForwardingPlatform() : m_system(SystemStartupPlatform()) {}

    int DirectXVersion() override { return m_system.DirectXVersion(); }
    int DesktopMode(int *width, int *height, int *bytesPerPixel) override
    {
        return m_system.DesktopMode(width, height, bytesPerPixel);
    }
    int RunProgram(const std::string &path, const char *name) override { return m_system.RunProgram(path, name); }
    void EnableTaskSwitching(int enable) override { m_system.EnableTaskSwitching(enable); }
    void ShowSystemCursor(int show) override { m_system.ShowSystemCursor(show); }
    void SetMousePosition(int x, int y) override { m_system.SetMousePosition(x, y); }
    void Sleep(int ms) override { m_system.Sleep(ms); }
    CRendDevice *CreateDevice() override { return m_system.CreateDevice(); }
    CTimerSystem *CreateTimerSystem() override { return m_system.CreateTimerSystem(); }
    CInput *CreateInput(platform::HWND window) override { return m_system.CreateInput(window); }
    CSoundSystem *CreateSoundSystem() override { return m_system.CreateSoundSystem(); }
    CMusicPlayer *CreateMusicPlayer(t_music_end_callback callback) override
    {
        return m_system.CreateMusicPlayer(callback);
    }
    CGameClock::t_raw_clock RawClock() override { return m_system.RawClock(); }

private:
    IStartupPlatform &m_system;
};
