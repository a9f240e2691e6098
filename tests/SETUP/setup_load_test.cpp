/*
 * Tests what the setup dialog shows and keeps when it opens: the defaults when nothing usable is
 * stored, a stored 660-byte record as stored, out-of-range fields mended, and values of other
 * sizes moved aside to numbered files. It also covers the order of the control texts. Each case
 * stores a value through the fixture, opens a fresh dialog, and compares ShownState's text or the
 * in-memory record byte for byte.
 */
#include "setup_fixture.h"
#include "shown_state.h"

#include "support/captured_log.h"

#include <cmath>
#include <filesystem>
#include <limits>

namespace {

using SetupLoad = SetupTest;

// With no stored record: 1024x768, 16 bit colours, fullscreen, "My PC is Matrix", music
// and sounds on, antialiasing off with its radios disabled, texture size 512.
const char kDefaultsShown[] =
    "resolution 2 bits 16 fullscreen 1 detail 4 music 1 sounds 1 aa 0 aa-enabled 1 sampling - "
    "sampling-enabled 000 no-compression 0 texture 3 swap 0 wheel 0 invert 0 soft 0 shadows 0 colourmap 0";

TEST_F(SetupLoad, NoStoredRecordShowsTheSetupDefaults)
{
    CSetupDlg &setup = Open();
    EXPECT_EQ(ShownState(m_dialog), kDefaultsShown);
    // Zeroed first, so the byte comparison also checks that the capabilities stay zero when
    // nothing is stored.
    t_config defaults = {};
    SetSetupDefaults(defaults);
    EXPECT_EQ(std::memcmp(&setup.Record(), &defaults, sizeof defaults), 0) << "capabilities zeroed";
}

// Such a value is kept aside as it loads, before a save can write over it, each beside
// the ones kept before.
TEST_F(SetupLoad, AValueOfAnyOtherSizeThan660BytesCountsAsAbsentAndIsKeptAside)
{
    // The rows run in one folder, each store replacing the value, so each kept file takes the next
    // free name: the plain one, then -2, then -3.
    const struct {
        size_t size;
        const char *keptAs;
    } cases[] = {{100, "configuration.unusable.bin"},
                 {659, "configuration.unusable-2.bin"},
                 {661, "configuration.unusable-3.bin"}};
    for (const auto &c : cases) {
        StoreBytes(c.size);
        CSetupDlg &setup = Open();
        EXPECT_EQ(ShownState(m_dialog), kDefaultsShown) << c.size;
        EXPECT_EQ(setup.Record().caps.max_tex_size, 0u) << c.size;
        // After opening, the odd-sized value is no longer stored; its bytes live only in the kept
        // file.
        EXPECT_FALSE(IsStored()) << c.size;
        EXPECT_EQ(std::filesystem::file_size(m_folder.PathOf(std::string("config/junctiva/") + c.keptAs)), c.size);
    }
}

// With every name it could be kept aside as taken, the value stays as it is, and the
// save leaves it so: one line says it is not written over.
TEST_F(SetupLoad, AValueThatCannotBeKeptAsideIsNotWrittenOver)
{
    StoreBytes(659);
    m_folder.Write("config/junctiva/configuration.unusable.bin", "taken");
    // Taking the plain name and -2 to -99 leaves no name free.
    for (int copy = 2; copy <= 99; ++copy)
        m_folder.Write("config/junctiva/configuration.unusable-" + std::to_string(copy) + ".bin", "taken");
    CapturedLog log;
    Open();
    EXPECT_EQ(ShownState(m_dialog), kDefaultsShown);
    // The save still reports success, yet the 659 stored bytes stay on disk.
    EXPECT_EQ(m_setup->SaveControls(), 1);
    EXPECT_EQ(std::filesystem::file_size(m_folder.PathOf("config/junctiva/configuration.bin")), 659u);
    // Exactly one line is logged.
    EXPECT_EQ(log.str(), "The stored value \"configuration\" cannot be used and cannot be kept aside: it stays as "
                         "it is, not written over\n");
}

TEST_F(SetupLoad, AStoredRecordIsShownAsStored)
{
    Store(Unusual());
    CSetupDlg &setup = Open();
    EXPECT_EQ(ShownState(m_dialog),
              "resolution 4 bits 32 fullscreen 1 detail 1 music 0 sounds 0 aa 1 aa-enabled 1 sampling 3 "
              "sampling-enabled 111 no-compression 1 texture 1 swap 1 wheel 1 invert 1 soft 1 shadows 1 colourmap 1");
    // The record keeps even fields no control shows, such as reserved and the capabilities.
    const t_config stored = Unusual();
    EXPECT_EQ(std::memcmp(&setup.Record(), &stored, sizeof stored), 0);
}

// Without fullscreen there is no antialiasing to choose, whatever the record holds.
TEST_F(SetupLoad, AWindowedRecordDisablesAntialiasing)
{
    t_config windowed = Unusual();
    windowed.fullscreen = 0;
    Store(windowed);
    Open();
    // Antialiasing stays checked but disabled, and its radios are disabled too.
    EXPECT_EQ(ShownState(m_dialog),
              "resolution 4 bits 32 fullscreen 0 detail 1 music 0 sounds 0 aa 1 aa-enabled 0 sampling 3 "
              "sampling-enabled 000 no-compression 1 texture 1 swap 1 wheel 1 invert 1 soft 1 shadows 1 colourmap 1");
}

TEST_F(SetupLoad, OutOfRangeFieldsOpenTheDialogMended)
{
    const struct {
        const char *why;
        void (*change)(t_config &record);
        // Matched as a substring anywhere in ShownState.
        const char *shown;  // the words of ShownState that change from the stored record
    } cases[] = {
        {"sampling 0 shows as 2x2", [](t_config &r) { r.fsaa_samples = 0; }, "sampling 2"},
        {"sampling 2", [](t_config &r) { r.fsaa_samples = 2; }, "sampling 2"},
        {"sampling 3", [](t_config &r) { r.fsaa_samples = 3; }, "sampling 3"},
        {"sampling 4", [](t_config &r) { r.fsaa_samples = 4; }, "sampling 4"},
        {"sampling 7 is mended to 2", [](t_config &r) { r.fsaa_samples = 7; }, "sampling 2"},
        {"detail 7 is mended to 4", [](t_config &r) { r.detail = 7; }, "detail 4"},
        {"resolution 9 is mended to 1024x768", [](t_config &r) { r.resolution = 9; }, "resolution 2"},
        {"texture size 100 is mended to 512", [](t_config &r) { r.max_tex_size = 100; }, "texture 3"},
        {"3 bytes per pixel are mended to 16 bit", [](t_config &r) { r.bytes_per_pixel = 3; }, "bits 16"},
        {"2 bytes per pixel", [](t_config &r) { r.bytes_per_pixel = 2; }, "bits 16"},
        {"a switch neither 0 nor 1 is mended off", [](t_config &r) { r.no_shadows = 0xFFFFFFFF; }, "shadows 0"},
        {"music 2 is mended on", [](t_config &r) { r.music = 2; }, "music 1"},
    };
    for (const auto &row : cases) {
        // Each row starts again from Unusual(), stores and reopens, so one row never affects the
        // next.
        t_config record = Unusual();
        row.change(record);
        Store(record);
        Open();
        EXPECT_NE(ShownState(m_dialog).find(row.shown), std::string::npos) << row.why << ": " << ShownState(m_dialog);
    }
}

TEST_F(SetupLoad, TheRecordKeptIsMendedByTheGamesRules)
{
    // NaN, negative, infinite and 3.0 gamma become 1.0; 0.0 is kept.
    const struct {
        float stored;
        float kept;
    } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {-0.5f, 1.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
        {3.0f, 1.0f},
        {0.0f, 0.0f},
    };
    for (const auto &row : cases) {
        t_config record = Unusual();
        record.gamma = row.stored;
        // These three are set out of range in every row to show that the kept record is mended
        // too: sampling 9 to 2, detail 5 to 4, resolution 5 to 2.
        record.fsaa_samples = 9;
        record.detail = 5;
        record.resolution = 5;
        Store(record);
        const t_config &kept = Open().Record();
        EXPECT_EQ(kept.gamma, row.kept) << row.stored;
        EXPECT_EQ(kept.fsaa_samples, 2u);
        EXPECT_EQ(kept.detail, 4u);
        EXPECT_EQ(kept.resolution, 2u);
        // A valid 128, reserved and the capabilities pass through the mending unchanged.
        EXPECT_EQ(kept.max_tex_size, 128u) << "kept as read";
        EXPECT_EQ(kept.reserved, 77u) << "kept as read";
        EXPECT_EQ(kept.caps.max_tex_size, 1234u) << "kept as read";
    }
}

// The 27 control texts, set in this order when the dialog starts.
TEST_F(SetupLoad, TheControlTextsAreSetInTheirOrder)
{
    // Logs each SetText before passing it on, so both the order of the calls and the final texts
    // can be checked.
    class CRecordingDialog : public platform::CMemoryDialog {
    public:
        using CMemoryDialog::CMemoryDialog;
        void SetText(int id, const std::string &text) override
        {
            texts.push_back({id, text});
            CMemoryDialog::SetText(id, text);
        }
        std::vector<std::pair<int, std::string>> texts;
    } dialog(SetupDialogTemplate());
    // Built directly on this recording dialog instead of through Open, still with the fixture's
    // fake platform.
    CSetupDlg setup(dialog, m_platform);
    setup.OnInitDialog();
    // Ids 1029 to 1035 have no entry in ids; they appear only here.
    const std::vector<std::pair<int, std::string>> expected = {
        {1029, "Resolution"},
        {1030, "Video mode"},
        {1005, "16 bit colours"},
        {1006, "32 bit colours"},
        {1007, "Fullscreen"},
        {1031, "Advanced graphics options"},
        {1013, "Antialiasing (GeForce3)"},
        {1016, "Don't compress textures"},
        {1025, "No shadows"},
        {1028, "Rotate terrain colourmap (Voodoo3 driver bug)"},
        {1032, "Max texture size"},
        {1020, "Save configuration and quit"},
        {1014, "Quit without saving"},
        {1033, "Geometry detail"},
        {1008, "Poor PC"},
        {1009, "Slow PC"},
        {1010, "Medium PC"},
        {1011, "Fast PC"},
        {1012, "My PC is Matrix"},
        {1034, "Sound setup"},
        {1017, "Play music"},
        {1018, "Environment sounds"},
        {1035, "Other options"},
        {1019, "Swap mouse right <-> middle button"},
        {1022, "Reverse mouse wheel"},
        {1023, "Invert mouse"},
        {1024, "Software cursor"},
    };
    EXPECT_EQ(dialog.texts, expected);
    // What the template gives and nothing replaces.
    EXPECT_EQ(dialog.GetText(1001), "2x2");
    EXPECT_EQ(dialog.GetText(1002), "3x3");
    EXPECT_EQ(dialog.GetText(1003), "4x4");
}

}  // namespace
