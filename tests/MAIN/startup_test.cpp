#include "MAIN/app_textures.h"
#include "MAIN/entry_points.h"
#include "MAIN/startup.h"

#include "DEVICE/d3d8_render.h"
#include "COMMON/config_record.h"
#include "OS/app_services.h"
#include "OS/registry.h"
#include "OS/timer_system.h"
#include "app_doubles.h"
#include "recording_sound.h"
#include "scoped_directory.h"
#include "support/child_run.h"
#include "support/image_fixtures.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> *s_calls = nullptr;
// Frames presented since the exit picture was loaded; -1 before.
int s_exitFrames = -1;

void Record(const std::string &call)
{
    if (s_calls)
        s_calls->push_back(call);
}

class CRecordedDevice : public CRendDeviceDX8 {
public:
    ~CRecordedDevice() override { Record("~device"); }
    int Init(int width, int height, int depth, unsigned flags, platform::HWND parent) override
    {
        Record("device init " + std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(depth) +
               " " + std::to_string(flags));
        return CRendDeviceDX8::Init(width, height, depth, flags, parent);
    }
    void SetAntialiasing(int enabled, int samples) override
    {
        Record("antialiasing " + std::to_string(enabled) + " " + std::to_string(samples));
        CRendDeviceDX8::SetAntialiasing(enabled, samples);
    }
    t_bitmap *GetBitmap(const char *name, uint32_t flags) override
    {
        const std::string file(name);
        if (file.find("LANG") != std::string::npos || file.find("intro") != std::string::npos ||
            file.find("Brennick") != std::string::npos)
            Record("picture " + file.substr(file.rfind('\\') + 1));
        if (file.find("last.tga") != std::string::npos)
            s_exitFrames = 0;
        return CRendDeviceDX8::GetBitmap(name, flags);
    }
    // The exit picture's third frame is answered by a press of the mouse button.
    int Present() override
    {
        if (s_exitFrames >= 0 && ++s_exitFrames == 3) {
            t_input_event press = {};
            press.type = INPUT_BUTTONDOWN;
            static_cast<CTestInput *>(g_App->GetInput())->events.push_back(press);
        }
        return CRendDeviceDX8::Present();
    }
};

class CRecordedTimers : public CTimerSystem1 {
public:
    ~CRecordedTimers() override { Record("~timers"); }
};

class CRecordedInput : public CTestInput {
public:
    ~CRecordedInput() override { Record("~input"); }
    void Flush() override
    {
        Record("input flush");
        CTestInput::Flush();
    }
};

class CRecordedSound : public CRecordingSoundSystem {
public:
    ~CRecordedSound() override { Record("~sound"); }
    int Init() override { return 1; }
};

class CRecordedMusic : public CRecordingMusicPlayer {
public:
    ~CRecordedMusic() override { Record("~music"); }
};

// The machine as the test sets it, writing down what start-up asks and makes.
class CRecordingPlatform : public IStartupPlatform {
public:
    int DirectXVersion() override { return 0x801; }
    int DesktopMode(int *width, int *height, int *bytes) override
    {
        *width = 320;
        *height = 200;
        *bytes = bytesPerPixel;
        return 1;
    }
    int RunProgram(const std::string &path, const char *name) override
    {
        Record("run " + path.substr(path.rfind('/') + 1) + " as " + name);
        return setupStatus;
    }
    void EnableTaskSwitching(int enable) override { Record("task switching " + std::to_string(enable)); }
    void ShowSystemCursor(int show) override { Record("cursor " + std::to_string(show)); }
    void SetMousePosition(int x, int y) override { Record("mouse " + std::to_string(x) + "," + std::to_string(y)); }
    void Sleep(int ms) override { Record("sleep " + std::to_string(ms)); }
    CRendDevice *CreateDevice() override
    {
        Record("device");
        return new CRecordedDevice();
    }
    CTimerSystem *CreateTimerSystem() override
    {
        Record("timers");
        return new CRecordedTimers();
    }
    CInput *CreateInput(platform::HWND) override
    {
        Record("input");
        return new CRecordedInput();
    }
    CSoundSystem *CreateSoundSystem() override
    {
        Record("sound");
        return new CRecordedSound();
    }
    CMusicPlayer *CreateMusicPlayer(t_music_end_callback) override
    {
        Record("music");
        return new CRecordedMusic();
    }

    int bytesPerPixel = 4;
    int setupStatus = 0;
};

