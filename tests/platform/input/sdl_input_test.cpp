/*
 * Checks CSDLInput, which takes SDL events through HandleEvent or from SDL's own queue and keeps
 * the key and mouse state that the game polls. ReadKeys fills kScanCodeCount bytes, with 0x80
 * meaning down. ReadMouse returns the motion summed since the last read, plus the buttons.
 * ReadButtonChanges lists presses and releases with their positions. A press that is released
 * between two reads shows once, and losing the focus makes the mouse unreadable and lets its
 * buttons go. SetUp starts video before the source is created.
 */
#include "platform/input/sdl_input.h"

#include "platform/win/keyboard_grab.h"
#include "sdl_video.h"

#include <gtest/gtest.h>

#include <memory>

using namespace platform;

namespace {

// All fields other than type, scancode and mod stay zero.
SDL_Event KeyEvent(uint32_t type, SDL_Scancode key, uint16_t mods = KMOD_NONE)
{
    SDL_Event event = {};
    event.type = type;
    event.key.keysym.scancode = key;
    event.key.keysym.mod = mods;
    return event;
}

SDL_Event ButtonEvent(uint32_t type, uint8_t button)
{
    SDL_Event event = {};
    event.type = type;
    event.button.button = button;
    return event;
}

SDL_Event FocusEvent(uint8_t kind)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    return event;
}

class SdlInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartVideo();
        m_input = std::make_unique<CSDLInput>();
    }

    // Each call is a full poll, so it uses up a tap that was latched for one read.
    unsigned char Key(int code)
    {
        unsigned char keys[kScanCodeCount];
        m_input->ReadKeys(keys);
        return keys[code];
    }

    int Buttons()
    {
        // buttons starts at -1 so that a ReadMouse that writes nothing shows up. The motion is
        // read, and so reset, but not checked.
        int dx = 0, dy = 0, buttons = -1;
        EXPECT_TRUE(m_input->ReadMouse(&dx, &dy, &buttons));
        return buttons;
    }

    std::unique_ptr<CSDLInput> m_input;
};

TEST_F(SdlInput, AKeyReadsDownWhileHeldAndATapReadsDownOnce)
{
    m_input->HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A));
    EXPECT_EQ(Key(30), 0x80);
    EXPECT_EQ(Key(30), 0x80);
    m_input->HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_A));
    EXPECT_EQ(Key(30), 0);

    // Pressed and released between two reads.
    m_input->HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_HOME));
    m_input->HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_HOME));
    // A tap between reads reads down once, then up on the next read.
    EXPECT_EQ(Key(199), 0x80);
    EXPECT_EQ(Key(199), 0);

    // Keys outside the table change nothing.
    m_input->HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LGUI));
    // LGUI has no entry in the table. A was already released and the Home tap is used up, so every
    // byte reads 0.
    unsigned char keys[kScanCodeCount];
    m_input->ReadKeys(keys);
    for (int code = 0; code < kScanCodeCount; ++code)
        EXPECT_EQ(keys[code], 0) << code;
}

TEST_F(SdlInput, WhileTheTaskKeysAreOffTheirEventsNeverReachTheKeys)
{
    // With the task keys off, the Alt and Ctrl+Esc presses are dropped before they reach the
    // table, but Ctrl+Tab still reaches it.
    SetTaskKeysOff(nullptr, true);
    m_input->HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT));
    m_input->HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, KMOD_LCTRL));
    m_input->HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_TAB, KMOD_LCTRL));
    EXPECT_EQ(Key(56), 0);
    EXPECT_EQ(Key(1), 0);
    EXPECT_EQ(Key(15), 0x80);  // Ctrl+Tab goes through
    SetTaskKeysOff(nullptr, false);

    m_input->HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT));
    EXPECT_EQ(Key(56), 0x80);
}

TEST_F(SdlInput, ButtonsAndMotionAsTheMousePollReadsThem)
{
    EXPECT_EQ(Buttons(), 0);
    m_input->HandleEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE));
    m_input->HandleEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    m_input->HandleEvent(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));  // a click between reads
    m_input->HandleEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1));  // no such button here
    // The left click reads as down once even though it was already released. X1 adds no bit.
    EXPECT_EQ(Buttons(), MOUSE_LEFT | MOUSE_MIDDLE);
    EXPECT_EQ(Buttons(), MOUSE_MIDDLE);
    m_input->HandleEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
    EXPECT_EQ(Buttons(), MOUSE_MIDDLE | MOUSE_RIGHT);

    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 3;
    motion.motion.yrel = -2;
    // Motion adds up: two moves of (3, -2) read as (6, -4), and the next read gives (0, 0).
    m_input->HandleEvent(motion);
    m_input->HandleEvent(motion);
    int dx = 0, dy = 0, buttons = 0;
    ASSERT_TRUE(m_input->ReadMouse(&dx, &dy, &buttons));
    EXPECT_EQ(dx, 6);
    EXPECT_EQ(dy, -4);
    ASSERT_TRUE(m_input->ReadMouse(&dx, &dy, &buttons));
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

TEST_F(SdlInput, WithoutTheFocusTheMouseCannotBeReadAndItsButtonsAreLetGo)
{
    SDL_Event press = ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    press.button.x = 40;
    press.button.y = 50;
    m_input->HandleEvent(press);
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 60;
    motion.motion.y = 70;
    m_input->HandleEvent(motion);
    m_input->HandleEvent(FocusEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    int dx = 0, dy = 0, buttons = -1;
    // ReadMouse returns false and leaves buttons at -1.
    EXPECT_FALSE(m_input->ReadMouse(&dx, &dy, &buttons));
    EXPECT_EQ(buttons, -1);
    m_input->HandleEvent(FocusEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(Buttons(), 0);
    // The release the window never saw comes where the pointer was last.
    t_button_change changes[4];
    // There are two changes: the press at (40, 50), and a release at the last motion position (60,
    // 70).
    ASSERT_EQ(m_input->ReadButtonChanges(changes, 4), 2);
    EXPECT_TRUE(changes[0].button == MOUSE_LEFT && changes[0].down && changes[0].x == 40 && changes[0].y == 50);
    EXPECT_TRUE(changes[1].button == MOUSE_LEFT && !changes[1].down && changes[1].x == 60 && changes[1].y == 70);
}

TEST_F(SdlInput, EventsReachTheSourceAsSdlQueuesThem)
{
    SDL_Event down = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F1);
    // The event goes through SDL's queue, not HandleEvent, yet the next poll sees F1 down.
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    EXPECT_EQ(Key(59), 0x80);
    EXPECT_EQ(m_input->Character(30), 'a');

    // A source that is gone no longer watches.
    m_input.reset();
    SDL_Event up = KeyEvent(SDL_KEYUP, SDL_SCANCODE_F1);
    ASSERT_EQ(SDL_PushEvent(&up), 1);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

}  // namespace
