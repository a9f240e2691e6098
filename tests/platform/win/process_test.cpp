/*
 * Tests the process and desktop helpers: ExecutableDirectory, SpawnAndWait with small shell
 * scripts as children, the quit flag set by SIGTERM and SIGINT, and the desktop display mode.
 */
#include "platform/win/process.h"
#include "platform/win/quit_signal.h"
#include "platform/win/window_sdl.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <string>

namespace {

// Writes a /bin/sh script and makes it owner-executable (0700) so that SpawnAndWait can start it
// directly; returns its path.
std::string Script(TempFolder &folder, const std::string &name, const std::string &body)
{
    const std::string path = folder.Write(name, "#!/bin/sh\n" + body + "\n");
    chmod(path.c_str(), 0700);
    return path;
}

TEST(Process, ExecutableDirectoryHoldsThisTest)
{
    const std::string folder = platform::ExecutableDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder[0], '/');
    struct stat info;
    // The folder must hold this test binary, platform_win_tests, so it is the executable's own
    // folder.
    EXPECT_EQ(stat((folder + "/platform_win_tests").c_str(), &info), 0) << folder;
}

// The configuration program's answers: 0 goes on, -1 (255 here), a signal or a program
// that does not start stop the game's start-up.
TEST(Process, SpawnAndWaitReadsTheChildsStatus)
{
    TempFolder folder;
    const struct {
        const char *body;
        int status;
    } cases[] = {
        {"exit 0", 0},
        {"exit 3", 3},
        {"exit 255", -1},
        {"kill -KILL $$", -1},
        {"[ $# -eq 0 ] || exit 8", 0},  // no argument beyond its name
    };
    int i = 0;
    for (const auto &c : cases) {
        // The counter gives each case's script its own file name, child0, child1 and so on.
        const std::string path = Script(folder, "child" + std::to_string(i++), c.body);
        // "jqxsetup" is the only argument given, so the last case's script sees $# as 0 and exits
        // 0.
        EXPECT_EQ(platform::SpawnAndWait(path, "jqxsetup"), c.status) << c.body;
    }
    EXPECT_EQ(platform::SpawnAndWait(folder.PathOf("missing"), "jqxsetup"), -1);
}

TEST(QuitSignals, TermAndIntBecomeOneQuitRequestEach)
{
    platform::InstallQuitSignals();
    // Each raised signal leaves one pending request; TakeQuitRequest returns it and clears it, so
    // an immediate second call is false.
    EXPECT_FALSE(platform::TakeQuitRequest());
    std::raise(SIGTERM);
    EXPECT_TRUE(platform::TakeQuitRequest());
    EXPECT_FALSE(platform::TakeQuitRequest());
    std::raise(SIGINT);
    EXPECT_TRUE(platform::TakeQuitRequest());
}

TEST(Desktop, DisplayModeIsMeasuredInBytesPerPixel)
{
    int width = 0, height = 0, bytes = 0;
    // The call returns 1 on success; depth is given in bytes per pixel, so 16 to 32 bits show as 2
    // to 4.
    ASSERT_EQ(platform::DesktopDisplayMode(&width, &height, &bytes), 1);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    EXPECT_GE(bytes, 2);
    EXPECT_LE(bytes, 4);
}

}  // namespace
