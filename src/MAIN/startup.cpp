/*
 * Runs the application from start to exit. RunGame enters the program directory, seeds the random
 * numbers and parses the command line. It refuses to start on an old DirectX, a desktop neither 16
 * nor 32 bits, a failed setup run or an unreadable profile list, then loads the first profile's
 * settings. StartEngine makes the device, window, timers and input through the platform interface,
 * shows the splashes, loads textures and sound, and starts the game. RunMainLoop steps until a
 * quit is asked; Shutdown tears everything down and saves the settings.
 */
#include "MAIN/startup.h"

#include "MAIN/app_scene.h"
#include "MAIN/application.h"
#include "MAIN/entry_points.h"

#include "DEVICE/gfx2d.h"
#include "DEVICE/rend_device.h"
#include "INPUT/input.h"
#include "OS/app_services.h"
#include "OS/registry.h"
#include "OS/timer_system.h"
#include "SOUND/sound_system.h"
#include "WINDOW/window.h"
#include "platform/win/crt_rand.h"
#include "platform/win/memory_status.h"

#include <unistd.h>

#include <ctime>
#include <memory>

namespace {

constexpr int kLowestDirectX = 0x800;
constexpr int kRandomWarmUp = 10000;
constexpr int kDeviceColorDepth = 2;
constexpr unsigned kDeviceFlags = 0x88E;
constexpr int kShowNormal = 1;
constexpr int kTimerRate = 25;
constexpr int kSettleMs = 1000;
constexpr uint32_t kLoadingPictureFlags = 0x1628;
constexpr float kVirtualWidth = 1024.0f;
constexpr float kVirtualHeight = 768.0f;
const char kProfilesFile[] = "users.ini";
const char kSetupProgram[] = "jqxsetup";
const char kProductName[] = "Junctiva";
const char kEditorPicture[] = "DATA\\TEXTURES\\LANG\\GB_DEMO\\editor.tga";
const char kGamePicture[] = "DATA\\TEXTURES\\LANG\\GB_DEMO\\game.tga";
const char kLastPicture[] = "DATA\\TEXTURES\\LANG\\GB_DEMO\\last.tga";

// Each splash is square: size serves as both width and height, and fade as both fades.
struct t_splash {
    const char *file;
    float fade, hold, size;
};
const t_splash kSplashes[] = {
    {"DATA\\TEXTURES\\Brennick.tga", 1.5f, 1.0f, 400.0f},
    {"DATA\\TEXTURES\\intro2.tga", 1.0f, 1.0f, 400.0f},
    {"DATA\\TEXTURES\\intro1.tga", 1.0f, 1.0f, 200.0f},
};

// The engine objects start-up makes, deleted by shutdown in its order.
struct t_engine {
    // Shutdown resets each member itself, after clearing the application's pointer to it; any left
    // set would be deleted in reverse order of declaration.
    std::unique_ptr<CRendDevice> device;
    std::unique_ptr<CTimerSystem> timers;
    std::unique_ptr<CInput> input;
    std::unique_ptr<CSoundSystem> sound;
    std::unique_ptr<CMusicPlayer> music;
};

platform::LRESULT ApplicationWindowProc(platform::HWND window, uint32_t message, platform::WPARAM wparam,
                                        platform::LPARAM lparam)
{
    return g_App->Loop().AppWindowProc(window, message, wparam, lparam);
}

void SeedRandom()
{
    // Seeded from the wall clock; then 10000 values are drawn and their sum logged before any
    // other use.
    platform::CrtSrand(static_cast<unsigned>(std::time(nullptr)));
    int sum = 0;
    for (int i = 0; i < kRandomWarmUp; ++i)
        sum += platform::CrtRand();
    DebugLog("rnd_acc %d", sum);
}

// The stored switches, and the words of the command line that set the same ones.
void ApplyConfiguration(CApplication &app)
{
    // A stored switch can only turn a command-line word on, never off.
    t_command_line &words = app.CommandLine();
    const t_config &config = app.Config();
    if (config.no_shadows)
        words.shadowSwitch = 1;
    if (config.fix_tex_gen)
        words.fixTexGen = 1;
    app.Sound().ApplyConfiguration();
}

void ShowSplash(CApplication &app)
{
    CRendDevice *device = app.GetDevice();
    if (app.IsEditor()) {
        // The editor skips the timed splashes and only sets its own loading picture.
        app.Loading().SetPicture(device->GetBitmap(kEditorPicture, kLoadingPictureFlags), 0);
        return;
    }
    for (const t_splash &splash : kSplashes)
        app.Pictures().ShowPicture(splash.file, splash.fade, 0.0f, splash.hold, splash.size, splash.size);
    app.Loading().SetPicture(device->GetBitmap(kGamePicture, kLoadingPictureFlags), 1);
}

void StartSound(CApplication &app, t_engine &engine, IStartupPlatform &platform)
{
    const t_config &config = app.Config();
    if (app.CommandLine().noSound)
        return;
    if (config.sounds || config.sound_device) {
        // Muted as soon as it starts; the unmute near the end of StartEngine follows the player's
        // setting. If Init fails, the object stays owned here but the application is never given
        // it.
        engine.sound.reset(platform.CreateSoundSystem());
        ASSERT(engine.sound);
        if (engine.sound->Init()) {
            app.Sound().SetSoundSystem(engine.sound.get());
            engine.sound->Mute(1);
            app.Sound().LoadSoundTable();
        }
    }
    if (config.music) {
        // Music depends on its own switch, whether or not the sound system was made.
        engine.music.reset(platform.CreateMusicPlayer(CAppSound::MusicEndCallback));
        ASSERT(engine.music);
        app.Sound().SetMusicPlayer(engine.music.get());
    }
}

void CentreMouse(CApplication &app, IStartupPlatform &platform)
{
    const int width = app.Input().ScreenWidth();
    const int height = app.Input().ScreenHeight();
    // The input's mouse is in virtual units, the platform's in pixels: a 1280-wide screen gives
    // 1024 / 1280 * 640 = 512 for the first and 640 for the second.
    app.Input().SetMouse(static_cast<int>(kVirtualWidth / width * (width / 2)),
                         static_cast<int>(kVirtualHeight / height * (height / 2)));
    platform.SetMousePosition(width / 2, height / 2);
}

// Start-up's steps 12 to 28: the engine objects, the pictures, the sound and the game.
void StartEngine(CApplication &app, t_engine &engine, IStartupPlatform &platform, int desktopWidth,
                 int desktopHeight)
{
    const t_config &config = app.Config();
    // Task switching is turned off only in full-screen mode; Shutdown turns it back on under the
    // same switch.
    if (config.fullscreen)
        platform.EnableTaskSwitching(0);
    engine.device.reset(platform.CreateDevice());
    ASSERT(engine.device);
    CRendDevice *device = engine.device.get();
    ASSERT(device->Init(desktopWidth, desktopHeight, kDeviceColorDepth, kDeviceFlags, nullptr));
    device->SetAntialiasing(config.antialias, config.fsaa_samples);
    device->GetGFX2D()->UpdateScale();
    app.SetDevice(device);
    g_RendDevice = device;  // the scenes and their models draw on it
    device->SetEventCallback(CMainLoop::DeviceEventCallback, nullptr);
    CWindow *window = device->GetWindow();
    ASSERT(window && window->GetHandle());
    app.SetMainWindow(window->GetHandle());
    SetAppWindowProc(ApplicationWindowProc);
    window->Show(kShowNormal);

    int width = 0, height = 0;
    device->GetScreenSize(&width, &height);
    // The input takes the device's actual screen size, which CentreMouse later scales by.
    app.Input().SetScreenSize(width, height);
    device->SetGamma(config.gamma);
    app.ApplyDisplayMode();
    window->SetWindowPos();
    window->Show(1);
    // A window that never gets a focus event (headless, some desktops) must not stay
    // paused: it counts as active once shown.
    app.SetActive(1);
    if (config.soft_cursor)
        platform.ShowSystemCursor(0);

    engine.timers.reset(platform.CreateTimerSystem());
    ASSERT(engine.timers && engine.timers->Init(kTimerRate));
    app.SetTimerSystem(engine.timers.get());
    engine.input.reset(platform.CreateInput(app.GetMainWindow()));
    ASSERT(engine.input);
    app.SetInputObject(engine.input.get());
    // Waits one second after the input is made, before the splashes start.
    platform.Sleep(kSettleMs);

    ShowSplash(app);
    app.Textures().LoadAppTextures(device, app.IsEditor(), app);
    StartSound(app, engine, platform);
    char caption[256];
    // The caption carries the build's date and time from the compiler's macros.
    std::snprintf(caption, sizeof caption, "%s (built %s %s)", kProductName, __DATE__, __TIME__);
    window->SetText(caption);
    ASSERT(AppEntryPoints().buildEditorUI());
    app.SetDetailLevel(static_cast<int>(config.detail));
    AppEntryPoints().startGame();
    app.Sound().PlayMenuMusic();
    CentreMouse(app, platform);

    // Sound is unmuted only now, after the game has started, and only when the player has sounds
    // on.
    if (engine.sound && app.Sound().SoundAvailable())
        engine.sound->Mute(app.Sound().SoundsOff() ? 1 : 0);
    // The loading picture set by ShowSplash is released and the slot cleared, so the loading
    // screen no longer refers to it.
    if (t_bitmap *picture = app.Loading().GetPicture())
        device->ReleaseBitmap(picture);
    app.Loading().SetPicture(nullptr, 0);
    // Keys pressed during the splash must not reach the first module.
    engine.input->Flush();
    engine.input->SetEnabled(1);
}

void RunMainLoop(CApplication &app)
{
    CMainLoop &loop = app.Loop();
    while (!app.QuitRequested()) {
        // PauseApplication is called only when the active state and the paused state disagree,
        // before each step.
        if (app.IsActive() && loop.IsPaused())
            loop.PauseApplication(0);
        else if (!app.IsActive() && !loop.IsPaused())
            loop.PauseApplication(1);
        loop.MainLoopStep();
    }
}

void Shutdown(CApplication &app, t_engine &engine, IStartupPlatform &platform)
{
    const t_config &config = app.Config();
    // The exit picture is skipped when the window was already closed.
    if (!app.WindowClosed())
        app.Pictures().ShowLastPicture(kLastPicture, kVirtualWidth, kVirtualHeight);
    if (config.soft_cursor)
        platform.ShowSystemCursor(1);
    if (config.fullscreen)
        platform.EnableTaskSwitching(1);
    // The game, its module, sounds, menu and scene go first, while the device and sound system
    // they use still exist.
    AppEntryPoints().stopGame();
    app.Modules().DeleteGameModule();
    app.Sound().StopAllSounds();
    AppEntryPoints().deleteMainMenu();
    app.Modules().DeleteCurrentScene();
    app.Textures().ReleaseAppTextures(engine.device.get());

    // Each engine object is deleted only after the application's pointer to it is cleared; input
    // goes before the device whose window it was made for.
    app.SetInputObject(nullptr);
    engine.input.reset();
    app.SetDevice(nullptr);
    g_RendDevice = nullptr;
    app.SetMainWindow(nullptr);
    SetAppWindowProc(nullptr);
    engine.device.reset();
    app.SetTimerSystem(nullptr);
    engine.timers.reset();
    app.Sound().SetSoundSystem(nullptr);
    engine.sound.reset();
    app.Sound().SetMusicPlayer(nullptr);
    engine.music.reset();

    // Settings are saved under the first profile's name; a failure asserts with the registry's
    // reason.
    ASSERT_BECAUSE(SaveConfiguration(app.Profiles().CurrentProfileName(), app.Settings()),
                   RegistrySaveFailure().c_str());
    ASSERT(CheckHeap());
}

}  // namespace

