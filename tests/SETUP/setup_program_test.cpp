/*
 * Tests the setup program end to end. RunSetup runs on the memory dialog while a scripted user
 * acts, and the tests check its end codes for save, dismiss, quit and graphics older than DirectX
 * 8, plus the real binary started without a display. They also cover CSetupDebugOutput, which
 * sends DebugLog lines to standard error while it lives and restores the earlier sink when it
 * goes.
 */
#include "SETUP/setup_program.h"

#include "COMMON/reporters.h"
#include "SETUP/setup_debug_output.h"
#include "setup_fixture.h"
#include "support/run_program.h"

namespace {

using SetupProgram = SetupTest;
using SetupProgramDeathTest = SetupTest;
using platform::CMemoryDialog;

// The program run to its end on the memory backend, the user doing what the function
// says once the dialog shows.
int RunWithUser(CMemoryDialog &dialog, ISetupPlatform &platform, void (*user)(CMemoryDialog &dialog))
{
    // The dialog calls the user function once it shows; RunSetup then returns the program's end
    // code.
    dialog.SetUser(user);
    return RunSetup(dialog, platform);
}

TEST_F(SetupProgram, SaveEndsWithZeroAfterTheWrite)
{
    EXPECT_EQ(RunWithUser(m_dialog, m_platform, [](CMemoryDialog &d) { d.Click(ids::kSave); }), 0);
    t_config saved;
    ASSERT_TRUE(LoadStored(saved));
    EXPECT_EQ(saved.detail, 4u);
    // The capabilities are the fake probe's 4096, so saving ran the probe.
    EXPECT_EQ(saved.caps.max_tex_size, 4096u) << "the probe's";
    EXPECT_EQ(m_dialog.HasEnded(), 1);
}

TEST_F(SetupProgram, EscapeOrTheCloseBoxEndsWithZeroAndSavesNothing)
{
    EXPECT_EQ(RunWithUser(m_dialog, m_platform, [](CMemoryDialog &d) { d.Dismiss(); }), 0);
    EXPECT_FALSE(IsStored());
    // No probe ran: the probe belongs to the save.
    EXPECT_EQ(m_platform.probes, 0);
}

TEST_F(SetupProgramDeathTest, QuitWithoutSavingEndsAtOnceWith255)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Quit ends the process itself with 255 instead of returning, so it is observed from a child;
    // the parent then finds nothing stored.
    EXPECT_EXIT(RunWithUser(m_dialog, m_platform, [](CMemoryDialog &d) { d.Click(ids::kQuit); }),
                ::testing::ExitedWithCode(255), "");
    EXPECT_FALSE(IsStored());
}

TEST_F(SetupProgramDeathTest, GraphicsOlderThanDirectX8EndWith255BeforeTheDialog)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The bound is 0x800: one below ends with 255 before any dialog, and 0x800 itself runs and
    // saves.
    m_platform.directXVersion = 0x7FF;
    EXPECT_EXIT(RunWithUser(m_dialog, m_platform, [](CMemoryDialog &d) { d.Click(ids::kSave); }),
                ::testing::ExitedWithCode(255), "");
    EXPECT_FALSE(IsStored());
    m_platform.directXVersion = 0x800;
    EXPECT_EQ(RunWithUser(m_dialog, m_platform, [](CMemoryDialog &d) { d.Click(ids::kSave); }), 0);
    EXPECT_TRUE(IsStored());
}

// The game stops its start-up on 255, so a desktop without a display stops it too.
TEST(SetupProgramWithoutDisplay, SaysSoAndEndsWith255)
{
    // Both display variables are removed and standard error is merged, so the one message line is
    // captured with the status.
    const t_program_run run = RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY '" JQXSETUP "' 2>&1");
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.output, "jqxsetup: cannot open display\n");
}

// The engine's lines reach standard error through a 512-byte buffer: cut, with their
// newline, never overrun.
TEST(SetupDebugOutput, LinesAreCutTo510CharactersAndTheirNewline)
{
    const struct {
        size_t length;
        size_t written;
    } cases[] = {{0, 0}, {20, 20}, {509, 509}, {510, 510}, {511, 510}, {1500, 510}};
    for (const auto &row : cases) {
        const std::string text(row.length, 'x');
        std::string written;
        {
            // Scoped to the block, so the previous sink comes back before the next row.
            CSetupDebugOutput output;
            ::testing::internal::CaptureStderr();
            DebugLog("%s", text.c_str());
            written = ::testing::internal::GetCapturedStderr();
        }
        EXPECT_EQ(written, std::string(row.written, 'x') + "\n") << row.length;
    }
}

TEST(SetupDebugOutput, TheOutputBeforeComesBack)
{
    // Static so that the capture-less lambda can use it.
    static std::string seen;
    platform::DebugSink previous = platform::SetDebugSink([](const char *text) { seen += text; });
    {
        CSetupDebugOutput output;
        ::testing::internal::CaptureStderr();
        DebugLog("inside");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "inside\n");
    }
    // With the output gone, lines reach the earlier sink again; "inside" never did.
    DebugLog("after");
    // Puts back whatever sink the process had before the test.
    platform::SetDebugSink(previous);
    EXPECT_EQ(seen, "after\n");
}

}  // namespace
