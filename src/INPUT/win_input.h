#pragma once

#include "COMMON/tfifo.h"
#include "INPUT/input.h"
#include "INPUT/mouse_dx.h"
#include "OS/timer_system.h"
#include "platform/input/input_source.h"
#include "platform/win/window_messages.h"

#include <atomic>
#include <memory>

// The input of the game window. Two timers of the application's timer system poll the
// keyboard and the mouse on the timer thread and queue their events; the main loop takes
// them with PopEvent. The keyboard poll queues the presses and releases the source saw
// since the last poll, in the order they came, each with the Shift it had then: a typist
// faster than the polls loses no key and swaps none. The mouse poll does the same with
// the buttons, each after a move to where it happened, then moves to the cursor if it
// moved and gives the wheel: a click between two polls acts where it was made. The cursor
// position and the wheel come from the window's messages, which a procedure put in front
// of the window's own records.
class CWinInput : public CInput {
public:
    // The window must be a frame window ("JQXWINDOWFRAME"); its first window-memory word
    // then carries this object. The application's timer system must exist. Main thread.
    explicit CWinInput(platform::HWND window);
    // As above, reading the keyboard and the mouse from the source given.
    CWinInput(platform::HWND window, std::unique_ptr<platform::IInputSource> source);
    ~CWinInput() override;  // runs Done
    CWinInput(const CWinInput &) = delete;
    CWinInput &operator=(const CWinInput &) = delete;

    // {0, 0} polls the keyboard, {0, 1} the mouse; the first poll of each only records the
    // state. Nothing while disabled or for another code. Returns 1.
    int HandleMessage(t_root_message *message) override;

    // Removes the timers, gives the window its procedure back and frees the queue; once.
    void Done() override;
    int GetKey(int scan) override;
    void SetKey(int scan, int value) override;
    int GetKeyboardState(unsigned char *out) override;
    int GetMouse(int *x, int *y, int *buttons) override;
    int PopEvent(t_input_event *out, int unused) override;
    void Flush() override;
    void SetEnabled(int enabled) override;

    // The wheel delta of the last wheel message that no poll has taken yet. Returns 1.
    int GetWheel(int *out);

    // The steps of the polls.
    void PollKeyboard();
    void PollMouse();
    int ReadKeyboard();

private:
    static constexpr int kQueueSize = 1024;

    static platform::LRESULT InputProc(platform::HWND window, uint32_t message, platform::WPARAM wparam,
                                       platform::LPARAM lparam);
    void Queue(const t_input_event &event);
    // Takes every key change the source holds, in order: each brings the previous keys
    // up to date, and becomes an event when `queue` (the first poll only records them).
    void TakeKeyChanges(bool queue);
    // The key's event, with the Shift and Caps Lock of the previous keys.
    void QueueKey(int code, bool down, float time);
    // Takes every button change the source holds, in order, as TakeKeyChanges the keys'.
    void TakeButtonChanges(bool queue);
    // A move from the previous position, which becomes (x, y); nothing if it is there.
    void QueueMove(int32_t x, int32_t y, float time);

    std::unique_ptr<TFifo<t_input_event>> m_events;
    platform::HWND m_window;
    t_timer *m_keyboardTimer = nullptr;
    t_timer *m_mouseTimer = nullptr;
    // The polls' own state, on the timer thread. The previous keys follow each key change
    // as the keyboard poll takes it, so that a key's Shift is the Shift of its moment;
    // the previous position and buttons those of the last mouse event queued.
    unsigned char m_previousKeys[platform::kScanCodeCount] = {};
    int32_t m_previousX = 0;
    int32_t m_previousY = 0;
    int32_t m_previousButtons = 0;
    int32_t m_keyboardPrimed = 0;
    int32_t m_mousePrimed = 0;
    unsigned char m_toggles[platform::kScanCodeCount] = {};  // flipped by each key-down
    std::unique_ptr<platform::IInputSource> m_source;
    std::unique_ptr<CMouseDX> m_mouse;
    // Written by the keyboard poll, read by the main thread.
    std::atomic<uint8_t> m_keys[platform::kScanCodeCount] = {};
    // Written by the window's messages on the main thread, read by the mouse poll.
    std::atomic<int32_t> m_cursorX{0};
    std::atomic<int32_t> m_cursorY{0};
    std::atomic<int32_t> m_wheel{0};
    std::atomic<int32_t> m_enabled{1};
    platform::WNDPROC m_previousProc = nullptr;
};
