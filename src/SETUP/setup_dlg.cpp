/*
 * Runs the configuration dialog over a platform::IDialog. The constructor installs handlers, and
 * DoModal runs the dialog with OnInitDialog as its start-up step. OnInitDialog checks the DirectX
 * version, sets the texts and has LoadControls read the stored record into m_record and show it.
 * The Fullscreen, Antialiasing and sampling handlers keep the controls' enabling in step, and the
 * sampling radios write into m_record. Saving builds a fresh t_config from the controls, with the
 * probed device capabilities, and stores it. Quitting without saving exits the process.
 */
#include "SETUP/setup_dlg.h"

#include "COMMON/reporters.h"
#include "OS/app_services.h"
#include "OS/registry.h"
#include "SETUP/setup_controls.h"
#include "SETUP/setup_platform.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// The program's -1, which the game reads as -1 and stops its start-up on.
constexpr int kExitRefused = 255;
constexpr int kLowestDirectX = 0x800;
// EndDialog gets this after a save, and DoModal returns it.
constexpr int kSavedEndCode = 0;

// The control texts, in the order they are set at start-up.
const struct {
    int id;
    const char *text;
} kControlTexts[] = {
    {kResolutionLabel, "Resolution"},
    {kVideoModeGroup, "Video mode"},
    {kColours16Radio, "16 bit colours"},
    {kColours32Radio, "32 bit colours"},
    {kFullscreenCheck, "Fullscreen"},
    {kAdvancedGroup, "Advanced graphics options"},
    {kAntialiasingCheck, "Antialiasing (GeForce3)"},
    {kNoCompressionCheck, "Don't compress textures"},
    {kNoShadowsCheck, "No shadows"},
    {kColourMapCheck, "Rotate terrain colourmap (Voodoo3 driver bug)"},
    {kTextureSizeLabel, "Max texture size"},
    {kSaveButton, "Save configuration and quit"},
    {kQuitButton, "Quit without saving"},
    {kDetailGroup, "Geometry detail"},
    {kDetailPoorRadio, "Poor PC"},
    {kDetailPoorRadio + 1, "Slow PC"},
    {kDetailPoorRadio + 2, "Medium PC"},
    {kDetailPoorRadio + 3, "Fast PC"},
    {kDetailMatrixRadio, "My PC is Matrix"},
    {kSoundGroup, "Sound setup"},
    {kMusicCheck, "Play music"},
    {kSoundsCheck, "Environment sounds"},
    {kOtherGroup, "Other options"},
    {kSwapButtonsCheck, "Swap mouse right <-> middle button"},
    {kReverseWheelCheck, "Reverse mouse wheel"},
    {kInvertMouseCheck, "Invert mouse"},
    {kSoftCursorCheck, "Software cursor"},
};

const int kSamplingRadios[] = {kSampling2x2Radio, kSampling3x3Radio, kSampling4x4Radio};
// Three radios; radio index i stands for 2 + i samples, so 3 x 3 is 3.
constexpr int kSamplingChoices = static_cast<int>(std::size(kSamplingRadios));
constexpr uint32_t kFewestSamples = 2;  // 2 x 2, the first sampling radio
constexpr int kDetailLevels = 5;

// The items of the texture-size list.
const uint32_t kTextureSizes[] = {64, 128, 256, 512};
// Saved when the texture-size list has no selection.
constexpr uint32_t kUnchosenTextureSize = 256;
// Saved as the resolution item when the list has no selection.
constexpr uint32_t kUnchosenResolution = 2;  // 1024 x 768

// The least memory, in MB, the texture sizes want before the save warns.
const struct {
    uint32_t size;
    int lowestMemoryMB;
    const char *warning;
} kTextureMemory[] = {
    {512, 100, "WARNING: Your system should have at least 128 MB RAM for texture size 512 !"},
    {256, 60, "WARNING: Your system should have at least 64 MB RAM for texture size 256 !"},
};

// The checked radio of the run of radios that starts at first, as 0 to count - 1;
// -1 when none is.
int CheckedRadio(platform::IDialog &dialog, int first, int count)
{
    // For the detail radios 1008 to 1012, a checked 1010 returns 2.
    for (int index = 0; index < count; ++index) {
        if (dialog.GetCheck(first + index))
            return index;
    }
    return -1;
}

}  // namespace

CSetupDlg::CSetupDlg(platform::IDialog &dialog, ISetupPlatform &platform) : m_dialog(dialog), m_platform(platform)
{
    // The handlers capture this, so the object must outlive the dialog's run.
    m_dialog.SetHandler(kAntialiasingCheck, [this] { OnAntialiasing(); });
    m_dialog.SetHandler(kFullscreenCheck, [this] { OnFullscreen(); });
    for (int choice = 0; choice < kSamplingChoices; ++choice)
        m_dialog.SetHandler(kSamplingRadios[choice], [this, choice] { OnSampling(kFewestSamples + choice); });
    m_dialog.SetHandler(kSaveButton, [this] { OnSaveAndQuit(); });
    m_dialog.SetHandler(kQuitButton, [this] { OnQuitWithoutSaving(); });
}