int RunGame(const std::string &programDirectory, const char *commandLine, IStartupPlatform &platform)
{
    // Relative paths such as users.ini and the DATA pictures resolve from the program directory.
    ASSERT(chdir(programDirectory.c_str()) == 0);
    SeedRandom();
    CApplication app(platform.RawClock());
    app.CommandLine() = ParseCommandLine(commandLine);
    // Each early refusal returns -1 after its message box, before any engine object exists.
    if (platform.DirectXVersion() < kLowestDirectX) {
        ErrorBox("%s", "This application needs DirectX 8.0");
        return -1;
    }
    // Total physical memory in MiB: the byte count shifted right by 20.
    g_PhysicalMemoryMB = static_cast<int>(platform::TotalPhysicalMemory() >> 20);
    int desktopWidth = 0, desktopHeight = 0, bytesPerPixel = 0;
    platform.DesktopMode(&desktopWidth, &desktopHeight, &bytesPerPixel);
    if (bytesPerPixel != 2 && bytesPerPixel != 4) {
        ErrorBox("%s", "Your Windows Display Properties must be set to 16 or 32 bit colour depth");
        return -1;
    }
    // Setup runs only when the command line asks for it; a negative result from running it stops
    // start-up.
    if (app.CommandLine().runSetup && platform.RunProgram(programDirectory + "/" + kSetupProgram, kSetupProgram) < 0)
        return -1;
    if (!app.Profiles().LoadProfiles(kProfilesFile)) {
        ErrorBox("%s\n%s", app.Profiles().LoadFailure().c_str(), "Cannot load profiles, re-install application");
        return -1;
    }
    // LoadProfiles accepts an empty file, but CurrentProfileName needs at least one name, so an
    // empty list is asserted here.
    ASSERT_BECAUSE(app.Profiles().GetCount() > 0, (std::string(kProfilesFile) + " holds no profile").c_str());
    LoadConfiguration(app.Profiles().CurrentProfileName(), app.Settings());
    ApplyConfiguration(app);

    // The global application is set for the whole run of the engine and cleared after Shutdown.
    SetRailwayApplication(&app);
    t_engine engine;
    StartEngine(app, engine, platform, desktopWidth, desktopHeight);
    RunMainLoop(app);
    Shutdown(app, engine, platform);
    SetRailwayApplication(nullptr);
    return 0;
}
