/*
 * Turns key events into toggles held as flags, which the rest of the application reads through the
 * getters. HandleHotkeys acts on the release of plain keys, HandleDeveloperKeys on a release with
 * Ctrl held, and CheckKeySequence keeps a sliding window of the last four codes it is given.
 * Effects beyond the flags go through the application: its module host for status messages and the
 * UI lock, and its sound, device, configuration, camera and render switches. Escape needs its
 * press and then its release to arrive here, and m_escapePressed tracks that.
 */
#include "MAIN/hotkeys.h"

#include "MAIN/application.h"
#include "MAIN/entry_points.h"
#include "MAIN/screenshot.h"

#include "DEVICE/rend_device.h"
#include "INPUT/input_event.h"
#include "UI/ui_base.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr float kGammaStep = 0.1f;
constexpr float kGammaHighest = 2.5f;
constexpr int kDetailLevels = 5;
constexpr int kSequenceLength = 4;

enum : int {
    SCAN_Q = 16, SCAN_E = 18, SCAN_T = 20, SCAN_U = 22, SCAN_I = 23, SCAN_O = 24, SCAN_P = 25,
    SCAN_A = 30, SCAN_S = 31, SCAN_L = 38, SCAN_C = 46, SCAN_N = 49,
};

enum { SEQUENCE_MAP, SEQUENCE_QUIT, SEQUENCE_CLAMP, SEQUENCE_ALL_LEVELS };

// The hidden sequences, typed in order: "MAPS", "QUIT", "CLIP", "OPEN".
const int kSequences[4][kSequenceLength] = {
    {SCAN_M, SCAN_A, SCAN_P, SCAN_S},
    {SCAN_Q, SCAN_U, SCAN_I, SCAN_T},
    {SCAN_C, SCAN_L, SCAN_I, SCAN_P},
    {SCAN_O, SCAN_P, SCAN_E, SCAN_N},
};

// The keys that, with Ctrl, toggle the scene's render switches.
struct t_switch_key {
    int scan;
    int renderSwitch;
};
// The number keys 2 to 5 are written as offsets from SCAN_1, so their codes must follow it in
// order.
const t_switch_key kSwitchKeys[] = {
    {SCAN_F4, IAppServices::kSwitchModels},
    {SCAN_F5, IAppServices::kSwitchEffectUpdate},
    {SCAN_F6, IAppServices::kSwitchEffectDraw},
    {SCAN_F7, IAppServices::kSwitchProjectedTextures},
    {SCAN_F9, IAppServices::kSwitchWireframe},
    {SCAN_1, IAppServices::kSwitchTerrain},
    {SCAN_1 + 1, IAppServices::kSwitchSky},
    {SCAN_1 + 2, IAppServices::kSwitchLighting},
    {SCAN_1 + 3, IAppServices::kSwitchTrains},
    {SCAN_1 + 4, IAppServices::kSwitchFlocks},
};

}  // namespace

CHotkeys::CHotkeys(CApplication &app) : m_app(app) {}

void CHotkeys::SetHotkeyHelp(bool on)
{
    CModuleHost &modules = m_app.Modules();
    // Nothing happens when the state would not change; showing is also refused while a modal
    // question, the chooser or a UI lock is up.
    if (on == m_hotkeyHelp || (on && (modules.GetModal() || modules.GetChooser() || modules.IsUILocked())))
        return;
    // The lock is raised before the help shows: raising it makes a help already showing
    // give way.
    if (on)
        modules.LockUI(1);
    m_hotkeyHelp = on;
    // The lock is dropped only after the flag clears, the reverse of the order used when showing.
    if (!on)
        modules.LockUI(0);
}

void CHotkeys::ToggleParticles()
{
    // Each flag flips on its own, so flags left unequal by Ctrl+F2 or Ctrl+F3 stay unequal: {true,
    // false} becomes {false, true}.
    m_particles[0] = !m_particles[0];
    m_particles[1] = !m_particles[1];
}

void CHotkeys::ToggleWithStatus(bool &flag, const char *on, const char *off)
{
    flag = !flag;
    m_app.Modules().ShowStatusMessage(flag ? on : off);
}

