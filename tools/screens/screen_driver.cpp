/*
 * Runs a script on its own thread, taking turns with the game's main thread through one handoff:
 * m_turn, guarded by m_lock and signalled on m_turned. Each script action fills m_wait and calls
 * Yield. OnFrame, called before every frame shows, counts that wait down and then calls Resume to
 * give the turn back. Pushed SDL events also set settle, so OnFrame waits for the input polls and
 * two more frames before resuming. OnProgramEnded sets m_ended so every later wait returns at once
 * and the script can run to its end.
 */
#include "screen_driver.h"

#include "picture.h"

#include "DEVICE/rend_device.h"
#include "MAIN/application.h"
#include "UI/ui_base.h"
#include "platform/win/crt_rand.h"
#include "platform/win/window_sdl.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// The polls run 25 times a second on the timer thread; two of each after an event are
// sure to have read it. A machine so loaded that they take longer than this is not
// waited for: the frames after still give the events time.
constexpr auto kPollPatience = std::chrono::seconds(5);
constexpr int kPollsAfterEvent = 2;
// Frames after the polls: one drains the input queue into the game, one shows it.
constexpr int kFramesAfterInput = 2;
constexpr unsigned kRandomSeed = 1;

// Maps the driver's numbering to SDL's: 2 gives SDL_BUTTON_RIGHT, 3 gives SDL_BUTTON_MIDDLE, and
// any other value gives the left button.
uint8_t SDLButton(int button)
{
    return button == 2 ? SDL_BUTTON_RIGHT : button == 3 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT;
}

}  // namespace

CScreenDriver::CScreenDriver(std::string folder, t_script script)
    : m_folder(std::move(folder)), m_script(std::move(script))
{
}

CScreenDriver::~CScreenDriver()
{
    // Ending first hands a script that is blocked in Yield its turn; without that, the join would
    // wait on a thread that never finishes.
    OnProgramEnded();
    if (m_thread.joinable())
        m_thread.join();
}

void CScreenDriver::RunScript()
{
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // The script's first action waits for the first OnFrame. At its end the turn goes to the
        // game, so the Resume waiting on kGame returns.
        m_turned.wait(lock, [this] { return m_turn == Turn::kScript; });
    }
    m_script(*this);
    std::lock_guard<std::mutex> lock(m_lock);
    m_finished = true;
    m_turn = Turn::kGame;
    m_turned.notify_all();
}

void CScreenDriver::Yield()
{
    std::unique_lock<std::mutex> lock(m_lock);
    // After the program ends, no OnFrame will hand the turn back, so each wait returns at once.
    if (m_ended)
        return;
    m_turn = Turn::kGame;
    m_turned.notify_all();
    m_turned.wait(lock, [this] { return m_turn == Turn::kScript; });
}

void CScreenDriver::Resume()
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_turn = Turn::kScript;
    m_turned.notify_all();
    m_turned.wait(lock, [this] { return m_turn == Turn::kGame; });
}

void CScreenDriver::OnProgramEnded()
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_ended = true;
    // A script that never started or has already finished has nothing to release. Otherwise it
    // gets the turn and runs through its remaining actions, each returning at once, before this
    // returns.
    if (!m_started || m_finished)
        return;
    // The script runs to its end without the game: each wait returns at once.
    m_turn = Turn::kScript;
    m_turned.notify_all();
    m_turned.wait(lock, [this] { return m_finished; });
}

