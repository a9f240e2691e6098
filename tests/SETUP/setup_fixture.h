#pragma once

#include "COMMON/config_record.h"
#include "OS/app_services.h"
#include "OS/registry.h"
#include "SETUP/setup_dlg.h"
#include "SETUP/setup_platform.h"
#include "SETUP/setup_template.h"
#include "platform/dialog/memory_dialog.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The controls by the ids of the dialog's template.
namespace ids {
enum : int {
    k2x2 = 1001,
    k3x3 = 1002,
    k4x4 = 1003,
    kResolution = 1004,
    k16Bit = 1005,
    k32Bit = 1006,
    kFullscreen = 1007,
    kPoorPC = 1008,  // to 1012, "My PC is Matrix"
    kMatrix = 1012,
    kAntialiasing = 1013,
    kQuit = 1014,
    kTextureSize = 1015,
    kNoCompression = 1016,
    kMusic = 1017,
    kSounds = 1018,
    kSwapButtons = 1019,
    kSave = 1020,
    kReverseWheel = 1022,
    kInvertMouse = 1023,
    kSoftCursor = 1024,
    kNoShadows = 1025,
    kColourMap = 1028,
};
}  // namespace ids

// A record unlike the setup defaults in every option word.
inline t_config Unusual()
{
    t_config record = {};
    record.resolution = 4;
    record.bytes_per_pixel = 4;
    record.fullscreen = 1;
    record.detail = 1;
    record.music = 0;
    record.sounds = 0;
    record.sound_device = 1;
    record.antialias = 1;
    record.fsaa_samples = 3;
    record.no_tex_compress = 1;
    record.max_tex_size = 128;
    record.reserved = 77;
    record.gamma = 1.7f;
    record.swap_mouse_buttons = 1;
    record.reverse_wheel = 1;
    record.invert_mouse = 1;
    record.soft_cursor = 1;
    record.fix_tex_gen = 1;
    record.no_shadows = 1;
    record.caps.max_tex_size = 1234;
    record.caps.dxt[2] = 1;
    return record;
}

// The machine as the configuration program's tests make it: DirectX 8.1 and a probe
// that answers a marked capability record, or fails with a reason.
class CFakeSetupPlatform : public ISetupPlatform {
public:
    CFakeSetupPlatform()
    {
        caps.max_tex_size = 4096;
        caps.dxt[0] = 1;
        caps.argb8888 = 1;
    }
    int DirectXVersion() override { return directXVersion; }
    int ProbeDeviceCaps(t_dev_caps *probed, std::string *reason) override
    {
        ++probes;
        if (failWith) {
            *reason = failWith;
            return 0;
        }
        *probed = caps;
        return 1;
    }

    int directXVersion = 0x801;
    const char *failWith = nullptr;
    t_dev_caps caps = {};
    int probes = 0;
};

// Every test keeps its stored values in a fresh folder, and sets the machine's memory.
class SetupTest : public ::testing::Test {
protected:
    SetupTest() : m_config("XDG_CONFIG_HOME", m_folder.PathOf("config").c_str()), m_memoryMB(g_PhysicalMemoryMB)
    {
        g_PhysicalMemoryMB = 4096;
    }
    ~SetupTest() override { g_PhysicalMemoryMB = m_memoryMB; }

    static void Store(const t_config &record) { ASSERT_EQ(SaveRegistryInfo("configuration", &record, 660), 1); }

    static void StoreBytes(size_t size)
    {
        std::vector<unsigned char> bytes(size, 0x03);
        ASSERT_EQ(SaveRegistryInfo("configuration", bytes.data(), static_cast<int>(size)), 1);
    }

    // The stored value when it holds exactly a record.
    static bool LoadStored(t_config &record)
    {
        std::vector<unsigned char> bytes(1000);
        int size = static_cast<int>(bytes.size());
        if (!LoadRegistryInfo("configuration", bytes.data(), &size) || size != 660)
            return false;
        std::memcpy(&record, bytes.data(), 660);
        return true;
    }

    static bool IsStored()
    {
        std::vector<unsigned char> bytes(1000);
        int size = static_cast<int>(bytes.size());
        return LoadRegistryInfo("configuration", bytes.data(), &size) == 1;
    }

    // A fresh dialog as it starts, on the memory backend.
    CSetupDlg &Open()
    {
        m_setup.reset();
        m_dialog = platform::CMemoryDialog(SetupDialogTemplate());
        m_setup = std::make_unique<CSetupDlg>(m_dialog, m_platform);
        m_setup->OnInitDialog();
        return *m_setup;
    }

    // Saves as the save button does, and answers the stored record.
    t_config Save()
    {
        EXPECT_EQ(m_setup->SaveControls(), 1);
        t_config saved;
        std::memset(&saved, 0xEE, sizeof saved);
        EXPECT_TRUE(LoadStored(saved));
        return saved;
    }

    TempFolder m_folder;
    ScopedEnv m_config;
    int m_memoryMB;
    CFakeSetupPlatform m_platform;
    platform::CMemoryDialog m_dialog{SetupDialogTemplate()};
    std::unique_ptr<CSetupDlg> m_setup;
};
