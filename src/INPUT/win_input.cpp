/*
 * Ties the input to a frame window. The constructor hooks the window procedure, stores the object
 * in the window's memory, creates the mouse reader and the event queue, and then adds the keyboard
 * and mouse timers whose ticks reach HandleMessage. On the main thread, window messages update the
 * atomic cursor and wheel. On the timer thread, the polls read these and the source and queue
 * events, which the main thread pops. Done undoes the setup, and clearing m_window makes a second
 * call do nothing.
 */
#include "INPUT/win_input.h"

#include "OS/app_services.h"
#include "platform/input/sdl_input.h"
#include "platform/win/window_sdl.h"

#include <cstring>

using namespace platform;

namespace {

const char *const kFrameClass = "JQXWINDOWFRAME";
constexpr int kObjectWord = 0;  // window-memory offset of the object
// Both polls run at every tick of a timer system at 25 ticks a second.
constexpr float kPollFrequency = 50.0f;
constexpr int kKeyboardPoll = 0;
constexpr int kMousePoll = 1;

}  // namespace

CWinInput::CWinInput(HWND window) : CWinInput(window, std::make_unique<CSDLInput>())
{
}

CWinInput::CWinInput(HWND window, std::unique_ptr<IInputSource> source)
    : m_window(window), m_source(std::move(source))
{
    ASSERT(m_window);
    ASSERT(std::strcmp(GetWindowClassName(m_window), kFrameClass) == 0);
    ASSERT(m_source);
    // Caps Lock's toggle starts from the source's real state, and each later key-down flips it, so
    // letters get the right case from the first event.
    m_toggles[SCAN_CAPSLOCK] = m_source->CapsLockOn() ? 1 : 0;
    // The mouse reader and the queue exist before the timers are added, because the first ticks
    // already use both.
    m_mouse = std::make_unique<CMouseDX>(m_source.get());
    m_previousProc = SetWindowProc(m_window, InputProc);
    ASSERT(m_previousProc);
    // InputProc finds the object through this word, so the word must hold this before the window
    // sends messages through the new procedure.
    SetWindowLong(m_window, kObjectWord, reinterpret_cast<intptr_t>(this));
    m_events = std::make_unique<TFifo<t_input_event>>(kQueueSize);
    m_keyboardTimer = g_AppServices->AddTimer(this, kPollFrequency, kKeyboardPoll);
    m_mouseTimer = g_AppServices->AddTimer(this, kPollFrequency, kMousePoll);
}

CWinInput::~CWinInput()
{
    Done();
}

void CWinInput::Done()
{
    if (!m_window)
        return;
    // The old procedure goes back before the word is cleared, so InputProc, which asserts the
    // word, is no longer reached.
    SetWindowProc(m_window, m_previousProc);
    SetWindowLong(m_window, kObjectWord, 0);
    // No poll runs once its timer is gone, so what the polls use may go after.
    g_AppServices->RemoveTimer(m_keyboardTimer);
    g_AppServices->RemoveTimer(m_mouseTimer);
    m_keyboardTimer = m_mouseTimer = nullptr;
    // After this reset, PopEvent returns 0, because it checks m_events.
    m_events.reset();
    m_mouse.reset();
    m_window = nullptr;
}

LRESULT CWinInput::InputProc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    auto *self = reinterpret_cast<CWinInput *>(GetWindowLong(window, kObjectWord));
    ASSERT(self);
    if (message == WM_MOUSEMOVE) {
        // Only these messages are looked at; every message still goes on to the previous procedure
        // below.
        self->m_cursorX.store(XFromLParam(lparam));
        self->m_cursorY.store(YFromLParam(lparam));
    } else if (message == WM_MOUSEWHEEL) {
        // A later wheel message overwrites one that no poll has taken yet.
        self->m_wheel.store(static_cast<int16_t>(HighWord(wparam)));
    }
    return self->m_previousProc(window, message, wparam, lparam);
}

int CWinInput::HandleMessage(t_root_message *message)
{
    // A disabled input skips whole ticks, so the key bytes, position and toggles keep their last
    // values until it is enabled again.
    if (message->code != 0 || !m_enabled.load())
        return 1;
    if (message->data == kKeyboardPoll) {
        // The key bytes are refreshed on every tick, the first one included, before the changes
        // are taken.
        ReadKeyboard();
        if (m_keyboardPrimed) {
            PollKeyboard();
        } else {
            // On the first tick, the previous keys copy the bytes just read and the pending
            // changes are drained without events. Keys held or changed before the first poll
            // therefore make no events.
            for (int code = 0; code < kScanCodeCount; ++code)
                m_previousKeys[code] = m_keys[code].load();
            TakeKeyChanges(false);
        }
        m_keyboardPrimed = 1;
    } else if (message->data == kMousePoll) {
        // When the window is not in the foreground, the tick ends here without priming, so the
        // first tick that does read the mouse only records the state.
        if (m_mouse && !m_mouse->Poll())
            return 1;
        if (m_mousePrimed) {
            PollMouse();
        } else {
            int x = 0, y = 0, buttons = 0;
            // The first mouse tick stores the position as the start of later moves and drains the
            // button changes without queueing them.
            GetMouse(&x, &y, &buttons);
            m_previousX = x;
            m_previousY = y;
            TakeButtonChanges(false);
        }
        m_mousePrimed = 1;
    }
    return 1;
}

int CWinInput::GetKey(int scan)
{
    // The mask keeps any int inside the table.
    return m_keys[scan & (kScanCodeCount - 1)].load();
}

void CWinInput::SetKey(int scan, int value)
{
    m_keys[scan & (kScanCodeCount - 1)].store(static_cast<uint8_t>(value));
}

int CWinInput::GetKeyboardState(unsigned char *out)
{
    for (int code = 0; code < kScanCodeCount; ++code)
        out[code] = m_keys[code].load();
    return 1;
}

int CWinInput::GetMouse(int *x, int *y, int *buttons)
{
    // The buttons come from the mouse reader. The position the reader wrote is then replaced by
    // the cursor that the window messages recorded.
    m_mouse->GetState(x, y, buttons);
    *x = m_cursorX.load();
    *y = m_cursorY.load();
    return 1;
}

int CWinInput::PopEvent(t_input_event *out, int)
{
    return m_events ? m_events->Pop(out) : 0;
}

void CWinInput::Flush()
{
    t_input_event discarded;
    // Pops until the queue is empty or gone.
    while (PopEvent(&discarded, 0)) {
    }
}

void CWinInput::SetEnabled(int enabled)
{
    m_enabled.store(enabled);
}

int CWinInput::GetWheel(int *out)
{
    *out = m_wheel.load();
    return 1;
}

int CWinInput::ReadKeyboard()
{
    unsigned char keys[kScanCodeCount];
    // The source fills a local copy first. Each byte is then stored atomically on its own, so a
    // reader sees every byte whole, but not all 256 from the same moment.
    m_source->ReadKeys(keys);
    for (int code = 0; code < kScanCodeCount; ++code)
        m_keys[code].store(keys[code]);
    return 1;
}

void CWinInput::Queue(const t_input_event &event)
{
    // A full queue drops the event: the main loop has stalled, and the next polls report
    // the state as it is then.
    m_events->Push(event);
}