void CScreenDriver::OnFrame(CRendDevice *device)
{
    // Only the main thread writes the clock, so a load then a store is enough. Each frame adds
    // 1/25 s to a start of 100.
    m_clock = m_clock.load() + kFrameTime;
    // The watch is checked on every frame, whatever the script waits for, and cleared once it
    // holds, so its picture is taken a single time.
    if (m_watch.condition && m_watch.condition()) {
        m_watch.condition = nullptr;
        m_watch.taken = true;
        m_shots.push_back(m_watch.shot);
        Capture(device, m_watch.shot.name);
    }
    if (!m_started) {
        m_started = true;
        // Start-up seeds the program's generator from the time of day; the levels' random
        // choices (the intro tour's, the flocks') must repeat too.
        platform::CrtSrand(kRandomSeed);
        m_thread = std::thread([this] { RunScript(); });
    } else {
        if (m_finished) {
            // A script that ends before the program closes its window.
            if (g_App && !g_App->QuitRequested())
                g_App->CloseWindow();
            return;
        }
        t_wait &wait = m_wait;
        // Frames(3) returns on the first and second frames after and resumes on the third. A count
        // of 0 skips the countdown.
        if (wait.frames > 0 && --wait.frames > 0)
            return;
        if (wait.settle) {
            WaitForPolls();
            wait.settle = false;
            // Setting 2 returns on the next frame and resumes on the one after. These are the two
            // frames that drain the input and show it.
            wait.frames = kFramesAfterInput;
            return;
        }
        if (wait.until) {
            wait.held = wait.until();
            // With limit N the condition is checked on at most N frames. held keeps the last
            // answer for Until.
            if (!wait.held && --wait.limit > 0)
                return;
            wait.until = nullptr;
        }
    }
    // Shot and Frame read the frame the script is running in. The script then gets the turn again
    // within that same frame, so several captures in a row all see one frame.
    for (;;) {
        Resume();
        if (m_finished || !m_wait.capture)
            return;
        if (m_wait.captureInto)
            ReadFrame(device, m_wait.captureName, *m_wait.captureInto);
        else
            Capture(device, m_wait.captureName);
        m_wait.capture = false;
        m_wait.captureInto = nullptr;
    }
}

void CScreenDriver::WaitForPolls()
{
    const int keyboard = keyboardPolls.load(), mouse = mousePolls.load();
    const auto start = std::chrono::steady_clock::now();
    // Each poll counter must grow by two from its value at the call. The loop gives up after
    // kPollPatience and sleeps 2 ms between checks.
    while ((keyboardPolls.load() < keyboard + kPollsAfterEvent || mousePolls.load() < mouse + kPollsAfterEvent) &&
           std::chrono::steady_clock::now() - start < kPollPatience)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

bool CScreenDriver::ReadFrame(CRendDevice *device, const std::string &what, platform::t_image_level &picture)
{
    void *bits = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
    device->GetScreenSize(&width, &height);
    if (!device->LockBuffer(BUFFERBITS_COLOR, &bits, &pitch)) {
        Fail("no picture of " + what + ": the back buffer does not read");
        return false;
    }
    picture.width = width;
    picture.height = height;
    picture.bytes.resize(static_cast<size_t>(width) * height * 4);
    // Copied row by row because the buffer's pitch may exceed the row's width × 4 bytes. For
    // example, 1024 pixels make 4096 bytes per row.
    for (int y = 0; y < height; ++y)
        std::memcpy(&picture.bytes[static_cast<size_t>(y) * width * 4], static_cast<const uint8_t *>(bits) + y * pitch,
                    static_cast<size_t>(width) * 4);
    device->UnlockBuffer(BUFFERBITS_COLOR);
    return true;
}

void CScreenDriver::Capture(CRendDevice *device, const std::string &name)
{
    platform::t_image_level picture;
    // A failed read is already reported by ReadFrame, so only a failed write adds a failure here.
    if (ReadFrame(device, name, picture) && !WritePicture(picture, m_folder + "/" + name + ".png"))
        Fail("cannot write " + name + ".png");
}

void CScreenDriver::Frames(int frames)
{
    if (m_ended)
        return;
    m_wait.frames = frames;
    Yield();
}

bool CScreenDriver::Until(const std::function<bool()> &condition, int frames)
{
    if (m_ended)
        return false;
    m_wait.frames = 1;
    m_wait.until = condition;
    m_wait.limit = frames;
    Yield();
    // False when the program ended during the wait, even if the condition had held.
    return !m_ended && m_wait.held;
}

SDL_Window *CScreenDriver::Window()
{
    return g_App && g_App->GetMainWindow() ? platform::GetSDLWindow(g_App->GetMainWindow()) : nullptr;
}

void CScreenDriver::Push(void *event)
{
    if (m_ended)
        return;
    SDL_PushEvent(static_cast<SDL_Event *>(event));
    // The event goes into the queue now. The next frame only counts down; the wait for the polls
    // comes on the frame after.
    m_wait.frames = 1;
    m_wait.settle = true;
    Yield();
}

void CScreenDriver::MoveTo(float x, float y)
{
    // The input sends no move to where the pointer is already: it goes a pixel away first.
    if (static_cast<int>(x + 0.5f) == m_pointerX && static_cast<int>(y + 0.5f) == m_pointerY)
        MoveTo(x + (m_pointerX > 0 ? -1.0f : 1.0f), y);
    // Adding 0.5 rounds non-negative coordinates to the nearest pixel. Relative motion is measured
    // from the last point pushed: a second MoveTo(512, 384) from 512, 384 sends 511 (xrel −1) and
    // then 512 (xrel +1).
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(Window());
    event.motion.x = static_cast<int>(x + 0.5f);
    event.motion.y = static_cast<int>(y + 0.5f);
    event.motion.xrel = event.motion.x - m_pointerX;
    event.motion.yrel = event.motion.y - m_pointerY;
    m_pointerX = event.motion.x;
    m_pointerY = event.motion.y;
    Push(&event);
}

void CScreenDriver::Press(int button)
{
    // Down and up are pushed and settled one at a time, so the game reads them on separate frames,
    // at the pointer's last pushed point.
    for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event = {};
        event.type = type;
        event.button.windowID = SDL_GetWindowID(Window());
        event.button.button = SDLButton(button);
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = m_pointerX;
        event.button.y = m_pointerY;
        Push(&event);
    }
}