// The game start installs a module that ends the game after a few frames: by closing
// the window, or as the game's own quit does.
std::vector<int> s_moduleCodes;
bool s_quitByGame = false;

void StartRecordingGame()
{
    Record("start game");
    Record("fix tex gen " + std::to_string(g_AppServices->GetFixTexGen()));
    auto *module = new CRecordingModule(s_moduleCodes);
    module->onEvent = [](const t_game_event &event) {
        if (event.code == GAMEEVENT_FRAME_END &&
            std::count(s_moduleCodes.begin(), s_moduleCodes.end(), GAMEEVENT_FRAME_END) >= 30) {
            if (s_quitByGame)
                g_App->Quit();
            else
                g_App->Loop().OnDeviceEvent(0, nullptr);
        }
    };
    g_App->Modules().SetGameModule(module);
}

void StopRecordingGame()
{
    Record("stop game");
    g_App->Modules().DeleteGameModule();
}

int BuildRecordedEditor()
{
    Record("build editor");
    return 1;
}

class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_calls = &m_calls;
        s_moduleCodes.clear();
        s_quitByGame = false;
        s_exitFrames = -1;
        const std::string tile = fixtures::Tga32(2, 2, std::vector<uint8_t>(16, 0xFF));
        for (int i = 0; i < 285; ++i)
            m_folder.Write(HostName(CAppTextures::TextureFile(i)), tile);
        for (int i = 0; i < 32; ++i)
            m_folder.Write(HostName(CAppTextures::CausticFile(i)), tile);
        for (const char *file : {"repulse", "action_success", "train_derailed", "train_derailed_stones",
                                 "train_saved", "train_explode", "teleport_success", "teleport_not_success",
                                 "bridge_destroyed", "train_derailed_water", "bad_point_switch"})
            m_folder.Write(std::string("DATA/SOUNDS/GAME/") + file + ".wav", "RIFF");
        m_folder.Write("DATA/SOUNDS/UI/button_click.wav", "RIFF");
        m_folder.Write("DATA/SOUNDS/UI/menu_click.wav", "RIFF");
        m_folder.Write("DATA/TEXTURES/LANG/GB_DEMO/game.tga", tile);
        m_folder.Write("DATA/TEXTURES/LANG/GB_DEMO/editor.tga", tile);
        m_folder.Write("DATA/TEXTURES/LANG/GB_DEMO/last.tga", tile);
        m_folder.Write("users.ini", "Anna\nBert\n");
        SetAppEntryPoints({BuildRecordedEditor, nullptr, StartRecordingGame, StopRecordingGame, nullptr, nullptr, nullptr});
    }
    void TearDown() override
    {
        SetAppEntryPoints({});
        s_calls = nullptr;
    }

    static std::string HostName(std::string file)
    {
        std::replace(file.begin(), file.end(), '\\', '/');
        while (file.back() == ' ')
            file.pop_back();
        return file;
    }

    int Run(const char *commandLine)
    {
        s_moduleCodes.clear();
        ScopedDirectory back(m_folder.Path());
        return RunGame(m_folder.Path(), commandLine, m_platform);
    }

    bool Called(const std::string &call) const
    {
        return std::find(m_calls.begin(), m_calls.end(), call) != m_calls.end();
    }
    // The calls among the given ones, in the order made.
    std::vector<std::string> Among(const std::vector<std::string> &wanted) const
    {
        std::vector<std::string> seen;
        for (const std::string &call : m_calls)
            if (std::find(wanted.begin(), wanted.end(), call) != wanted.end())
                seen.push_back(call);
        return seen;
    }

    TempFolder m_folder;
    ScopedEnv m_config{"XDG_CONFIG_HOME", m_folder.PathOf("config").c_str()};
    CRecordingPlatform m_platform;
    std::vector<std::string> m_calls;
};

