/*
 * Defines the application object that ties the game's parts together. The constructor builds the
 * parts in the order the class declares them, passing most of them the application itself, and
 * only then publishes it through g_App; the destructor deletes the game module while every part
 * still exists. Most service methods hand the call straight to one part: sound calls to the sound
 * part, textures to the texture table, progress to the loading screen, and UI, status and game
 * events to the module host. Only the display-mode and detail-level changes act on the device, the
 * input and the scene themselves.
 */
#include "MAIN/application.h"

#include "MAIN/app_scene.h"

#include "DEVICE/gfx2d.h"
#include "DEVICE/rend_device.h"
#include "OS/texture_options.h"
#include "SCENE/RAILWAYGRAPH/graph_result.h"

#include <cstring>

// Set at the end of the constructor, and cleared by the destructor only while it still points at
// the object being destroyed.
CApplication *g_App = nullptr;

namespace {

constexpr int kHighestDetail = 4;

bool HasWord(const char *line, const char *word)
{
    // A null line matches no word, so ParseCommandLine(nullptr) returns every flag as 0.
    return line && std::strstr(line, word) != nullptr;
}

// Ready before the members that read it are made: the sound service takes its
// switches from the configuration as it is constructed.
t_game_settings DefaultSettings()
{
    t_game_settings settings = {};
    SetGameDefaults(settings.config);
    return settings;
}

}  // namespace

// Each flag is 1 or 0; for example "game editor nosound" gives editor 1, noSound 1 and the other
// three 0.
t_command_line ParseCommandLine(const char *line)
{
    t_command_line words = {};
    words.editor = HasWord(line, "editor");
    words.noSound = HasWord(line, "nosound");
    words.runSetup = HasWord(line, "setup");
    words.shadowSwitch = HasWord(line, "fix3dfx");
    words.fixTexGen = HasWord(line, "fixtexgen");
    return words;
}

CApplication::CApplication(CGameClock::t_raw_clock raw)
    : m_clock(std::move(raw)),
      m_settings(DefaultSettings()),
      m_sound(m_settings.config, m_clock),
      m_loading(*this),
      m_pictures(*this),
      m_modules(*this),
      m_input(*this),
      m_camera(*this),
      m_hotkeys(*this),
      m_loop(*this)
{
    // While the parts' constructors run, g_App does not yet point here; they reach the application
    // through the reference they are given.
    g_App = this;
}

CApplication::~CApplication()
{
    // This runs before any member is destroyed and while g_App still points here, so the module's
    // teardown can still use the application and its parts.
    m_modules.DeleteGameModule();
    // If another application has replaced g_App since, its pointer is left alone.
    if (g_App == this)
        g_App = nullptr;
}

void CApplication::ApplyDisplayMode()
{
    struct t_mode {
        int width, height;
    };
    // 1200 x 1024, not 1280 x 1024: the stored records name it so.
    static const t_mode kModes[] = {{640, 480}, {800, 600}, {1024, 768}, {1200, 1024}, {1600, 1200}};
    const t_config &config = m_settings.config;
    if (!config.fullscreen || !m_device)
        return;
    // The configured resolution indexes the table directly; for example, resolution 2 selects 1024
    // x 768.
    const t_mode &mode = kModes[config.resolution];
    m_device->SwitchFullscreen(mode.width, mode.height, static_cast<int>(config.bytes_per_pixel));
    // After the switch, the 2D scale is refreshed, and the input is given the size the device
    // reports rather than the size requested.
    m_device->GetGFX2D()->UpdateScale();
    int width = 0, height = 0;
    m_device->GetScreenSize(&width, &height);
    m_input.SetScreenSize(width, height);
}

void CApplication::SetDetailLevel(int level)
{
    ASSERT(level >= 0 && level <= kHighestDetail);
    m_detailLevel = level;
    // The distances change before the scene is told; without a scene, only the distances and the
    // message change.
    SetDetailDistances(level);
    if (IAppScene *scene = m_modules.GetScene())
        scene->OnDetailLevelChanged();
    m_modules.ShowMessage(1, "%s: %d", "Graphical detail level changed to", level);
}

float CApplication::GameTime()
{
    return m_clock.GameTime();
}

int CApplication::GetTextureOption(int kind)
{
    return TextureOption(m_settings.config, kind);
}

int CApplication::ShowStatusMessage(const char *text)
{
    return m_modules.ShowStatusMessage(text);
}

void CApplication::InitLoadingScreen(int stages)
{
    m_loading.InitLoadingScreen(stages);
}

int CApplication::LockUI(int raise)
{
    return m_modules.LockUI(raise);
}

t_bitmap *CApplication::GetAppTexture(int index)
{
    return m_textures.GetAppTexture(index);
}

t_bitmap *CApplication::GetCausticTexture(int index)
{
    return m_textures.GetCausticTexture(index);
}

CUIBase *CApplication::GetChooser()
{
    return m_modules.GetChooser();
}

CTextMenu *CApplication::GetModal()
{
    return m_modules.GetModal();
}

void CApplication::BeginProgress(const char *text, int total, int start)
{
    m_loading.BeginProgress(text, total, start);
}

void CApplication::SetProgress(int value)
{
    m_loading.SetProgress(value);
}

void CApplication::EndProgress()
{
    m_loading.EndProgress();
}

t_sound_handle CApplication::CreateSound(const char *path, int flag)
{
    return m_sound.CreateSound(path, flag);
}

void CApplication::ReleaseSound(t_sound_handle sound)
{
    m_sound.ReleaseSound(sound);
}

void CApplication::SetSoundDistances(t_sound_handle sound, float minimum, float maximum)
{
    m_sound.SetSoundDistances(sound, minimum, maximum);
}

void CApplication::SetSoundGain(t_sound_handle sound, float gain)
{
    m_sound.SetSoundGain(sound, gain);
}

void CApplication::SetSoundPosition(t_sound_handle sound, const float position[3])
{
    m_sound.SetSoundPosition(sound, position);
}

void CApplication::SetSoundParam(t_sound_handle sound, float value)
{
    m_sound.SetSoundParam(sound, value);
}

int CApplication::PlaySound(t_sound_handle sound, int play, int loop)
{
    return m_sound.PlaySound(sound, play, loop);
}

void CApplication::PostGraphEvent(const t_graph_result *result)
{
    // The event is stamped with the current game time; the const is cast away because the event
    // carries a non-const pointer.
    m_modules.SendGameEvent(GAMEEVENT_RAILWAY, GameTime(), const_cast<t_graph_result *>(result));
}

void CApplication::PumpMessages()
{
    m_loop.PumpMessages();
}
