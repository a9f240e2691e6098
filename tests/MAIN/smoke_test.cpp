// The game on the sample data: start-up, a few seconds of play and shutdown, in
// process and as the real program.
#include "MAIN/app_sound.h"
#include "MAIN/app_textures.h"
#include "MAIN/entry_points.h"
#include "MAIN/startup.h"

#include "COMMON/file_utils.h"
#include "app_doubles.h"
#include "scoped_directory.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

// The spawned program gets this environment, so it inherits the XDG_CONFIG_HOME that the test sets
// with ScopedEnv.
extern char **environ;

namespace {

// Every game event code the recording module receives during the in-process run; the test clears
// it before RunGame.
std::vector<int> s_codes;
bool s_sceneDeviceSet = false;

// Counts the occurrences of one code by a linear scan of every code seen so far.
int Seen(int code)
{
    return static_cast<int>(std::count(s_codes.begin(), s_codes.end(), code));
}

// The first module of the game: it closes the window once 30 frames and a sound update
// have gone by.
void StartClosingGame()
{
    // This is checked at game start, when the first module is installed, so the global device must
    // already be the application's own device.
    s_sceneDeviceSet = g_RendDevice && g_RendDevice == g_App->GetDevice();  // scenes need it from here on
    auto *module = new CRecordingModule(s_codes);
    // The close comes through a device event of 0 only after at least 30 frame ends and one sound
    // event, which are the counts the test then expects.
    module->onEvent = [](const t_game_event &event) {
        if (event.code == GAMEEVENT_FRAME_END && Seen(GAMEEVENT_FRAME_END) >= 30 && Seen(GAMEEVENT_SOUND) > 0)
            g_App->Loop().OnDeviceEvent(0, nullptr);
    };
    g_App->Modules().SetGameModule(module);
}

off_t FileSize(const std::string &path)
{
    struct stat info;
    // Returns -1 when stat fails, so a missing file is never mistaken for an empty one.
    return stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

TEST(SmokeTest, TheGameRunsOnTheSampleDataInProcess)
{
    ASSERT_GT(FileSize(std::string(JUNCTIVA_BUILD_DIR) + "/users.ini"), 0) << "the sample data is made by the data target";
    TempFolder folder;
    ScopedEnv config("XDG_CONFIG_HOME", folder.PathOf("config").c_str());
    ScopedDirectory back(folder.Path());
    s_codes.clear();
    // Only the third entry point (the game start) is set; the empty list afterwards clears it for
    // the other tests.
    SetAppEntryPoints({nullptr, nullptr, StartClosingGame, nullptr, nullptr, nullptr, nullptr});
    EXPECT_EQ(RunGame(JUNCTIVA_BUILD_DIR, "", SystemStartupPlatform()), 0);
    EXPECT_TRUE(s_sceneDeviceSet);
    // After RunGame returns, the global device has been reset to null.
    EXPECT_EQ(g_RendDevice, nullptr);
    SetAppEntryPoints({});
    EXPECT_EQ(Seen(GAMEEVENT_ACTIVATE), 1);
    EXPECT_GE(Seen(GAMEEVENT_UPDATE), 30);
    EXPECT_GE(Seen(GAMEEVENT_OVERLAY), 30);
    EXPECT_GE(Seen(GAMEEVENT_FRAME_END), 30);
    EXPECT_GE(Seen(GAMEEVENT_SOUND), 1);
    EXPECT_EQ(Seen(GAMEEVENT_DONE), 1);
    // The settings record the game writes at exit is 660 bytes.
    EXPECT_EQ(FileSize(folder.PathOf("config/junctiva/configuration.bin")), 660);
}

// Every file the application's tables name is in the sample data, for both modes.
TEST(SmokeTest, TheSampleDataHoldsEveryTableTextureAndSound)
{
    ScopedDirectory data(JUNCTIVA_BUILD_DIR);
    // Only the 285 texture table entries used in mode 0 or mode 1 must have a file.
    for (int i = 0; i < 285; ++i) {
        if (CAppTextures::LoadedInMode(i, 0) || CAppTextures::LoadedInMode(i, 1)) {
            EXPECT_TRUE(FileExists(CAppTextures::TextureFile(i).c_str())) << CAppTextures::TextureFile(i);
        }
    }
    for (int i = 0; i < 32; ++i)
        EXPECT_TRUE(FileExists(CAppTextures::CausticFile(i).c_str())) << CAppTextures::CausticFile(i);
    for (int i = 0; i < CAppSound::kTableSounds; ++i)
        EXPECT_TRUE(FileExists(CAppSound::TableFile(i))) << CAppSound::TableFile(i);
    for (const char *picture : {"DATA\\TEXTURES\\LANG\\GB_DEMO\\game.tga", "DATA\\TEXTURES\\LANG\\GB_DEMO\\editor.tga",
                                "DATA\\TEXTURES\\LANG\\GB_DEMO\\last.tga", "DATA\\TEXTURES\\Brennick.tga",
                                "DATA\\TEXTURES\\intro1.tga", "DATA\\TEXTURES\\intro2.tga"})
        EXPECT_TRUE(FileExists(picture)) << picture;
}

// Whether the process has its own handler on SIGTERM yet (/proc's caught-signal mask).
bool CatchesTerm(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            // substr(7) skips "SigCgt:" and the hex mask follows. Signal n is bit n - 1, so
            // SIGTERM (15) is bit 14.
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (SIGTERM - 1)) & 1;
        }
    }
    return false;
}

TEST(SmokeTest, TheProgramStartedElsewhereEndsCleanlyOnSigterm)
{
    TempFolder folder;
    ScopedEnv config("XDG_CONFIG_HOME", folder.PathOf("config").c_str());
    ScopedDirectory elsewhere(folder.Path());
    std::string program = KEXARION;
    char *argv[] = {program.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ), 0);
    // Polls every millisecond until the program has installed its SIGTERM handler. Without this
    // wait, the default action could end it before it exits with 0 and saves.
    while (!CatchesTerm(child))
        usleep(1000);
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // After the SIGTERM the program still writes the 660-byte settings and the 256-byte demo-level
    // record.
    EXPECT_EQ(FileSize(folder.PathOf("config/junctiva/configuration.bin")), 660);
    EXPECT_EQ(FileSize(folder.PathOf("config/junctiva/player_demolevels.bin")), 256);
}

}  // namespace