// The fresh machine's settings ask for fullscreen 1024 x 768, so the mouse is centred
// on that mode.
TEST_F(Startup, RunsTheGameAndSavesTheSettingsAtExit)
{
    ASSERT_EQ(Run(""), 0);
    const std::vector<std::string> order = {
        "task switching 0", "device", "device init 320x200 2 2190", "antialiasing 0 0", "timers", "input", "sleep 1000",
        "picture game.tga", "sound", "music", "build editor", "start game", "mouse 512,384", "input flush",
        "task switching 1", "stop game", "~input", "~device", "~timers", "~sound", "~music",
    };
    EXPECT_EQ(Among(order), order);
    EXPECT_FALSE(Called("picture last.tga"));  // the window was closed
    EXPECT_EQ(s_exitFrames, -1);
    EXPECT_FALSE(Called("run jqxsetup as jqxsetup"));

    // Activated, then frames with their update, overlay and end, and sound updates.
    ASSERT_FALSE(s_moduleCodes.empty());
    EXPECT_EQ(s_moduleCodes.front(), GAMEEVENT_ACTIVATE);
    for (int code : {GAMEEVENT_UPDATE, GAMEEVENT_OVERLAY, GAMEEVENT_FRAME_END, GAMEEVENT_DONE})
        EXPECT_NE(std::find(s_moduleCodes.begin(), s_moduleCodes.end(), code), s_moduleCodes.end()) << code;

    unsigned char record[661];
    int size = sizeof record;
    ASSERT_EQ(LoadRegistryInfo("configuration", record, &size), 1);
    EXPECT_EQ(size, 660);
    unsigned char levels[257];
    size = sizeof levels;
    ASSERT_EQ(LoadRegistryInfo("Anna_demolevels", levels, &size), 1);
    EXPECT_EQ(size, 256);
}

// "Quit game ?" answered "Yes" (or the editor's quit) ends the main loop with the
// window still open: the exit picture shows, frame after frame, until a button press.
TEST_F(Startup, TheGamesQuitShowsTheExitPictureUntilAButtonPress)
{
    s_quitByGame = true;
    ASSERT_EQ(Run("nosound"), 0);
    EXPECT_TRUE(Called("picture last.tga"));
    EXPECT_EQ(s_exitFrames, 3);
    const std::vector<std::string> order = {"picture last.tga", "stop game", "~device"};
    EXPECT_EQ(Among(order), order);
}

TEST_F(Startup, NoSoundMakesNoSoundObjectsAndTheEditorItsPicture)
{
    ASSERT_EQ(Run("editor nosound"), 0);
    EXPECT_FALSE(Called("sound"));
    EXPECT_FALSE(Called("music"));
    EXPECT_TRUE(Called("picture editor.tga"));
    EXPECT_FALSE(Called("picture game.tga"));
}

// A word that merely contains "setup" runs the configuration program too; its -1 ends
// start-up before anything is made.
TEST_F(Startup, ConfigurationProgramRunsFirstAndItsMinusOneStops)
{
    m_platform.setupStatus = -1;
    EXPECT_EQ(Run("mysetupX"), -1);
    EXPECT_EQ(m_calls, std::vector<std::string>{"run jqxsetup as jqxsetup"});
    int size = 660;
    unsigned char record[660];
    EXPECT_EQ(LoadRegistryInfo("configuration", record, &size), 0);

    m_calls.clear();
    m_platform.setupStatus = 0;
    EXPECT_EQ(Run("mysetupX nosound"), 0);
    EXPECT_EQ(m_calls.front(), "run jqxsetup as jqxsetup");
    EXPECT_TRUE(Called("device"));
}

TEST_F(Startup, DesktopDepthMustBe16Or32Bits)
{
    for (int bytes : {3, 1}) {
        m_platform.bytesPerPixel = bytes;
        EXPECT_EQ(Run("nosound"), -1) << bytes;
        EXPECT_TRUE(m_calls.empty()) << bytes;
    }
    m_platform.bytesPerPixel = 2;
    EXPECT_EQ(Run("nosound"), 0);
}