int CSetupDlg::DoModal()
{
    // The start-up step runs when the dialog opens, before any handler.
    return m_dialog.RunModal([this] { OnInitDialog(); });
}

void CSetupDlg::OnInitDialog()
{
    if (m_platform.DirectXVersion() < kLowestDirectX) {
        m_dialog.ErrorBox("This application needs DirectX 8.0");
        // Exits the process at once; the dialog is never ended and nothing is stored.
        std::exit(kExitRefused);
    }
    for (const auto &control : kControlTexts)
        m_dialog.SetText(control.id, control.text);
    if (!LoadControls())
        return;
    // As the fullscreen box would, but the sampling radios also stay disabled while
    // Antialiasing is off, as LoadControls left them: a record with antialiasing off
    // opens with its radios disabled.
    const int fullscreen = m_dialog.GetCheck(kFullscreenCheck);
    m_dialog.Enable(kAntialiasingCheck, fullscreen);
    EnableSampling(fullscreen && m_dialog.GetCheck(kAntialiasingCheck));
}

void CSetupDlg::SetDefaults(t_config &record)
{
    SetSetupDefaults(record);
}

int CSetupDlg::LoadControls()
{
    // Zeroed first, so caps stay zero when the defaults are used, since SetDefaults leaves them
    // alone.
    m_record = t_config{};
    // 1 keeps the stored record. Any other value takes the defaults, and a negative one also makes
    // SaveControls skip its write.
    const int loaded = LoadRegistryExactly(kConfigurationValueName, &m_record, sizeof m_record);
    if (loaded != 1)
        SetDefaults(m_record);
    m_leaveStored = loaded < 0;
    ValidateConfig(m_record);

    m_dialog.SetSelection(kResolutionList, static_cast<int>(m_record.resolution));
    // Only 2 bytes checks 16-bit colours; any other value checks 32-bit.
    m_dialog.SetCheck(m_record.bytes_per_pixel == 2 ? kColours16Radio : kColours32Radio, 1);
    ShowSwitch(kFullscreenCheck, m_record.fullscreen);
    // All five are cleared first, so only the record's level stays checked: detail 3 checks 1011.
    for (int level = 0; level < kDetailLevels; ++level)
        m_dialog.SetCheck(kDetailPoorRadio + level, 0);
    m_dialog.SetCheck(kDetailPoorRadio + static_cast<int>(m_record.detail), 1);
    ShowSwitch(kMusicCheck, m_record.music);
    ShowSwitch(kSoundsCheck, m_record.sounds);
    ShowSwitch(kAntialiasingCheck, m_record.antialias);
    // With antialiasing off, the radios are disabled and none is checked.
    if (m_record.antialias)
        CheckSamplingFor(m_record.fsaa_samples);
    else
        EnableSampling(0);
    ShowSwitch(kNoCompressionCheck, m_record.no_tex_compress);
    // A size missing from the list leaves -1; 128 selects item 1.
    int textureItem = -1;
    for (int item = 0; item < static_cast<int>(std::size(kTextureSizes)); ++item) {
        if (kTextureSizes[item] == m_record.max_tex_size)
            textureItem = item;
    }
    m_dialog.SetSelection(kTextureSizeList, textureItem);
    ShowSwitch(kSwapButtonsCheck, m_record.swap_mouse_buttons);
    ShowSwitch(kReverseWheelCheck, m_record.reverse_wheel);
    ShowSwitch(kInvertMouseCheck, m_record.invert_mouse);
    ShowSwitch(kSoftCursorCheck, m_record.soft_cursor);
    ShowSwitch(kNoShadowsCheck, m_record.no_shadows);
    ShowSwitch(kColourMapCheck, m_record.fix_tex_gen);
    return 1;
}

