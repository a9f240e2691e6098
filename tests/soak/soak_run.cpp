#include "soak_run.h"

#include "soak_checks.h"
#include "soak_device_errors.h"
#include "soak_ending.h"
#include "soak_input.h"
#include "soak_player.h"
#include "soak_screen.h"
#include "soak_typed_name.h"
#include "soak_user_folder.h"

#include "MAIN/application.h"
#include "MAIN/forwarding_platform.h"
#include "MAIN/kexarion/game_program.h"
#include "MAIN/main_loop.h"
#include "MAIN/startup.h"

#include "SCENE/scene.h"
#include "platform/win/window_sdl.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string_view>
#include <deque>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The input polls run 25 times a second: one event goes out per poll and a little.
constexpr double kEventSpacing = 0.05;
// After the last event the program runs on this long before its window closes.
constexpr double kSettle = 1.0;
constexpr double kSlowStep = 1.0;
constexpr int kWindowClose = 0;
// Locks are checked once the last event has had time to reach the program: the input's
// poll has queued it and a whole step has drained the queue since (a step pumps the
// messages first, so the soak runs before the step's own input).
constexpr double kLockCheckDelay = 0.3;
constexpr int kLockCheckSteps = 2;
// A game run ends through "Quit game ?"; a person finds the way in far fewer tries.
constexpr int kQuitAttempts = 40;
// Between the actions of the ending: time for a level to end or a screen to load.
constexpr int kQuitActionPauseMs = 250;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// The program folder: every folder of the sample DATA linked in but the scenes, whose
// folders are linked in one by one but the user's, which is a copy.
void MakeProgramFolder(const TempFolder &folder)
{
    const fs::path sample = JUNCTIVA_BUILD_DIR;
    const fs::path data = folder.MakeFolder("DATA");
    for (const fs::directory_entry &entry : fs::directory_iterator(sample / "DATA"))
        if (entry.path().filename() != "SCENES")
            fs::create_directory_symlink(entry.path(), data / entry.path().filename());
    fs::create_directory(data / "SCENES");
    for (const fs::directory_entry &entry : fs::directory_iterator(sample / "DATA" / "SCENES")) {
        const fs::path target = data / "SCENES" / entry.path().filename();
        if (entry.path().filename() == "USER")
            fs::copy(entry.path(), target, fs::copy_options::recursive);
        else if (entry.is_directory())
            fs::create_directory_symlink(entry.path(), target);
        else
            fs::create_symlink(entry.path(), target);
    }
    fs::copy_file(sample / "users.ini", folder.PathOf("users.ini"));
}

// The program's message pump with the soak in front: between steps it hands the next
// event to SDL's queue, checks the invariants and times the steps.
class CSoakPump : public IMessagePump {
public:
    CSoakPump(const t_soak_options &options, t_soak_result &result, const fs::path &userFolder)
        : m_options(options), m_result(result), m_player(options.seed, options.mode == "editor"),
          m_userFolder(userFolder)
    {
        if (options.replay)
            m_pending.assign(options.replay->events.begin(), options.replay->events.end());
        if (!options.listPath.empty()) {
            m_list.open(options.listPath);
            m_list << SoakListHeader(options.mode, options.seed) << std::flush;
        }
    }

    // A new program run: the input comes from its window.
    void Start(platform::HWND window)
    {
        m_input = std::make_unique<CSoakInput>(window);
        m_running = false;
        m_messageSerial = 0;
    }
    // Once a game run is on its way out, the program's end is the run's end.
    bool Spent() const { return m_result.events >= Total() && (m_pending.empty() || m_quitAttempts > 0); }
    bool Failed() const { return m_failed; }
    const CTypedNameCheck &TypedNames() const { return m_typedName; }

    void Pump() override
    {
        Soak();
        platform::PumpWindowMessages();
    }
    void WaitAndPump() override
    {
        Soak();
        platform::WaitWindowMessages(kPausedWaitMs);
    }

private:
    static constexpr int kPausedWaitMs = 100;

    int Total() const
    {
        return m_options.replay ? static_cast<int>(m_options.replay->events.size()) : m_options.events;
    }

    void Soak()
    {
        CApplication &app = *g_App;
        const Clock::time_point now = Clock::now();
        // Start-up's pictures pump too: the soak starts with the first frame of the game.
        if (!m_input || !app.Modules().GetGameModule() || app.Loop().GetGraphicsFrames() == 0)
            return;
        if (!m_running) {
            m_running = true;
            m_lastStep = m_lastEvent = now;
            if (m_result.residentStartKb == 0)
                m_result.residentStartKb = ResidentKb();
            return;
        }
        const double step = Seconds(now - m_lastStep);
        m_lastStep = now;
        ++m_result.steps;
        ++m_stepsSinceEvent;
        m_result.longestStep = std::max(m_result.longestStep, step);
        if (step > kSlowStep)
            ++m_result.slowSteps;
        if (m_closing)
            return;
        Check(now);
        if (::testing::Test::HasFailure()) {
            m_failed = true;
            Close();
            return;
        }
        if (Seconds(now - m_lastEvent) < m_wait)
            return;
        if (m_pending.empty() && !m_options.replay)
            QueueNextAction(app);
        if (!m_typedName.Ready(app, Settled(now)))
            return;
        if (m_pending.empty()) {
            if (Seconds(now - m_lastEvent) >= kSettle)
                Close();
            return;
        }
        // A name goes into the chooser at once, as a fast typist's keys do: many of them
        // between two of the input's polls.
        do {
            Send(now);
        } while (m_typedName.Typing() && !m_pending.empty());
    }

