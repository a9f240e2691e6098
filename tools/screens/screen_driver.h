#pragma once

#include "platform/d3dx/image_levels.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CRendDevice;
class CUIBase;
struct SDL_Window;

// A player for the picture tool: a script on a thread of its own that takes turns with
// the game's main thread. The game runs a frame, the device calls OnFrame before it
// shows it, and the script runs only while the main thread waits there, so it may read
// the game's state and push input freely. Its input goes into SDL's event queue, the
// same path as a person's; its pictures are the frames the device was about to show.
// Game time is the driver's own: it moves a fixed step a frame; with the program's random
// generator seeded the same, a run repeats.
class CScreenDriver {
public:
    struct t_shot {
        std::string name;     // file name without ".png"
        std::string caption;  // what the picture shows
        bool besidePrevious;  // the index shows it beside the picture before it
    };
    using t_script = std::function<void(CScreenDriver &)>;

    static constexpr double kFrameTime = 1.0 / 25.0;
    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;

    // Pictures go to the folder as <name>.png.
    CScreenDriver(std::string folder, t_script script);
    ~CScreenDriver();  // joins the script
    CScreenDriver(const CScreenDriver &) = delete;
    CScreenDriver &operator=(const CScreenDriver &) = delete;

    // Main thread. The device's frame, before it shows: the script's turn when what it
    // waits for has come. The first frame starts the script.
    void OnFrame(CRendDevice *device);
    // The program has ended: every wait of the script returns at once.
    void OnProgramEnded();
    // The driver's clock (any thread).
    double Now() const { return m_clock.load(); }
    // The input polls read these (the timer thread).
    std::atomic<int> keyboardPolls{0}, mousePolls{0};

    // The script's actions; each returns once the game has taken it.
    void Frames(int frames);
    // Runs frames until the condition holds (checked on the main thread each frame), at
    // most the frames given: whether it held.
    bool Until(const std::function<bool()> &condition, int frames);
    // The pointer to the point of the 1024 x 768 screen.
    void MoveTo(float x, float y);
    // A press and release of the button (1 left, 2 right, 3 middle) where the pointer is.
    void Press(int button = 1);
    void Click(float x, float y) { MoveTo(x, y), Press(); }
    // The widget's middle, clicked; false when the widget is not there.
    bool ClickWidget(CUIBase *widget);
    // A key pressed and let go (SDL scancode); with a held modifier when given.
    void Tap(int scancode, int modifier = 0);
    void Hold(int scancode, bool down);
    // The frame the game is about to show, saved; its caption goes to the index.
    void Shot(const std::string &name, const std::string &caption);
    // The same, for a picture to compare with the one before it: the index shows the
    // two side by side.
    void ShotBeside(const std::string &name, const std::string &caption);
    // The first frame from now at which the condition holds is saved, once, whatever the
    // script waits for then: for a screen that shows for a frame or two in the middle of
    // an input's frames (a level's loading). The condition is checked on the main thread.
    void ShotWhen(const std::function<bool()> &condition, const std::string &name, const std::string &caption);
    // The frame the game is about to show, read back; empty when it does not read.
    platform::t_image_level Frame();
    // Whether the last ShotWhen's frame has come and been saved.
    bool ShotWhenTaken() const { return m_watch.taken; }
    // Something the script could not do, for the run's report.
    void Fail(const std::string &what);
    bool ProgramEnded() const { return m_ended; }

    const std::vector<t_shot> &Shots() const { return m_shots; }
    const std::vector<std::string> &Failures() const { return m_failures; }

private:
    enum class Turn { kGame, kScript };
    struct t_wait {
        int frames = 0;         // frames to pass before the script's turn
        bool settle = false;    // then the input polls have read the pushed events
        std::function<bool()> until;
        int limit = 0;
        bool held = false;      // the condition's answer
        bool capture = false;   // the current frame to be saved under captureName
        std::string captureName;
        platform::t_image_level *captureInto = nullptr;  // or kept here, not saved
    };

    struct t_watch {
        std::function<bool()> condition;  // null once taken
        t_shot shot;
        bool taken = false;
    };

    void RunScript();
    // Script thread: hands the turn to the game and waits for it back.
    void Yield();
    // Script thread: the shot listed and its frame saved.
    void Take(const t_shot &shot);
    // Main thread: hands the turn to the script and waits for it back.
    void Resume();
    // Main thread: until both polls have run twice since the call.
    void WaitForPolls();
    void Capture(CRendDevice *device, const std::string &name);
    // The back buffer; false (and a failure naming what it was read for) when it does
    // not read.
    bool ReadFrame(CRendDevice *device, const std::string &what, platform::t_image_level &picture);
    void Push(void *event);
    SDL_Window *Window();

    std::string m_folder;
    t_script m_script;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_turned;
    Turn m_turn = Turn::kGame;
    bool m_started = false;
    bool m_finished = false;
    bool m_ended = false;
    t_wait m_wait;
    t_watch m_watch;
    std::atomic<double> m_clock{100.0};
    int m_pointerX = kScreenWidth / 2, m_pointerY = kScreenHeight / 2;
    std::vector<t_shot> m_shots;
    std::vector<std::string> m_failures;
};