void CHotkeys::HandleHotkeys(const t_input_event &event)
{
    const int scan = event.scan;
    // Only the low 16 bits of the type name the event; the press of Escape is remembered so that
    // its release can tell an Escape begun here from one whose press went elsewhere.
    if ((event.type & 0xFFFF) == INPUT_KEYDOWN && scan == SCAN_ESCAPE)
        m_escapePressed = true;
    if ((event.type & 0xFFFF) != INPUT_KEYUP)
        return;
    // The test is a range, so it relies on the codes of F1 to F4 lying in order between SCAN_F1
    // and SCAN_F4.
    if (m_followingTrain && scan >= SCAN_F1 && scan <= SCAN_F4)
        return;
    CAppSound &sound = m_app.Sound();
    CModuleHost &modules = m_app.Modules();
    switch (scan) {
    case SCAN_ESCAPE: {
        CUIBase *current = CUIBase::GetCurrent();
        // ours is false when Escape is released without a press seen here, or when the current
        // widget closes on the release itself: an open list closes and the options menu stays
        // shut.
        const bool ours = m_escapePressed && !(current && current->ClosesOnKey(0, scan));
        // Cleared on every release, so one press opens the menu at most once.
        m_escapePressed = false;
        // The help screen goes on any Escape release, in the game as well as in the editor.
        SetHotkeyHelp(false);
        if (m_app.IsEditor() && ours)
            AppEntryPoints().optionsMenu();
        break;
    }
    case SCAN_F1:
        SetHotkeyHelp(!m_hotkeyHelp);
        break;
    case SCAN_F2:
        // The message shows only when ToggleMusic reports a change, and it reads the state after
        // the toggle.
        if (sound.ToggleMusic())
            modules.ShowStatusMessage(sound.MusicOff() ? "Music is off" : "Music is on");
        break;
    case SCAN_F3:
        // Without a sound system the key does nothing and shows no message.
        if (sound.SoundAvailable() && sound.ToggleSounds())
            modules.ShowStatusMessage(sound.SoundsOff() ? "Sounds are off" : "Sounds are on");
        break;
    case SCAN_F4:
        if (!sound.MusicOff())
            sound.NextMusicTrack();
        break;
    case SCAN_F7:
        ToggleParticles();
        break;
    case SCAN_F8:
        TakeScreenshot();
        break;
    case SCAN_F9:
        m_renderInfo = !m_renderInfo;
        break;
    case SCAN_F10:
        ChangeGamma(-kGammaStep);
        break;
    case SCAN_F11:
        ChangeGamma(kGammaStep);
        break;
    case SCAN_X:
        if (m_app.Input().IsCtrlDown())
            ToggleWithStatus(m_autoTexGen, "Automatic texture generation is ON",
                             "Automatic texture generation is OFF");
        break;
    case SCAN_M:
        m_mapView = !m_mapView;
        break;
    default:
        break;
    }
}

void CHotkeys::TakeScreenshot()
{
    const std::string name = NextScreenshotName(m_screenshotCounter);
    CRendDevice *device = m_app.GetDevice();
    if (device && SaveScreenshot(device, name.c_str()))
        m_app.Modules().ShowStatusMessage(name.c_str());
    else
        m_app.Modules().ShowStatusMessage("Unable to save screenshot");
}

void CHotkeys::ChangeGamma(float change)
{
    // The new value is clamped before the device sees it: 2.45 + 0.1 gives 2.5, and 0.05 - 0.1
    // gives 0.
    const float gamma = std::clamp(m_app.Config().gamma + change, 0.0f, kGammaHighest);
    CRendDevice *device = m_app.GetDevice();
    // A missing device or a refused gamma leaves the configuration unchanged and shows no message.
    if (!device || !device->SetGamma(gamma))
        return;
    m_app.Config().gamma = gamma;
    m_app.Modules().ShowStatusMessageF("Gamma set to %3.3f", gamma);
}

void CHotkeys::HandleDeveloperKeys(const t_input_event &event)
{
    if ((event.type & 0xFFFF) != INPUT_KEYUP || !m_app.Input().IsCtrlDown())
        return;
    // Each switch key flips its render switch by reading it back from the application; a key not
    // in the table falls through to the switch below.
    for (const t_switch_key &key : kSwitchKeys)
        if (event.scan == key.scan)
            m_app.SetRenderSwitch(key.renderSwitch, !m_app.GetRenderSwitch(key.renderSwitch));
    switch (event.scan) {
    case SCAN_F1:
        m_uiDrawing = !m_uiDrawing;
        break;
    case SCAN_F2:
        // Unlike F7, which flips both particle flags, Ctrl+F2 and Ctrl+F3 flip one each.
        m_particles[0] = !m_particles[0];
        break;
    case SCAN_F3:
        m_particles[1] = !m_particles[1];
        break;
    case SCAN_F10:
        m_softCursorAllowed = !m_softCursorAllowed;
        break;
    case SCAN_NUMPAD_MINUS:
        // The detail level stays within 0 to 4: minus at 0 and plus at 4 leave it as it is.
        m_app.SetDetailLevel(std::max(m_app.GetDetailLevel() - 1, 0));
        break;
    case SCAN_NUMPAD_PLUS:
        m_app.SetDetailLevel(std::min(m_app.GetDetailLevel() + 1, kDetailLevels - 1));
        break;
    default:
        break;
    }
}

void CHotkeys::CheckKeySequence(int scan)
{
    // Shifts the window one place left and drops the oldest code: after M, A, P the next S leaves
    // {M, A, P, S}, which matches the first sequence.
    std::memmove(m_lastKeys, m_lastKeys + 1, sizeof m_lastKeys - sizeof m_lastKeys[0]);
    m_lastKeys[kSequenceLength - 1] = scan;
    int matched = -1;
    // The sequences differ, so at most one matches; with none, matched stays -1 and the switch
    // below does nothing.
    for (int i = 0; i < 4; ++i)
        if (std::equal(m_lastKeys, m_lastKeys + kSequenceLength, kSequences[i]))
            matched = i;
    CCameraControl &camera = m_app.Camera();
    switch (matched) {
    case SEQUENCE_MAP:
        m_mapView = !m_mapView;
        break;
    case SEQUENCE_QUIT:
        m_app.Quit();
        break;
    case SEQUENCE_CLAMP:
        // The message reads the clamp state back after the toggle.
        camera.SetClampEnabled(!camera.IsClampEnabled());
        m_app.Modules().ShowStatusMessage(camera.IsClampEnabled() ? "Clipping is ON" : "Clipping is OFF");
        break;
    case SEQUENCE_ALL_LEVELS:
        m_allLevels = true;
        m_app.Modules().ShowStatusMessage("All levels enabled");
        break;
    default:
        break;
    }
}
