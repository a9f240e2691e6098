/*
 * Carries out the two timer polls of the window input. Each poll drains the source's change lists
 * in batches and stamps the events with the game time of the tick. The keyboard poll turns each
 * change into a key event carrying the Shift and Caps Lock state of its moment. The mouse poll
 * sends each button after a move to where it happened, then a move to the current cursor, then any
 * wheel. The previous keys, position and buttons are the state that the events are compared
 * against.
 */
#include "INPUT/win_input.h"

#include "OS/app_services.h"
#include "platform/input/key_characters.h"
#include "platform/win/window_messages.h"

using namespace platform;

namespace {

constexpr unsigned char kKeyDown = 0x80;
// Key or button changes taken from the source at a time, on the poll's stack.
constexpr int kChangesPerRead = 64;

t_input_event NewEvent(uint32_t type, float time)
{
    // Zero-initialising leaves every word the event type does not use at 0.
    t_input_event event = {};
    event.type = type;
    event.time = time;
    return event;
}

// Hands each change `read` gives (the source's ReadKeyChanges or ReadButtonChanges) to
// `take`, oldest first, until the source has none left.
template <typename T, typename Read, typename Take>
void TakeEachChange(Read read, Take take)
{
    T changes[kChangesPerRead];
    int count;
    // The source is read until it returns 0 or less. For example, 100 pending changes come as
    // reads of 64 and 36, and a third read ends the loop.
    while ((count = read(changes, kChangesPerRead)) > 0) {
        for (int i = 0; i < count; ++i)
            take(changes[i]);
    }
}

}  // namespace

void CWinInput::PollKeyboard()
{
    TakeKeyChanges(true);
}

void CWinInput::TakeKeyChanges(bool queue)
{
    // One time stamp covers every change taken in this tick.
    float time = g_AppServices->GameTime();
    TakeEachChange<t_key_change>(
        [this](t_key_change *changes, int capacity) { return m_source->ReadKeyChanges(changes, capacity); },
        [this, queue, time](const t_key_change &change) {
            int code = change.code & (kScanCodeCount - 1);
            if (queue)
                QueueKey(code, change.down, time);
            // The previous keys are updated after the event is queued, so a key's own event uses
            // the Shift state from before it, and later keys in the batch see it.
            m_previousKeys[code] = change.down ? kKeyDown : 0;
        });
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
    TakeButtonChanges(true);
    float time = g_AppServices->GameTime();
    int x = 0, y = 0, buttons = 0;
    GetMouse(&x, &y, &buttons);
    QueueMove(x, y, time);
    // Taking and zeroing in one step keeps a wheel message that arrives after this point for the
    // next poll.
    int32_t wheel = m_wheel.exchange(0);
    if (wheel != 0) {
        t_input_event event = NewEvent(INPUT_WHEEL, time);
        // Notches come from the delta by integer division: 240 gives 2, -120 gives -1.
        event.wheel = wheel / WHEEL_DELTA;
        Queue(event);
    }
}

void CWinInput::TakeButtonChanges(bool queue)
{
    float time = g_AppServices->GameTime();
    TakeEachChange<t_button_change>(
        [this](t_button_change *changes, int capacity) { return m_source->ReadButtonChanges(changes, capacity); },
        [this, queue, time](const t_button_change &change) {
            if (queue) {
                // The program takes a button's position from the moves before it.
                QueueMove(change.x, change.y, time);
                t_input_event event = NewEvent(change.down ? INPUT_BUTTONDOWN : INPUT_BUTTONUP, time);
                event.button = change.button;
                Queue(event);
            }
            // The running mask follows each change: from 1 (left down), right down gives 3, then
            // left up gives 2.
            m_previousButtons =
                change.down ? (m_previousButtons | change.button) : (m_previousButtons & ~change.button);
        });
}

void CWinInput::QueueMove(int32_t x, int32_t y, float time)
{
    // No event is queued for a position that has not changed, and the previous position moves only
    // when a move event is queued.
    if (x == m_previousX && y == m_previousY)
        return;
    t_input_event event = NewEvent(INPUT_MOUSEMOVE, time);
    event.x = x;
    event.y = y;
    event.prev_x = m_previousX;
    event.prev_y = m_previousY;
    Queue(event);
    m_previousX = x;
    m_previousY = y;
}
