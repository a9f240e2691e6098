// The game on the sample data from start-up to shutdown with the real game start: the
// main menu, the options menu on Escape, and the quit question, answered by a scripted
// player in place of the window's input.

#include "GAME/game.h"
#include "GAME/main_campaign.h"
#include "GAME/main_menu.h"
#include "GAME/options_menu.h"

#include "MAIN/application.h"
#include "MAIN/entry_points.h"
#include "MAIN/forwarding_platform.h"
#include "MAIN/text_menu.h"

#include "DEVICE/rend_device.h"
#include "mkdata/formats.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"
#include "support/test_input.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kEscape = 1, kF8 = 66;
// Steps of the game without progress after which the script gives up and closes.
constexpr int kPatienceSteps = 20000;

// A player who acts on what the game shows: each time the game asks for input and none
// is queued, the next step of the script whose condition holds queues its events.
class CScriptedInput : public CTestInput {
public:
    struct t_step {
        const char *what;
        std::function<bool()> ready;
        std::function<void(CScriptedInput &)> act;
    };

    explicit CScriptedInput(std::vector<t_step> &steps, std::vector<std::string> &done) : m_steps(steps), m_done(done) {}

    int PopEvent(t_input_event *out, int unused) override
    {
        if (events.empty() && m_next < m_steps.size()) {
            if (m_steps[m_next].ready()) {
                m_steps[m_next].act(*this);
                m_done.push_back(m_steps[m_next].what);
                ++m_next;
                m_waited = 0;
            } else if (++m_waited > kPatienceSteps && g_App) {
                m_next = m_steps.size();
                g_App->CloseWindow();
            }
        }
        return CTestInput::PopEvent(out, unused);
    }

    // Device pixels of a point of the virtual 1024 x 768 screen.
    static int PixelX(int x) { return x * g_App->Input().ScreenWidth() / 1024; }
    static int PixelY(int y) { return y * g_App->Input().ScreenHeight() / 768; }
    void Move(int x, int y)
    {
        t_input_event event = {};
        event.type = INPUT_MOUSEMOVE;
        event.x = PixelX(x);
        event.y = PixelY(y);
        events.push_back(event);
    }
    void Button(uint32_t type)
    {
        t_input_event event = {};
        event.type = type;
        event.button = 1;
        events.push_back(event);
    }
    void Click(int x, int y)
    {
        Move(x, y);
        Button(INPUT_BUTTONDOWN);
        Button(INPUT_BUTTONUP);
    }
    void Tap(int scan)
    {
        for (uint32_t type : {INPUT_KEYDOWN, INPUT_KEYUP}) {
            t_input_event event = {};
            event.type = type;
            event.scan = scan;
            event.character = 0xFFFF;
            events.push_back(event);
        }
    }

private:
    std::vector<t_step> &m_steps;
    std::vector<std::string> &m_done;
    size_t m_next = 0;
    int m_waited = 0;
};

// The system's platform with the scripted player's input.
class CScriptedPlatform : public CForwardingPlatform {
public:
    CScriptedPlatform(std::vector<CScriptedInput::t_step> &steps, std::vector<std::string> &done)
        : m_steps(steps), m_done(done)
    {
    }
    void SetMousePosition(int, int) override {}
    // The program-wide device the scenes are built on is this one.
    CRendDevice *CreateDevice() override { return g_RendDevice = CForwardingPlatform::CreateDevice(); }
    CInput *CreateInput(platform::HWND) override { return new CScriptedInput(m_steps, m_done); }

private:
    std::vector<CScriptedInput::t_step> &m_steps;
    std::vector<std::string> &m_done;
};

std::string ModalTitle()
{
    CTextMenu *modal = g_App ? g_App->Modules().GetModal() : nullptr;
    return modal && modal->GetTitle() ? modal->GetTitle() : "";
}

