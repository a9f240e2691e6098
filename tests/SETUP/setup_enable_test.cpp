/*
 * Tests how the fullscreen and Antialiasing boxes enable the Antialiasing box and the sampling
 * radios, and how a sampling radio writes the record's sampling at once without saving it. Each
 * test opens a fresh dialog through the SetupTest fixture and reads the controls back as text
 * through ShownState.
 */
#include "setup_fixture.h"
#include "shown_state.h"

namespace {

using SetupEnable = SetupTest;
using namespace ids;

// Cuts ShownState's text from "aa " up to " no-compression", so only the antialiasing and sampling
// words are compared, such as "aa 0 aa-enabled 1 sampling - sampling-enabled 000".
std::string Sampling(platform::IDialog &dialog)
{
    std::string shown = ShownState(dialog);
    const size_t at = shown.find("aa ");
    return shown.substr(at, shown.find(" no-compression") - at);
}

// Antialiasing needs fullscreen: the fullscreen box enables or disables the
// Antialiasing box and the sampling radios, even with Antialiasing unchecked.
TEST_F(SetupEnable, FullscreenEnablesAntialiasingAndTheSamplingRadios)
{
    Open();
    // The defaults are fullscreen, so Antialiasing starts enabled; being unchecked, it leaves the
    // radios disabled.
    ASSERT_EQ(Sampling(m_dialog), "aa 0 aa-enabled 1 sampling - sampling-enabled 000");
    ASSERT_EQ(m_dialog.Click(kFullscreen), 1);
    EXPECT_EQ(Sampling(m_dialog), "aa 0 aa-enabled 0 sampling - sampling-enabled 000");
    // Click answers 0 for a disabled control, and the box stays unchecked.
    EXPECT_EQ(m_dialog.Click(kAntialiasing), 0) << "a disabled box takes no click";
    ASSERT_EQ(m_dialog.Click(kFullscreen), 1);
    // Turning fullscreen back on enables the radios as well, unlike at the start, where the
    // unchecked box left them at 000.
    EXPECT_EQ(Sampling(m_dialog), "aa 0 aa-enabled 1 sampling - sampling-enabled 111");
}

TEST_F(SetupEnable, AntialiasingChecksTheRecordsSamplingOrDisablesTheRadios)
{
    const struct {
        uint32_t stored;
        const char *checked;
    } cases[] = {{0, "sampling 2"}, {2, "sampling 2"}, {3, "sampling 3"}, {4, "sampling 4"}};
    for (const auto &row : cases) {
        t_config record = Unusual();
        record.antialias = 0;
        record.fsaa_samples = row.stored;
        Store(record);
        Open();
        ASSERT_EQ(Sampling(m_dialog), "aa 0 aa-enabled 1 sampling - sampling-enabled 000") << row.stored;
        ASSERT_EQ(m_dialog.Click(kAntialiasing), 1);
        EXPECT_EQ(Sampling(m_dialog), "aa 1 aa-enabled 1 " + std::string(row.checked) + " sampling-enabled 111")
            << row.stored;
        // Unchecking keeps the checked radio and disables all three.
        ASSERT_EQ(m_dialog.Click(kAntialiasing), 1);
        EXPECT_EQ(Sampling(m_dialog), "aa 0 aa-enabled 1 " + std::string(row.checked) + " sampling-enabled 000")
            << row.stored;
    }
}

// A sampling radio changes the record at once, so that Antialiasing off and on again
// comes back to it.
TEST_F(SetupEnable, ASamplingRadioSetsTheRecordsSamplingAtOnce)
{
    Store(Unusual());
    CSetupDlg &setup = Open();
    const struct {
        int radio;
        uint32_t samples;
    } cases[] = {{k4x4, 4}, {k2x2, 2}, {k3x3, 3}};
    for (const auto &row : cases) {
        ASSERT_EQ(m_dialog.Click(row.radio), 1);
        EXPECT_EQ(setup.Record().fsaa_samples, row.samples);
        m_dialog.Click(kAntialiasing);
        // With the radio cleared while Antialiasing is off, only the record can check it again
        // when the box comes back on.
        m_dialog.SetCheck(row.radio, 0);
        m_dialog.Click(kAntialiasing);
        EXPECT_EQ(m_dialog.GetCheck(row.radio), 1) << row.samples;
    }
    t_config stored;
    ASSERT_TRUE(LoadStored(stored));
    // Unusual() stored 3, and the last click chose 3x3, but only the record in memory changed.
    EXPECT_EQ(stored.fsaa_samples, 3u) << "the clicks save nothing";
}

}  // namespace
