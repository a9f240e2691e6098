#include "INPUT/win_input.h"

#include "OS/app_services.h"
#include "platform/input/key_characters.h"
#include "platform/win/window_messages.h"

using namespace platform;

namespace {

constexpr unsigned char kKeyDown = 0x80;
// Key changes taken from the source at a time, on the poll's stack.
constexpr int kChangesPerRead = 64;

// Buttons in the order their events go out when several change in one poll.
const int kButtonOrder[] = {MOUSE_LEFT, MOUSE_MIDDLE, MOUSE_RIGHT};

t_input_event NewEvent(uint32_t type, float time)
{
    t_input_event event = {};
    event.type = type;
    event.time = time;
    return event;
}

}  // namespace

void CWinInput::PollKeyboard()
{
    TakeKeyChanges(true);
}

void CWinInput::TakeKeyChanges(bool queue)
{
    float time = g_AppServices->GameTime();
    t_key_change changes[kChangesPerRead];
    int count;
    while ((count = m_source->ReadKeyChanges(changes, kChangesPerRead)) > 0) {
        for (int i = 0; i < count; ++i) {
            int code = changes[i].code & (kScanCodeCount - 1);
            bool down = changes[i].down;
            if (queue)
                QueueKey(code, down, time);
            m_previousKeys[code] = down ? kKeyDown : 0;
        }
    }
}

void CWinInput::QueueKey(int code, bool down, float time)
{
    // Only letters follow Shift and Caps Lock; every other key gives its unshifted
    // character.
    bool upperCase = (m_previousKeys[SCAN_LSHIFT] & kKeyDown) || (m_previousKeys[SCAN_RSHIFT] & kKeyDown) ||
                     m_toggles[SCAN_CAPSLOCK];
    uint16_t character = m_source->Character(code);
    t_input_event event = NewEvent(down ? INPUT_KEYDOWN : INPUT_KEYUP, time);
    event.scan = code;
    event.character = upperCase ? UpperCaseCp1252(character) : character;
    if (down)
        m_toggles[code] ^= 1;
    Queue(event);
}

void CWinInput::PollMouse()
{
    float time = g_AppServices->GameTime();
    int x = 0, y = 0, buttons = 0;
    GetMouse(&x, &y, &buttons);
    if (x != m_previousX || y != m_previousY) {
        t_input_event event = NewEvent(INPUT_MOUSEMOVE, time);
        event.x = x;
        event.y = y;
        event.prev_x = m_previousX;
        event.prev_y = m_previousY;
        Queue(event);
    }
    int32_t wheel = m_wheel.exchange(0);
    if (wheel != 0) {
        t_input_event event = NewEvent(INPUT_WHEEL, time);
        event.wheel = wheel / WHEEL_DELTA;
        Queue(event);
    }
    if (buttons == m_previousButtons)
        return;
    for (int button : kButtonOrder) {
        bool now = (buttons & button) != 0;
        bool before = (m_previousButtons & button) != 0;
        if (now == before)
            continue;
        t_input_event event = NewEvent(now ? INPUT_BUTTONDOWN : INPUT_BUTTONUP, time);
        event.button = button;
        Queue(event);
    }
}
