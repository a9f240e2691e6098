#pragma once

#include "COMMON/config_record.h"
#include "platform/dialog/dialog.h"

class ISetupPlatform;

// The configuration dialog: shows the stored configuration record in the controls of
// SetupDialogTemplate, and on "Save configuration and quit" builds a new record from
// them, with the render device's capabilities, and stores it.
class CSetupDlg {
public:
    // Installs the handlers of the buttons on the dialog.
    CSetupDlg(platform::IDialog &dialog, ISetupPlatform &platform);

    // Runs the dialog; its end code (0 after a save, platform::kDialogCancel when the
    // user closed it).
    int DoModal();

    // Start-up: graphics older than DirectX 8.0 end the program with status 255 after
    // a box; then the control texts, LoadControls, and the fullscreen rule: Antialiasing
    // enabled only with Fullscreen, the sampling radios only with both checked.
    void OnInitDialog();
    // Reads the stored "configuration" (the setup defaults and zeroed capabilities when
    // none of exactly 660 bytes is stored), mends it with ValidateConfig, keeps it as
    // the record and shows it. 1.
    int LoadControls();
    // Builds a record from the controls (the record's gamma, the probed capabilities)
    // with its memory warnings, and stores it, unless the stored value could neither
    // be used nor kept aside when loaded (it then stays as it is); a failed write is an
    // assertion failure. The record itself is left as it was. 1.
    int SaveControls();
    // The setup defaults into the 19 option words; `caps` is left alone.
    static void SetDefaults(t_config &record);

    // The record as loaded; the sampling radios change its `fsaa_samples` at once.
    const t_config &Record() const { return m_record; }

private:
    void OnFullscreen();
    void OnAntialiasing();
    void OnSampling(uint32_t samples);
    void OnSaveAndQuit();
    void OnQuitWithoutSaving();
    void EnableSampling(int enable);
    void CheckSamplingFor(uint32_t samples);
    // The item of the texture-size list as a size, with the warning when the machine's
    // memory looks too small for it.
    uint32_t ChosenTextureSize();
    // The probe's capability record, else (after a warning) the record's.
    t_dev_caps ProbedCaps();
    // Checks the box when the word is not 0.
    void ShowSwitch(int id, uint32_t value);
    uint32_t SwitchOf(int id);

    platform::IDialog &m_dialog;
    ISetupPlatform &m_platform;
    t_config m_record = {};
    bool m_leaveStored = false;
};
