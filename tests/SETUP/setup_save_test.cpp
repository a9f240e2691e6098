/*
 * Tests what a save stores: a 660-byte record matching the controls plus the probed capabilities,
 * each control reaching its field, and bad gamma or unshown values mended. It also covers the
 * memory warnings for texture size, the wait cursor around the probe, a failed probe keeping the
 * loaded capabilities, and a failed write ending the program with the old value kept. The
 * fixture's Save calls SaveControls and reads back what was stored; ErrorBoxes lists the message
 * boxes shown.
 */
#include "setup_fixture.h"

#include "platform/win/atomic_file.h"

#include <limits>

namespace {

using SetupSave = SetupTest;
using namespace ids;

const char k64MBWarning[] = "WARNING: Your system should have at least 64 MB RAM for texture size 256 !";
const char k128MBWarning[] = "WARNING: Your system should have at least 128 MB RAM for texture size 512 !";

// The record the controls of an Unusual() record give back, with the probe's
// capabilities: what the user saw is what is stored, but `reserved`, which is 0, and
// `sound_device`, which follows "Environment sounds".
t_config UnusualAsSaved(const t_dev_caps &caps)
{
    // Unusual() has sounds 0, so sound_device is saved as 0 as well.
    t_config saved = Unusual();
    saved.reserved = 0;
    saved.sound_device = 0;
    saved.caps = caps;
    return saved;
}

TEST_F(SetupSave, TheStoredValueIs660BytesAndReadsBackAsTheControlsShowed)
{
    Store(Unusual());
    CSetupDlg &setup = Open();
    const t_config saved = Save();
    const t_config expected = UnusualAsSaved(m_platform.caps);
    EXPECT_EQ(std::memcmp(&saved, &expected, sizeof expected), 0);
    EXPECT_EQ(saved.gamma, 1.7f) << "carried over";
    // One probe for each save.
    EXPECT_EQ(m_platform.probes, 1);
    EXPECT_TRUE(m_dialog.ErrorBoxes().empty());
    // The record as loaded stays as it was.
    const t_config stored = Unusual();
    // Saving does not write back into the record that was loaded.
    EXPECT_EQ(std::memcmp(&setup.Record(), &stored, sizeof stored), 0);
}

TEST_F(SetupSave, EachControlReachesItsField)
{
    // Each row changes one control from the state an Unusual() record shows, then applies the one
    // field change that control should make to the expected record.
    const struct {
        const char *what;
        void (*change)(platform::IDialog &dialog);
        void (*expect)(t_config &record);
    } cases[] = {
        {"resolution", [](platform::IDialog &d) { d.SetSelection(kResolution, 0); },
         [](t_config &r) { r.resolution = 0; }},
        {"no resolution is 1024x768", [](platform::IDialog &d) { d.SetSelection(kResolution, -1); },
         [](t_config &r) { r.resolution = 2; }},
        {"16 bit", [](platform::IDialog &d) { d.SetCheck(k16Bit, 1); }, [](t_config &r) { r.bytes_per_pixel = 2; }},
        {"no colour radio is 32 bit", [](platform::IDialog &d) { d.SetCheck(k32Bit, 0); },
         [](t_config &r) { r.bytes_per_pixel = 4; }},
        {"fullscreen", [](platform::IDialog &d) { d.SetCheck(kFullscreen, 0); }, [](t_config &r) { r.fullscreen = 0; }},
        {"detail", [](platform::IDialog &d) { d.SetCheck(kMatrix, 1); }, [](t_config &r) { r.detail = 4; }},
        {"no detail radio keeps the record's", [](platform::IDialog &d) { d.SetCheck(kPoorPC + 1, 0); },
         [](t_config &r) { r.detail = 1; }},
        {"sampling", [](platform::IDialog &d) { d.SetCheck(k4x4, 1); }, [](t_config &r) { r.fsaa_samples = 4; }},
        {"no sampling radio keeps the record's", [](platform::IDialog &d) { d.SetCheck(k3x3, 0); },
         [](t_config &r) { r.fsaa_samples = 3; }},
        {"antialiasing", [](platform::IDialog &d) { d.SetCheck(kAntialiasing, 0); },
         [](t_config &r) { r.antialias = 0; }},
        {"music", [](platform::IDialog &d) { d.SetCheck(kMusic, 1); }, [](t_config &r) { r.music = 1; }},
        {"sounds twice", [](platform::IDialog &d) { d.SetCheck(kSounds, 1); },
         [](t_config &r) { r.sounds = r.sound_device = 1; }},
        {"compression", [](platform::IDialog &d) { d.SetCheck(kNoCompression, 0); },
         [](t_config &r) { r.no_tex_compress = 0; }},
        {"texture size", [](platform::IDialog &d) { d.SetSelection(kTextureSize, 0); },
         [](t_config &r) { r.max_tex_size = 64; }},
        {"mouse buttons", [](platform::IDialog &d) { d.SetCheck(kSwapButtons, 0); },
         [](t_config &r) { r.swap_mouse_buttons = 0; }},
        {"wheel", [](platform::IDialog &d) { d.SetCheck(kReverseWheel, 0); }, [](t_config &r) { r.reverse_wheel = 0; }},
        {"invert", [](platform::IDialog &d) { d.SetCheck(kInvertMouse, 0); }, [](t_config &r) { r.invert_mouse = 0; }},
        {"cursor", [](platform::IDialog &d) { d.SetCheck(kSoftCursor, 0); }, [](t_config &r) { r.soft_cursor = 0; }},
        {"shadows", [](platform::IDialog &d) { d.SetCheck(kNoShadows, 0); }, [](t_config &r) { r.no_shadows = 0; }},
        {"colour map", [](platform::IDialog &d) { d.SetCheck(kColourMap, 0); }, [](t_config &r) { r.fix_tex_gen = 0; }},
    };
    // Each row stores and opens afresh, so the change is the only difference from UnusualAsSaved.
    for (const auto &row : cases) {
        Store(Unusual());
        Open();
        row.change(m_dialog);
        const t_config saved = Save();
        t_config expected = UnusualAsSaved(m_platform.caps);
        row.expect(expected);
        EXPECT_EQ(std::memcmp(&saved, &expected, sizeof expected), 0) << row.what;
    }
}

// A stored sampling of 0 was shown as 2x2; with no radio checked it is saved as 2.
TEST_F(SetupSave, NoSamplingRadioAndARecordOfZeroSaveTwo)
{
    t_config record = Unusual();
    record.antialias = 0;
    record.fsaa_samples = 0;
    Store(record);
    Open();
    EXPECT_EQ(Save().fsaa_samples, 2u);
}

TEST_F(SetupSave, BadGammaIsSavedAsOneAndAGoodOneKept)
{
    const struct {
        float stored;
        float saved;
    } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {-1.0f, 1.0f},
        {3.0f, 1.0f},
        {2.5f, 2.5f},
        {0.25f, 0.25f},
    };
    for (const auto &row : cases) {
        t_config record = Unusual();
        record.gamma = row.stored;
        Store(record);
        Open();
        EXPECT_EQ(Save().gamma, row.saved) << row.stored;
    }
}