int CSetupDlg::SaveControls()
{
    m_dialog.ShowWaitCursor(1);
    // Zeroed, so any field not set below is stored as 0.
    t_config saved = {};
    const int resolution = m_dialog.GetSelection(kResolutionList);
    saved.resolution = resolution >= 0 ? static_cast<uint32_t>(resolution) : kUnchosenResolution;
    saved.bytes_per_pixel = m_dialog.GetCheck(kColours16Radio) ? 2 : 4;
    saved.fullscreen = SwitchOf(kFullscreenCheck);
    // With no radio of a group checked, the record's value stays.
    const int detail = CheckedRadio(m_dialog, kDetailPoorRadio, kDetailLevels);
    saved.detail = detail >= 0 ? static_cast<uint32_t>(detail) : m_record.detail;
    const int sampling = CheckedRadio(m_dialog, kSampling2x2Radio, kSamplingChoices);
    // With no radio checked, a record of 0 gives 2 and one of 3 stays 3.
    saved.fsaa_samples = sampling >= 0 ? kFewestSamples + static_cast<uint32_t>(sampling)
                                       : std::max(m_record.fsaa_samples, kFewestSamples);
    saved.music = SwitchOf(kMusicCheck);
    saved.sounds = SwitchOf(kSoundsCheck);
    // The sound device word follows the Environment sounds box.
    saved.sound_device = saved.sounds;
    saved.antialias = SwitchOf(kAntialiasingCheck);
    saved.no_tex_compress = SwitchOf(kNoCompressionCheck);
    saved.reserved = 0;
    // Gamma has no control, so the loaded value carries over.
    saved.gamma = m_record.gamma;
    saved.max_tex_size = ChosenTextureSize();
    saved.swap_mouse_buttons = SwitchOf(kSwapButtonsCheck);
    saved.reverse_wheel = SwitchOf(kReverseWheelCheck);
    saved.invert_mouse = SwitchOf(kInvertMouseCheck);
    saved.soft_cursor = SwitchOf(kSoftCursorCheck);
    saved.no_shadows = SwitchOf(kNoShadowsCheck);
    saved.fix_tex_gen = SwitchOf(kColourMapCheck);
    // A failed probe shows a box and keeps the loaded capabilities.
    saved.caps = ProbedCaps();
    if (!m_leaveStored)
        ASSERT_BECAUSE(SaveRegistryInfo(kConfigurationValueName, &saved, sizeof saved),
                       RegistrySaveFailure().c_str());
    m_dialog.ShowWaitCursor(0);
    return 1;
}

uint32_t CSetupDlg::ChosenTextureSize()
{
    const int item = m_dialog.GetSelection(kTextureSizeList);
    // Item 3 gives 512; no selection gives 256.
    const uint32_t size = item >= 0 ? kTextureSizes[item] : kUnchosenTextureSize;
    for (const auto &need : kTextureMemory) {
        // Size 512 warns below 100 MB and 256 below 60 MB. The warning only informs, and the size
        // is still returned.
        if (size == need.size && g_PhysicalMemoryMB < need.lowestMemoryMB)
            m_dialog.ErrorBox(need.warning);
    }
    return size;
}

t_dev_caps CSetupDlg::ProbedCaps()
{
    t_dev_caps caps = {};
    std::string reason;
    if (m_platform.ProbeDeviceCaps(&caps, &reason))
        return caps;
    // The platform's reason is appended to the box text.
    m_dialog.ErrorBox("Cannot probe the graphics device: " + reason);
    // The loaded capabilities are zero when the defaults were used.
    return m_record.caps;
}

void CSetupDlg::OnFullscreen()
{
    const int fullscreen = m_dialog.GetCheck(kFullscreenCheck);
    m_dialog.Enable(kAntialiasingCheck, fullscreen);
    EnableSampling(fullscreen);
}

void CSetupDlg::OnAntialiasing()
{
    const int antialias = m_dialog.GetCheck(kAntialiasingCheck);
    EnableSampling(antialias);
    // The record's sampling, as the last radio click set it, is checked again.
    if (antialias)
        CheckSamplingFor(m_record.fsaa_samples);
}

void CSetupDlg::OnSampling(uint32_t samples)
{
    // Only m_record changes; nothing is stored until SaveControls.
    m_record.fsaa_samples = samples;
}

void CSetupDlg::OnSaveAndQuit()
{
    SaveControls();
    // The record is stored before the dialog ends, so DoModal returns 0 only after the write.
    m_dialog.EndDialog(kSavedEndCode);
}

void CSetupDlg::OnQuitWithoutSaving()
{
    // Exits at once, without ending the dialog, so nothing is written.
    std::exit(kExitRefused);
}

void CSetupDlg::EnableSampling(int enable)
{
    for (int radio : kSamplingRadios)
        m_dialog.Enable(radio, enable);
}

// 0 and 2 show as 2 x 2; ValidateConfig leaves no other value below 3.
void CSetupDlg::CheckSamplingFor(uint32_t samples)
{
    // 0 and 2 map to radio index 0, and 4 maps to index 2.
    const uint32_t shown = std::max(samples, kFewestSamples);
    ASSERT(shown < kFewestSamples + kSamplingChoices);
    m_dialog.SetCheck(kSamplingRadios[shown - kFewestSamples], 1);
}

void CSetupDlg::ShowSwitch(int id, uint32_t value)
{
    // Any non-zero word, not only 1, checks the box.
    m_dialog.SetCheck(id, value != 0);
}

uint32_t CSetupDlg::SwitchOf(int id)
{
    return static_cast<uint32_t>(m_dialog.GetCheck(id));
}
