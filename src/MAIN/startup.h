#pragma once

#include "MAIN/game_clock.h"
#include "SOUND/music_player.h"
#include "platform/win/window_messages.h"

#include <string>

class CInput;
class CRendDevice;
class CSoundSystem;
class CTimerSystem;

// What start-up asks of the machine and the engine objects it makes; the game runs on
// the system's, the tests on recording ones.
class IStartupPlatform {
public:
    virtual ~IStartupPlatform() = default;

    // The graphics interface's version, as 0x800 for 8.0.
    virtual int DirectXVersion() = 0;
    // The desktop's size and bytes per pixel; 0 when it cannot be read.
    virtual int DesktopMode(int *width, int *height, int *bytesPerPixel) = 0;
    // Runs the program at the path with only its name as argument and waits: its exit
    // status, or -1.
    virtual int RunProgram(const std::string &path, const char *name) = 0;
    // Switches the task-switch keys off (0) while the game runs full screen, or on.
    virtual void EnableTaskSwitching(int enable) = 0;
    virtual void ShowSystemCursor(int show) = 0;
    // Puts the system cursor at the device pixel.
    virtual void SetMousePosition(int x, int y) = 0;
    virtual void Sleep(int ms) = 0;

    virtual CRendDevice *CreateDevice() = 0;
    virtual CTimerSystem *CreateTimerSystem() = 0;
    // On the device's window; the timer system must be installed.
    virtual CInput *CreateInput(platform::HWND window) = 0;
    virtual CSoundSystem *CreateSoundSystem() = 0;
    virtual CMusicPlayer *CreateMusicPlayer(t_music_end_callback callback) = 0;
    // The raw clock the game's time runs on: the system's; a tool that pictures the game
    // moves its own, so that a run repeats.
    virtual CGameClock::t_raw_clock RawClock() { return CGameClock::SystemRawTime; }
};

// The system's platform: the DirectX 8.1 the render layer offers, the SDL desktop,
// spawned programs, the render device, timer system, window input, sound system and
// music player.
IStartupPlatform &SystemStartupPlatform();

// The game program from start to end: start-up in the program directory (the
// executable's), the main loop until the window closes or the game quits, and shutdown,
// which saves the settings. 0, or -1 when start-up refuses (old graphics, a desktop of
// neither 16 nor 32 bits, the configuration program's -1, no "users.ini"); a broken
// invariant ends the program through its assertion.
int RunGame(const std::string &programDirectory, const char *commandLine, IStartupPlatform &platform);
