/*
 * Implements the input source on SDL's event watch. HandleEvent folds each event into atomics
 * (per-key and button bit sets, motion totals, pointer position) and into two change logs. The
 * timer thread's polls read and clear these: ReadKeys and ReadMouse clear the pressed bits,
 * ReadMouse zeroes the motion, and the Read*Changes calls drain the logs. Characters are looked up
 * once at construction, since KeyCharacter needs the main thread.
 */
#include "platform/input/sdl_input.h"

#include "platform/input/key_characters.h"
#include "platform/input/task_keys.h"
#include "platform/win/keyboard_grab.h"

namespace platform {

namespace {

constexpr uint8_t kKeyDown = 0x80;
constexpr uint8_t kKeyPressed = 0x01;
// Example: the left button's down bit 1 shifts to its pressed bit 0x10.
constexpr int kPressedShift = 4;  // from a button's down bit to its pressed bit

int ButtonBit(uint8_t button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return MOUSE_LEFT;
    case SDL_BUTTON_RIGHT:
        return MOUSE_RIGHT;
    case SDL_BUTTON_MIDDLE:
        return MOUSE_MIDDLE;
    default:
        return 0;
    }
}

}  // namespace

CSDLInput::CSDLInput()
{
    for (int code = 0; code < kScanCodeCount; ++code)
        m_characters[code] = KeyCharacter(code);
    // The watch is registered last, so no event reaches HandleEvent before the character table is
    // filled.
    SDL_AddEventWatch(Watch, this);
}

CSDLInput::~CSDLInput()
{
    SDL_DelEventWatch(Watch, this);
}

int SDLCALL CSDLInput::Watch(void *source, SDL_Event *event)
{
    static_cast<CSDLInput *>(source)->HandleEvent(*event);
    return 1;
}

void CSDLInput::HandleEvent(const SDL_Event &event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        Key(event.key);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        Button(event.button);
        break;
    case SDL_MOUSEMOTION:
        // Motion adds up until ReadMouse takes it, so moves between two polls are not lost.
        m_dx.fetch_add(event.motion.xrel);
        m_dy.fetch_add(event.motion.yrel);
        m_pointerX.store(event.motion.x);
        m_pointerY.store(event.motion.y);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            m_focused.store(true);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            m_focused.store(false);
            // Only the buttons are let go: keys held when the focus goes keep their down bit.
            LetGoOfTheButtons();
        }
        break;
    default:
        break;
    }
}

void CSDLInput::Key(const SDL_KeyboardEvent &event)
{
    int code = ScanCodeFromSDL(event.keysym.scancode);
    // Code 0 is outside the table. Task-switch keys are dropped while they are off, releases
    // included.
    if (code == 0 || (TaskKeysOff() && IsTaskSwitchKey(event.keysym.scancode, event.keysym.mod)))
        return;
    // Only real changes go into the log: the keyboard's repeats of a held key do not.
    if (event.type == SDL_KEYDOWN) {
        // fetch_or sets down and pressed together, and the old value tells whether the key was
        // already down. A keyboard repeat finds it down and logs nothing.
        if ((m_keys[code].fetch_or(kKeyDown | kKeyPressed) & kKeyDown) == 0)
            m_keyChanges.Add({code, true});
    } else if (m_keys[code].fetch_and(static_cast<uint8_t>(~kKeyDown)) & kKeyDown) {
        // A release is logged only when the key was down. The pressed bit stays, so a tap not yet
        // read still reads down in ReadKeys.
        m_keyChanges.Add({code, false});
    }
}

void CSDLInput::Button(const SDL_MouseButtonEvent &event)
{
    int bit = ButtonBit(event.button);
    if (bit == 0)
        return;
    m_pointerX.store(event.x);
    m_pointerY.store(event.y);
    // As with the keys, only real changes go into the log.
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        // Sets the down bit and its pressed copy four bits up. The old down bit decides whether
        // this is a real press.
        if ((m_buttons.fetch_or(static_cast<uint8_t>(bit | (bit << kPressedShift))) & bit) == 0)
            m_buttonChanges.Add({bit, true, event.x, event.y});
    } else if (m_buttons.fetch_and(static_cast<uint8_t>(~bit)) & bit) {
        m_buttonChanges.Add({bit, false, event.x, event.y});
    }
}

void CSDLInput::LetGoOfTheButtons()
{
    // exchange clears the pressed bits as well. Each button that was down gets one release at the
    // last pointer position.
    uint8_t held = m_buttons.exchange(0);
    for (int bit : {MOUSE_LEFT, MOUSE_MIDDLE, MOUSE_RIGHT}) {
        if (held & bit)
            m_buttonChanges.Add({bit, false, m_pointerX.load(), m_pointerY.load()});
    }
}

void CSDLInput::ReadKeys(unsigned char keys[kScanCodeCount])
{
    for (int code = 0; code < kScanCodeCount; ++code) {
        // Clears only the pressed bit, so a key pressed and released since the last read still
        // reads down once.
        uint8_t state = m_keys[code].fetch_and(static_cast<uint8_t>(~kKeyPressed));
        keys[code] = (state & (kKeyDown | kKeyPressed)) ? kKeyDown : 0;
    }
}

int CSDLInput::ReadKeyChanges(t_key_change *changes, int capacity)
{
    return m_keyChanges.Read(changes, capacity);
}

int CSDLInput::ReadButtonChanges(t_button_change *changes, int capacity)
{
    return m_buttonChanges.Read(changes, capacity);
}

uint16_t CSDLInput::Character(int code)
{
    // The mask keeps any int within the table's 256 entries; 300, say, reads entry 44.
    return m_characters[code & (kScanCodeCount - 1)];
}

bool CSDLInput::ReadMouse(int *dx, int *dy, int *buttons)
{
    // While unfocused nothing is cleared, so motion and presses wait for the focus to come back.
    if (!m_focused.load())
        return false;
    *dx = m_dx.exchange(0);
    *dy = m_dy.exchange(0);
    // Keeps the down bits and clears the pressed ones. Example: left pressed and released since
    // the last read leaves 0x10, which reads as MOUSE_LEFT.
    uint8_t state = m_buttons.fetch_and(MOUSE_LEFT | MOUSE_RIGHT | MOUSE_MIDDLE);
    *buttons = (state | (state >> kPressedShift)) & (MOUSE_LEFT | MOUSE_RIGHT | MOUSE_MIDDLE);
    return true;
}

bool CSDLInput::CapsLockOn()
{
    // Taken from SDL's modifier state, not the key bits: those tell whether the key is held, not
    // whether the lock is on.
    return (SDL_GetModState() & KMOD_CAPS) != 0;
}

}  // namespace platform