    void Send(Clock::time_point now)
    {
        const t_soak_event event = m_pending.front();
        m_pending.pop_front();
        m_input->Push(event);
        m_typedName.Sent();
        if (m_list.is_open())
            m_list << FormatSoakEvent(event) << "\n" << std::flush;
        ++m_result.events;
        m_result.residentEndKb = ResidentKb();
        m_lastEvent = now;
        m_stepsSinceEvent = 0;
        m_wait = kEventSpacing + (event.kind == SoakEventKind::kWait ? event.a / 1000.0 : 0.0);
        m_railwayDue = true;
    }

    // The seeded person's next action; once the events are spent, a game run's way out.
    void QueueNextAction(CApplication &app)
    {
        std::vector<t_soak_event> action;
        if (m_result.events < Total()) {
            const bool chooserOpen = app.Modules().GetChooser() != nullptr;
            t_soak_action next = m_player.NextAction(ClickTargets(app), chooserOpen);
            if (chooserOpen && next.typedEvents > 0)
                m_typedName.Expect(next.typed, next.typedEvents);
            action = std::move(next.events);
        } else if (m_options.mode == "game") {
            if (m_quitAttempts == kQuitAttempts) {
                ADD_FAILURE() << "the game did not quit through \"Quit game ?\" in " << kQuitAttempts << " actions";
                return;
            }
            action = QuitGameAction(app, ClickTargets(app), m_quitAttempts++);
            action.push_back({SoakEventKind::kWait, kQuitActionPauseMs});
        }
        m_pending.assign(action.begin(), action.end());
    }

    void Check(Clock::time_point now)
    {
        CApplication &app = *g_App;
        const unsigned serial = app.Modules().GetMessageSerial();
        const bool nameRefused =
            serial != m_messageSerial && std::string_view(app.Modules().GetMessage()).rfind("Invalid scene name", 0) == 0;
        m_messageSerial = serial;
        m_result.namesRefused += nameRefused ? 1 : 0;
        m_result.scenesWritten += m_userFolder.Check(nameRefused);
        const std::string deviceError = m_deviceErrors.FirstError();
        if (!deviceError.empty())
            ADD_FAILURE() << "the device reported an error: " << deviceError;
        // A gesture under way may hold a piece cut loose: the railway is checked between
        // gestures.
        if (m_railwayDue && m_options.mode == "editor" && m_input->ButtonsHeld() == 0) {
            m_railwayDue = false;
            if (CScene *scene = app.Modules().GetCurrentScene())
                if (CRailwayGraph *graph = scene->GetRailwayGraph())
                    CheckRailway(graph);
        }
        if (m_input->ButtonsHeld() == 0 && !m_input->KeysHeld() && Settled(now))
            CheckLocksReleased(app);
    }

    // The program has taken every event sent so far.
    bool Settled(Clock::time_point now) const
    {
        return Seconds(now - m_lastEvent) > kLockCheckDelay && m_stepsSinceEvent >= kLockCheckSteps;
    }

    void Close()
    {
        m_closing = true;
        m_result.residentEndKb = ResidentKb();
        g_App->Loop().OnDeviceEvent(kWindowClose, nullptr);
    }

    const t_soak_options &m_options;
    t_soak_result &m_result;
    CSoakPlayer m_player;
    CUserFolderWatch m_userFolder;
    CTypedNameCheck m_typedName;
    CDeviceErrorWatch m_deviceErrors;
    unsigned m_messageSerial = 0;
    int m_quitAttempts = 0;
    std::deque<t_soak_event> m_pending;
    std::ofstream m_list;
    std::unique_ptr<CSoakInput> m_input;
    bool m_running = false;
    bool m_closing = false;
    bool m_failed = false;
    bool m_railwayDue = false;
    double m_wait = 0.0;
    int m_stepsSinceEvent = 0;
    Clock::time_point m_lastStep;
    Clock::time_point m_lastEvent;

    friend class CSoakPlatform;
};

// The system's platform, with the soak's pump put in once the input exists.
class CSoakPlatform : public CForwardingPlatform {
public:
    explicit CSoakPlatform(CSoakPump &pump) : m_pump(pump) {}

    CInput *CreateInput(platform::HWND window) override
    {
        m_pump.Start(window);
        g_App->Loop().SetMessagePump(&m_pump);
        return CForwardingPlatform::CreateInput(window);
    }

private:
    CSoakPump &m_pump;
};

}  // namespace

t_soak_result RunSoak(const t_soak_options &options)
{
    t_soak_result result;
    TempFolder folder;
    MakeProgramFolder(folder);
    ScopedEnv config("XDG_CONFIG_HOME", folder.PathOf("config").c_str());
    const fs::path back = fs::current_path();
    CSoakPump pump(options, result, folder.PathOf("DATA/SCENES/USER"));
    CSoakPlatform platform(pump);
    const std::string commandLine = options.mode == "editor" ? "editor" : "";
    do {
        EXPECT_EQ(RunGameProgram(folder.Path(), commandLine.c_str(), platform), 0);
    } while (!pump.Spent() && !pump.Failed() && !::testing::Test::HasFailure());
    result.namesTyped = pump.TypedNames().Typed();
    result.namesCompared = pump.TypedNames().Compared();
    fs::current_path(back);
    return result;
}