off_t FileSize(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

// Where the game draws over its start screen, in the virtual screen: the level
// pictures' frames and the chapter arrows, the captions, the info lines' band, the
// message line at the bottom and the corner the pointer rests in.
bool DrawnOver(int x, int y)
{
    struct t_area {
        int x, y, w, h;
    };
    static const t_area kAreas[] = {
        {160, 230, 410, 280}, {595, 272, 90, 140}, {200, 530, 420, 45},
        {130, 605, 764, 100}, {0, 700, 1024, 68},  {0, 0, 80, 80},
    };
    for (const t_area &a : kAreas)
        if (x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h)
            return true;
    return false;
}

TEST(GameOnTheSampleData, MainMenuOptionsAndQuit)
{
    const std::string build = SCENE_PROGRAM_FOLDER;
    ASSERT_GT(FileSize(build + "/users.ini"), 0) << "the sample data is made by the data target";
    TempFolder folder;
    ScopedEnv config("XDG_CONFIG_HOME", folder.PathOf("config").c_str());
    // The program folder: the sample data, and room for the screenshot.
    const std::string program = folder.MakeFolder("program");
    std::filesystem::create_directory_symlink(build + "/DATA", program + "/DATA");
    std::filesystem::copy_file(build + "/users.ini", program + "/users.ini");

    bool optionsSeen = false;
    std::vector<std::string> done;
    std::vector<CScriptedInput::t_step> steps = {
        {"the start screen has settled",
         [] {
             auto *campaign = g_App ? dynamic_cast<CMainCampaign *>(g_App->Modules().GetGameModule()) : nullptr;
             return campaign && g_App->Loop().GetGraphicsFrames() > 30 && !campaign->IsFading();
         },
         [](CScriptedInput &in) {
             in.Move(20, 20);
             in.Tap(kF8);
         }},
        {"the screenshot is written", [&] { return FileSize(program + "/screen0.tga") > 0; },
         [](CScriptedInput &in) { in.Tap(kEscape); }},
        {"the options show", [] { return ModalTitle() == "OPTIONS"; },
         [&](CScriptedInput &in) {
             optionsSeen = GetOptionsMenu() != nullptr;
             // Seven items: the title at 264, item 6 at 264 + 180 + 45.5.
             in.Click(512, 494);
         }},
        {"the options are closed", [] { return ModalTitle().empty() && !GetOptionsMenu(); },
         [](CScriptedInput &in) { in.Click(935 + 34, 728 + 14); }},
        {"the quit question shows", [] { return ModalTitle() == "Quit game ?"; },
         // Two items: the title at 324, "Yes" at 324 + 45.5.
         [](CScriptedInput &in) { in.Click(512, 375); }},
        {"the game ends", [] { return g_App->QuitRequested(); },
         [](CScriptedInput &in) { in.Button(INPUT_BUTTONDOWN); }},
    };
    CScriptedPlatform platform(steps, done);
    SetAppEntryPoints({nullptr, nullptr, StartGame, StopGame, DeleteMainMenu, [] { OptionsMenu(); }, nullptr});
    const int result = RunGame(program, "", platform);
    SetAppEntryPoints({});
    g_RendDevice = nullptr;

    EXPECT_EQ(result, 0);
    EXPECT_EQ(done.size(), steps.size()) << (done.empty() ? "nothing" : done.back()) << " was the last step done";
    EXPECT_TRUE(optionsSeen);
    EXPECT_EQ(FileSize(folder.PathOf("config/junctiva/configuration.bin")), 660);
    EXPECT_EQ(FileSize(folder.PathOf("config/junctiva/player_demolevels.bin")), 256);

    // The screenshot is the menu picture stretched over the screen, but for what the
    // game draws over it.
    const t_tga shot = ReadTga(program + "/screen0.tga");
    const t_tga menu = ReadTga(build + "/DATA/TEXTURES/LANG/GB_DEMO/menu.tga");
    ASSERT_EQ(shot.error, "");
    ASSERT_EQ(menu.error, "");
    int compared = 0, matching = 0;
    for (int y = 0; y < shot.height; y += 3) {
        for (int x = 0; x < shot.width; x += 3) {
            const int vx = x * 1024 / shot.width, vy = y * 768 / shot.height;
            if (DrawnOver(vx, vy))
                continue;
            ++compared;
            bool near = true;
            for (int k = 0; k < 3; ++k)
                near = near && std::abs(shot.Texel(x, y, k) - menu.Texel(vx * menu.width / 1024, vy * menu.height / 768, k)) <= 24;
            matching += near;
        }
    }
    ASSERT_GT(compared, 1000);
    EXPECT_GE(matching, compared * 95 / 100) << matching << " of " << compared << " pixels match the menu picture";
}

}  // namespace