bool CScreenDriver::ClickWidget(CUIBase *widget)
{
    if (!widget) {
        Fail("a widget to click is not there");
        return false;
    }
    float x, y, width, height;
    widget->GetRect(&x, &y, &width, &height);
    Click(x + width / 2, y + height / 2);
    return true;
}

void CScreenDriver::Hold(int scancode, bool down)
{
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(Window());
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    // The key code follows from the scancode through SDL's current keyboard layout.
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    Push(&event);
}

void CScreenDriver::Tap(int scancode, int modifier)
{
    // Order: modifier down, key down, key up, modifier up, each settled before the next.
    if (modifier)
        Hold(modifier, true);
    Hold(scancode, true);
    Hold(scancode, false);
    if (modifier)
        Hold(modifier, false);
}

void CScreenDriver::Shot(const std::string &name, const std::string &caption)
{
    Take({name, caption, false});
}

void CScreenDriver::ShotBeside(const std::string &name, const std::string &caption)
{
    Take({name, caption, true});
}

void CScreenDriver::Take(const t_shot &shot)
{
    if (m_ended) {
        Fail("no picture of " + shot.name + ": the program had ended");
        return;
    }
    // The shot is listed before its frame is read, so it stays listed even when reading or writing
    // fails.
    m_shots.push_back(shot);
    m_wait.capture = true;
    m_wait.captureName = shot.name;
    m_wait.frames = 0;
    Yield();
}

platform::t_image_level CScreenDriver::Frame()
{
    platform::t_image_level picture;
    if (m_ended) {
        Fail("no frame to read: the program had ended");
        return picture;
    }
    m_wait.capture = true;
    m_wait.captureName = "the frame";
    // Points to the local picture only while the turn is away. Clearing it afterwards keeps a
    // later OnFrame from writing into a dead object.
    m_wait.captureInto = &picture;
    m_wait.frames = 0;
    Yield();
    // A program that ended meanwhile never took it.
    m_wait.captureInto = nullptr;
    return picture;
}

void CScreenDriver::ShotWhen(const std::function<bool()> &condition, const std::string &name,
                             const std::string &caption)
{
    // Replaces any earlier watch and clears its taken flag.
    m_watch = {condition, {name, caption, false}, false};
}

void CScreenDriver::Fail(const std::string &what)
{
    // Printed at once and kept for the report. The script goes on after a failure.
    std::fprintf(stderr, "screens: %s\n", what.c_str());
    m_failures.push_back(what);
}
