#pragma once

#include "MAIN/app_overlays.h"
#include "MAIN/app_sound.h"
#include "MAIN/app_textures.h"
#include "MAIN/camera_control.h"
#include "MAIN/app_input.h"
#include "MAIN/game_clock.h"
#include "MAIN/game_settings.h"
#include "MAIN/hotkeys.h"
#include "MAIN/loading_screen.h"
#include "MAIN/main_loop.h"
#include "MAIN/module_host.h"
#include "MAIN/pictures.h"
#include "MAIN/profile_list.h"
#include "MAIN/screen_host.h"

#include "SCENE/RAILWAYGRAPH/railway_application.h"

#include <string>

class CMusicPlayer;
class CRendDevice;
class CSoundSystem;

// The command-line words of this run.
struct t_command_line {
    int editor;        // "editor": the editor instead of the campaign
    int noSound;       // "nosound": no sound system, no music player
    int runSetup;      // "setup": the configuration program runs first
    int shadowSwitch;  // "fix3dfx", or the stored "No shadows"
    int fixTexGen;     // "fixtexgen", or the stored "Rotate terrain colourmap"
};

// Every command-line word is found anywhere in the line, case-sensitive, so that a
// longer word containing one counts too.
t_command_line ParseCommandLine(const char *line);

// The application: the one object that holds the game program's state between
// start-up and shutdown, and answers the engine, the railway and the scene through the
// application services. Its parts each do one job and reach each other through it.
// The engine objects (device, input, timers, sound) are made by start-up; until then
// the application runs without them, which is how the tests drive it. Main thread only,
// except GameTime.
class CApplication : public IRailwayApplication, public IScreenHost {
public:
    // The raw clock the game clock runs on (tests inject their own).
    explicit CApplication(CGameClock::t_raw_clock raw = CGameClock::SystemRawTime);
    ~CApplication() override;
    CApplication(const CApplication &) = delete;
    CApplication &operator=(const CApplication &) = delete;

    CGameClock &Clock() { return m_clock; }
    CModuleHost &Modules() { return m_modules; }
    CMainLoop &Loop() { return m_loop; }
    CAppInput &Input() { return m_input; }
    CCameraControl &Camera() { return m_camera; }
    CHotkeys &Hotkeys() { return m_hotkeys; }
    CAppSound &Sound() { return m_sound; }
    CAppTextures &Textures() { return m_textures; }
    CLoadingScreen &Loading() { return m_loading; }
    CAppOverlays &Overlays() { return m_overlays; }
    CPictureShow &Pictures() { return m_pictures; }
    CProfileList &Profiles() { return m_profiles; }
    t_game_settings &Settings() { return m_settings; }
    t_config &Config() { return m_settings.config; }
    t_command_line &CommandLine() { return m_commandLine; }

    // The engine objects; each may be null.
    void SetDevice(CRendDevice *device) { m_device = device; }
    void SetInputObject(CInput *input) { m_inputObject = input; }
    void SetTimerSystem(CTimerSystem *timers) { m_timers = timers; }
    void SetMainWindow(platform::HWND window) { m_window = window; }

    // The quit flag ends the main loop after the current step.
    void Quit() { m_quit = true; }
    // The window's close: quits, and the exit picture is skipped.
    void CloseWindow()
    {
        m_windowClosed = true;
        m_quit = true;
    }
    bool WindowClosed() const { return m_windowClosed; }
    bool QuitRequested() const { return m_quit; }
    // 1 while the application is the active one on the desktop.
    void SetActive(int active) { m_active = active; }
    int IsActive() const { return m_active; }

    // In fullscreen with a device: the configured mode of the mode table, then the
    // screen size read again.
    void ApplyDisplayMode();
    // 0..4 (assertion otherwise): the detail distances, the scene, and a timed message.
    void SetDetailLevel(int level);

    // IAppServices and IRailwayApplication.
    float GameTime() override;
    CTimerSystem *GetTimerSystem() override { return m_timers; }
    platform::HWND GetMainWindow() override { return m_window; }
    CInput *GetInput() override { return m_inputObject; }
    int GetTextureOption(int kind) override;
    int GetDetailLevel() override { return m_detailLevel; }
    int GetFixTexGen() override { return m_commandLine.fixTexGen; }
    int ShowStatusMessage(const char *text) override;
    void InitLoadingScreen(int stages) override;
    int LockUI(int raise) override;
    int ScreenToRay(int x, int y, float origin[3], float direction[3]) override
    {
        return m_input.ScreenToRay(x, y, origin, direction);
    }
    t_bitmap *GetAppTexture(int index) override;
    t_bitmap *GetCausticTexture(int index) override;
    CUIBase *GetChooser() override;
    CTextMenu *GetModal() override;
    void BeginProgress(const char *text, int total, int start) override;
    void SetProgress(int value) override;
    void EndProgress() override;
    t_sound_handle CreateSound(const char *path, int flag) override;
    void ReleaseSound(t_sound_handle sound) override;
    void SetSoundDistances(t_sound_handle sound, float minimum, float maximum) override;
    void SetSoundGain(t_sound_handle sound, float gain) override;
    void SetSoundPosition(t_sound_handle sound, const float position[3]) override;
    void SetSoundParam(t_sound_handle sound, float value) override;
    int PlaySound(t_sound_handle sound, int play, int loop) override;
    void PostGraphEvent(const t_graph_result *result) override;

    // IScreenHost.
    CRendDevice *GetDevice() override { return m_device; }
    bool IsPaused() override { return m_clock.IsPaused(); }
    bool IsEditor() override { return m_commandLine.editor != 0; }
    void PumpMessages() override;
    // Only the window's close: a quit from the game still shows the exit picture.
    bool CloseRequested() override { return m_windowClosed; }

private:
    CGameClock m_clock;
    t_command_line m_commandLine = {};
    t_game_settings m_settings;
    CProfileList m_profiles;
    CRendDevice *m_device = nullptr;
    CInput *m_inputObject = nullptr;
    CTimerSystem *m_timers = nullptr;
    platform::HWND m_window = nullptr;
    int m_detailLevel = 4;
    int m_active = 0;
    bool m_quit = false;
    bool m_windowClosed = false;

    CAppSound m_sound;
    CAppTextures m_textures;
    CLoadingScreen m_loading;
    CAppOverlays m_overlays;
    CPictureShow m_pictures;
    CModuleHost m_modules;
    CAppInput m_input;
    CCameraControl m_camera;
    CHotkeys m_hotkeys;
    CMainLoop m_loop;
};

// The running application; null outside its lifetime.
extern CApplication *g_App;