// Values no control could show are mended when the record loads, so the controls show
// and save the defaults: 16 bit, textures up to 512.
TEST_F(SetupSave, UnshownValuesAreSavedAsTheirDefaults)
{
    t_config record = Unusual();
    record.max_tex_size = 100;
    record.bytes_per_pixel = 3;
    Store(record);
    Open();
    const t_config saved = Save();
    // Texture size 100 saves as 512, and 3 bytes per pixel as 2.
    EXPECT_EQ(saved.max_tex_size, 512u);
    EXPECT_EQ(saved.bytes_per_pixel, 2u);
}

// Whatever a stored option word holds (each one at a time: all ones, the sign bit
// alone, a large positive value), the dialog opens and saves a record both programs
// can use as it is.
TEST_F(SetupSave, AnyStoredOptionWordSavesAUsableRecord)
{
    // The option words are the first 19 four-byte words of the record; each is overwritten in turn
    // with three patterns, giving 57 opens and saves.
    for (int index = 0; index < 19; ++index) {
        for (uint32_t stored : {0xFFFFFFFFu, 0x80000000u, 0x7F000000u}) {
            t_config record = Unusual();
            std::memcpy(reinterpret_cast<unsigned char *>(&record) + 4 * index, &stored, 4);
            Store(record);
            Open();
            const t_config saved = Save();
            t_config mended = saved;
            // If ValidateConfig changes nothing, the saved record already keeps the game's rules.
            ValidateConfig(mended);
            EXPECT_EQ(std::memcmp(&mended, &saved, sizeof saved), 0) << "word " << index << " stored " << stored;
        }
    }
}