TEST_F(Startup, ProfilesAreRequired)
{
    std::remove(m_folder.PathOf("users.ini").c_str());
    EXPECT_EQ(Run("nosound"), -1);
    EXPECT_TRUE(m_calls.empty());
    m_folder.Write("users.ini", "");
    EXPECT_EXIT(Run("nosound"), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

// Whatever the profiles file holds, reading it costs the game far less than 1 GiB, and
// one the game cannot use stops start-up with a line that names the file and says why
// before the game's own words. Each case runs in a child, where the stop ends only it.
TEST_F(Startup, AProfilesFileCostsLittleAndOneItCannotUseIsNamed)
{
    constexpr long kOneGiBInKiB = 1l << 20;
    const struct {
        size_t lineFeeds;    // 64 MiB, as large as a text file may be
        const char *errors;  // the reason, then the refusal or the assertion
    } cases[] = {
        {size_t(64) << 20, "users.ini holds more than 1000 profiles\nCannot load profiles, re-install application\n"},
        {0, "users.ini holds no profile\nASSERTION failed"},
    };
    for (const auto &profiles : cases) {
        m_folder.Write("users.ini", std::string(profiles.lineFeeds, '\n'));
        const t_child_run run = RunInChild([this] { return Run("nosound"); }, kOneGiBInKiB);
        const std::string what = std::to_string(profiles.lineFeeds) + " line feeds";
        EXPECT_EQ(run.status, 255) << what;
        EXPECT_LT(run.growthKiB, kOneGiBInKiB) << what;
        EXPECT_NE(run.errors.find(profiles.errors), std::string::npos) << what << ": " << run.errors;
    }
}

// A settings save that fails at exit is the assertion, after a line that says what
// could not be written and why (here a file stands where the settings folder goes).
TEST_F(Startup, AFailedSaveAtExitSaysWhyBeforeTheAssertion)
{
    m_folder.Write("config", "");
    EXPECT_EXIT(Run("nosound"), ::testing::ExitedWithCode(255),
                "Cannot write the settings folder \"[^\"]*/config/junctiva\": a file stands where a folder should "
                "be\nASSERTION failed");
}

// The word switches the fix for this run only: the stored record keeps its own value.
TEST_F(Startup, FixTexGenWordHoldsForThisRunOnly)
{
    ASSERT_EQ(Run("fixtexgen nosound"), 0);
    EXPECT_TRUE(Called("fix tex gen 1"));
    t_config stored;
    int size = sizeof stored;
    ASSERT_EQ(LoadRegistryInfo("configuration", &stored, &size), 1);
    EXPECT_EQ(stored.fix_tex_gen, 0u);

    m_calls.clear();
    ASSERT_EQ(Run("nosound"), 0);
    EXPECT_TRUE(Called("fix tex gen 0"));
    stored.fix_tex_gen = 1;
    ASSERT_EQ(SaveRegistryInfo("configuration", &stored, sizeof stored), 1);
    m_calls.clear();
    ASSERT_EQ(Run("nosound"), 0);
    EXPECT_TRUE(Called("fix tex gen 1"));
}

// Whatever a stored option word holds (each one at a time: all ones, the sign bit alone,
// a large positive value), the game starts, runs its frames, and writes back at exit a
// record it can use as it is.
class StartupWithStoredWord : public Startup, public ::testing::WithParamInterface<int> {};

TEST_P(StartupWithStoredWord, TheGameStartsAndWritesBackAUsableRecord)
{
    const int index = GetParam();
    for (uint32_t word : {0xFFFFFFFFu, 0x80000000u, 0x7F000000u}) {
        SCOPED_TRACE("word " + std::to_string(index) + " stored " + std::to_string(word));
        t_config stored;
        SetSetupDefaults(stored);
        stored.caps = t_dev_caps{};
        std::memcpy(reinterpret_cast<unsigned char *>(&stored) + 4 * index, &word, 4);
        ASSERT_EQ(SaveRegistryInfo("configuration", &stored, sizeof stored), 1);

        ASSERT_EQ(Run(""), 0);
        EXPECT_GE(std::count(s_moduleCodes.begin(), s_moduleCodes.end(), GAMEEVENT_FRAME_END), 30);
        t_config written;
        ASSERT_EQ(LoadRegistryExactly("configuration", &written, sizeof written), 1);
        t_config mended = written;
        ValidateConfig(mended);
        EXPECT_EQ(std::memcmp(&mended, &written, sizeof written), 0);
    }
}

// The 19 option words, one test each.
INSTANTIATE_TEST_SUITE_P(OptionWords, StartupWithStoredWord, ::testing::Range(0, 19));

TEST(CommandLine, WordsAreFoundAnywhere)
{
    const t_command_line words = ParseCommandLine("xeditorx nosoundsetup fix3dfxfixtexgen");
    EXPECT_EQ(words.editor, 1);
    EXPECT_EQ(words.noSound, 1);
    EXPECT_EQ(words.runSetup, 1);
    EXPECT_EQ(words.shadowSwitch, 1);
    EXPECT_EQ(words.fixTexGen, 1);
    const t_command_line none = ParseCommandLine("EDITOR demo verbose");
    EXPECT_EQ(none.editor + none.noSound + none.runSetup + none.shadowSwitch + none.fixTexGen, 0);
    EXPECT_EQ(ParseCommandLine(nullptr).editor, 0);
}

}  // namespace