TEST_F(SetupSave, TooLittleMemoryForTheTextureSizeWarnsAndTheSaveGoesOn)
{
    const struct {
        // With no item selected the save uses 256.
        int item;  // -1: none selected
        int memoryMB;
        uint32_t saved;
        const char *warning;  // null for none
    } cases[] = {
        {-1, 50, 256, k64MBWarning},
        {-1, 60, 256, nullptr},
        {2, 59, 256, k64MBWarning},
        {2, 60, 256, nullptr},
        {3, 90, 512, k128MBWarning},
        {3, 99, 512, k128MBWarning},
        {3, 100, 512, nullptr},
        {1, 10, 128, nullptr},
        {0, 10, 64, nullptr},
    };
    for (const auto &row : cases) {
        Open();
        // Memory is set after Open, so only the save reads it; the fixture restores it afterwards.
        g_PhysicalMemoryMB = row.memoryMB;
        m_dialog.SetSelection(kTextureSize, row.item);
        // Only the boxes this save adds are compared.
        const size_t boxesBefore = m_dialog.ErrorBoxes().size();
        EXPECT_EQ(Save().max_tex_size, row.saved) << row.item << " at " << row.memoryMB << " MB";
        std::vector<std::string> shown(m_dialog.ErrorBoxes().begin() + boxesBefore, m_dialog.ErrorBoxes().end());
        EXPECT_EQ(shown, row.warning ? std::vector<std::string>{row.warning} : std::vector<std::string>{})
            << row.item << " at " << row.memoryMB << " MB";
    }
}

TEST_F(SetupSave, TheProbeRunsUnderTheWaitCursor)
{
    // Records whether the wait cursor was showing at the moment the probe ran.
    class CCursorWatch : public CFakeSetupPlatform {
    public:
        explicit CCursorWatch(platform::CMemoryDialog &dialog) : m_dialog(dialog) {}
        int ProbeDeviceCaps(t_dev_caps *probed, std::string *reason) override
        {
            cursorDuringProbe = m_dialog.IsWaitCursorShown();
            return CFakeSetupPlatform::ProbeDeviceCaps(probed, reason);
        }
        int cursorDuringProbe = -1;

    private:
        platform::CMemoryDialog &m_dialog;
    } platform(m_dialog);
    // Opened by hand so that the dialog works with the watching platform instead of m_platform.
    CSetupDlg setup(m_dialog, platform);
    setup.OnInitDialog();
    EXPECT_EQ(setup.SaveControls(), 1);
    EXPECT_EQ(platform.cursorDuringProbe, 1);
    // The cursor is gone again once the save ends.
    EXPECT_EQ(m_dialog.IsWaitCursorShown(), 0);
}

// Without a usable device the save warns and keeps the capabilities it had: the
// stored ones, or none.
TEST_F(SetupSave, AFailedProbeWarnsAndKeepsTheLoadedCapabilities)
{
    m_platform.failWith = "no OpenGL 2.1";
    // The stored row runs first; its save writes the file, so removing it in the second row must
    // succeed.
    for (bool stored : {true, false}) {
        if (stored)
            Store(Unusual());
        else
            ASSERT_EQ(std::remove(m_folder.PathOf("config/junctiva/configuration.bin").c_str()), 0);
        Open();
        const t_config saved = Save();
        // With nothing stored, the capabilities stay all zero.
        const t_dev_caps expected = stored ? Unusual().caps : t_dev_caps{};
        EXPECT_EQ(std::memcmp(&saved.caps, &expected, sizeof expected), 0) << stored;
        // The box adds the probe's reason after a fixed prefix.
        EXPECT_EQ(m_dialog.ErrorBoxes().back(), "Cannot probe the graphics device: no OpenGL 2.1");
    }
}

// The assertion's box says first, in words, which file could not be written and why.
TEST_F(SetupSave, AFailedWriteIsAnAssertionFailureAndKeepsTheOldValue)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Store(Unusual());
    EXPECT_EXIT(
        {
            Open();
            m_dialog.SetCheck(kMusic, 1);
            platform::FailAtomicCommitForTesting(1);
            m_setup->SaveControls();
        },
        ::testing::ExitedWithCode(255),
        "Cannot write the settings file \"[^\"]*/config/junctiva/configuration.bin\": Input/output error\n"
        "ASSERTION failed");
    t_config stored;
    // The parent still reads the Unusual() record, since the failed commit replaced nothing.
    ASSERT_TRUE(LoadStored(stored));
    const t_config unusual = Unusual();
    EXPECT_EQ(std::memcmp(&stored, &unusual, sizeof unusual), 0);
}

}  // namespace
