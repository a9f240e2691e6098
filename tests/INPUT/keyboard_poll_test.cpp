/*
 * Tests how keyboard polls turn key state into events. The fixture's fake source covers edges,
 * enabling and Caps Lock; platform::CSDLInput covers real SDL scancodes and characters. Events are
 * reduced by Keys to t_key triples of type, scan code and character, which have == and << so gtest
 * can compare and print them. SdlKeyboardTest hands key events straight to CSDLInput::HandleEvent.
 * SdlQueueKeyboardTest instead pushes them onto SDL's own queue for the poll to read. Both
 * fixtures take a first poll in SetUp, so later polls report only changes.
 */
#include "input_fixture.h"

#include "platform/input/sdl_input.h"

#include <SDL.h>

#include <string>

namespace {

using platform::kNoCharacter;

// Only the fields compared here; positions, button and wheel are checked separately where a test
// needs them.
struct t_key {
    uint32_t type;
    int32_t scan;
    int32_t character;
};

// Keeps the order of the events, so a comparison of the vectors also checks their order.
std::vector<t_key> Keys(const std::vector<t_input_event> &events)
{
    std::vector<t_key> keys;
    for (const t_input_event &event : events)
        keys.push_back({event.type, event.scan, event.character});
    return keys;
}

bool operator==(const t_key &a, const t_key &b)
{
    return a.type == b.type && a.scan == b.scan && a.character == b.character;
}

std::ostream &operator<<(std::ostream &out, const t_key &key)
{
    return out << "{" << key.type << ", " << key.scan << ", " << key.character << "}";
}

TEST_F(InputTest, KeysGiveOneEventWhenTheyGoDownAndOneWhenTheyComeUp)
{
    MakeInput();
    m_source->keys[30] = 0x80;  // held since before the first poll
    m_source->keys[59] = 0x80;
    // Keys already down at the first poll become the starting state and queue no event.
    PollKeyboard();
    EXPECT_TRUE(Drain().empty());

    m_source->keys[59] = 0;
    m_source->keys[72] = 0x80;
    PollKeyboard();
    // The two extra polls see no change and add nothing, so each edge appears exactly once.
    PollKeyboard();
    PollKeyboard();
    std::vector<t_input_event> events = Drain();
    // Here only scan 30 gives a character; the up of 59 and the down of 72 carry kNoCharacter.
    EXPECT_EQ(Keys(events), (std::vector<t_key>{{INPUT_KEYUP, 59, kNoCharacter}, {INPUT_KEYDOWN, 72, kNoCharacter}}));
    for (const t_input_event &event : events) {
        // The time comes from m_services.time, which this test leaves at 12.5.
        EXPECT_EQ(event.time, 12.5f);
        EXPECT_EQ(event.prev_x | event.prev_y | event.button | event.wheel, 0);
    }
    EXPECT_EQ(m_input->GetKey(72), 0x80);
    // Code 72 + 256 reads the same state as 72.
    EXPECT_EQ(m_input->GetKey(72 + 256), 0x80);
    EXPECT_EQ(m_input->GetKey(59), 0);

    m_source->keys[30] = 0;
    PollKeyboard();
    EXPECT_EQ(Keys(Drain()), (std::vector<t_key>{{INPUT_KEYUP, 30, 'a'}}));
}

TEST_F(InputTest, WhileDisabledNothingIsPolledAndThePreviousStateStays)
{
    MakeInput();
    PollKeyboard();
    PollMouse();
    // While disabled, both polls skip entirely: no events are queued and GetKey keeps the old up
    // state of scan 30.
    m_input->SetEnabled(0);
    m_source->keys[30] = 0x80;
    m_source->buttonChanges = {{platform::MOUSE_LEFT, true, 0, 0}};
    PollKeyboard();
    PollMouse();
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(m_input->GetKey(30), 0);

    m_input->SetEnabled(1);
    // Once re-enabled, the next polls report the key and button changes made meanwhile, keyboard
    // before mouse as polled.
    PollKeyboard();
    PollMouse();
    std::vector<t_input_event> events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, INPUT_KEYDOWN);
    EXPECT_EQ(events[1].type, INPUT_BUTTONDOWN);
}

TEST_F(InputTest, CapsLockOnAtTheStartMakesLettersCapitals)
{
    // The source is swapped before MakeInput so Caps Lock is already on at the first poll.
    // m_source keeps a raw pointer to the object the input now owns.
    auto source = std::make_unique<CFakeSource>();
    source->capsLock = true;
    m_source = source.get();
    MakeInput(std::move(source));
    PollKeyboard();
    m_source->keys[30] = 0x80;
    PollKeyboard();
    m_source->keys[58] = 0x80;  // Caps Lock off again
    PollKeyboard();
    m_source->keys[30] = 0;
    PollKeyboard();
    // The up of scan 30 carries 'a', not 'A', because the Caps Lock press at 58 turned the lock
    // off between the down and the up.
    EXPECT_EQ(Keys(Drain()), (std::vector<t_key>{{INPUT_KEYDOWN, 30, 'A'},
                                                  {INPUT_KEYDOWN, 58, kNoCharacter},
                                                  {INPUT_KEYUP, 30, 'a'}}));
}

// The real keyboard, on the offscreen driver's US keymap.
class SdlKeyboardTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        // m_sdl keeps a raw pointer so the tests can still feed the source events after ownership
        // moves into the input.
        auto source = std::make_unique<platform::CSDLInput>();
        m_sdl = source.get();
        MakeInput(std::move(source));
        PollKeyboard();
    }

    // Only type and scancode are filled in, and the event bypasses SDL's queue.
    void Key(uint32_t type, SDL_Scancode key)
    {
        SDL_Event event = {};
        event.type = type;
        event.key.keysym.scancode = key;
        m_sdl->HandleEvent(event);
    }
    // Pressed and released between two polls.
    void Tap(SDL_Scancode key)
    {
        Key(SDL_KEYDOWN, key);
        Key(SDL_KEYUP, key);
        // Two polls per tap, so a key pressed and released before one poll can still show both its
        // down and its up.
        PollKeyboard();
        PollKeyboard();
    }

    platform::CSDLInput *m_sdl = nullptr;
};

TEST_F(SdlKeyboardTest, ATapBetweenTwoPollsStillGoesDownAndUp)
{
    Tap(SDL_SCANCODE_A);
    EXPECT_EQ(Keys(Drain()), (std::vector<t_key>{{INPUT_KEYDOWN, 30, 'a'}, {INPUT_KEYUP, 30, 'a'}}));
}

TEST_F(SdlKeyboardTest, OnlyLettersFollowShiftAndCapsLock)
{
    Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT);
    // Shift goes down in its own poll, so it is held while A and 1 are tapped.
    PollKeyboard();
    Tap(SDL_SCANCODE_A);
    Tap(SDL_SCANCODE_1);
    Key(SDL_KEYUP, SDL_SCANCODE_LSHIFT);
    PollKeyboard();
    Tap(SDL_SCANCODE_CAPSLOCK);
    Tap(SDL_SCANCODE_A);
    Tap(SDL_SCANCODE_CAPSLOCK);
    Tap(SDL_SCANCODE_A);
    Tap(SDL_SCANCODE_F1);
    Tap(SDL_SCANCODE_RETURN);
    Tap(SDL_SCANCODE_KP_ENTER);
    std::vector<t_key> downs;
    for (const t_key &key : Keys(Drain())) {
        if (key.type == INPUT_KEYDOWN)
            downs.push_back(key);
    }
    // Shift makes 'A' but leaves '1' unchanged. Each Caps Lock tap flips letters. F1 has no
    // character. Return and keypad Enter share scan 28 and character 13.
    EXPECT_EQ(downs, (std::vector<t_key>{{INPUT_KEYDOWN, 42, kNoCharacter},
                                         {INPUT_KEYDOWN, 30, 'A'},
                                         {INPUT_KEYDOWN, 2, '1'},
                                         {INPUT_KEYDOWN, 58, kNoCharacter},
                                         {INPUT_KEYDOWN, 30, 'A'},
                                         {INPUT_KEYDOWN, 58, kNoCharacter},
                                         {INPUT_KEYDOWN, 30, 'a'},
                                         {INPUT_KEYDOWN, 59, kNoCharacter},
                                         {INPUT_KEYDOWN, 28, 13},
                                         {INPUT_KEYDOWN, 28, 13}}));
}

// Keys typed through SDL's own event queue, as a person's reach the game, several of
// them between two polls.
class SdlQueueKeyboardTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        MakeInput(std::make_unique<platform::CSDLInput>());
        PollKeyboard();
    }
    void TearDown() override
    {
        // SDL's event queue is global, so anything a test left unread is flushed before the next
        // test starts.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        InputTest::TearDown();
    }

    static void Push(uint32_t type, SDL_Scancode key)
    {
        SDL_Event event = {};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = key;
        // A failed ASSERT in a void helper only returns from the helper; the calling test
        // continues.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    static void Tap(SDL_Scancode key)
    {
        Push(SDL_KEYDOWN, key);
        Push(SDL_KEYUP, key);
    }

    // The characters of the key-down events, in the order they were queued.
    std::string Typed()
    {
        // Key-ups and keys without a character are skipped, so each tap adds at most one
        // character.
        std::string typed;
        for (const t_key &key : Keys(Drain())) {
            if (key.type == INPUT_KEYDOWN && key.character != kNoCharacter)
                typed += static_cast<char>(key.character);
        }
        return typed;
    }
};

TEST_F(SdlQueueKeyboardTest, KeysTypedBetweenTwoPollsComeOutInTheOrderTypedEachOnce)
{
    struct t_case {
        std::vector<SDL_Scancode> keys;
        const char *typed;
    };
    const t_case cases[] = {
        // a, b, c and d lie at scan codes 30, 48, 46 and 32.
        {{SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_C, SDL_SCANCODE_D}, "abcd"},
        {{SDL_SCANCODE_M, SDL_SCANCODE_Y, SDL_SCANCODE_T, SDL_SCANCODE_O, SDL_SCANCODE_W, SDL_SCANCODE_N}, "mytown"},
        {{SDL_SCANCODE_L, SDL_SCANCODE_O, SDL_SCANCODE_O, SDL_SCANCODE_P}, "loop"},
        {{SDL_SCANCODE_E, SDL_SCANCODE_E, SDL_SCANCODE_E}, "eee"},
    };
    for (const t_case &test : cases) {
        for (SDL_Scancode key : test.keys)
            Tap(key);
        // One poll per case, so all taps of a word wait together in SDL's queue. "loop" and "eee"
        // check that a repeated key counts once per tap.
        PollKeyboard();
        EXPECT_EQ(Typed(), test.typed);
    }
}

TEST_F(SdlQueueKeyboardTest, EachKeyHasTheShiftItWasTypedWith)
{
    // "HoMe": Shift held for the H, let go for the o, held again for the M, all in one poll.
    Push(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT);
    Tap(SDL_SCANCODE_H);
    Push(SDL_KEYUP, SDL_SCANCODE_LSHIFT);
    Tap(SDL_SCANCODE_O);
    Push(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT);
    Tap(SDL_SCANCODE_M);
    Push(SDL_KEYUP, SDL_SCANCODE_RSHIFT);
    Tap(SDL_SCANCODE_E);
    PollKeyboard();
    EXPECT_EQ(Typed(), "HoMe");

    // A Shift tapped in one poll does not hold over into the next.
    Tap(SDL_SCANCODE_LSHIFT);
    PollKeyboard();
    Tap(SDL_SCANCODE_A);
    PollKeyboard();
    // 'a' rather than 'A' shows that the Shift tapped in the previous poll was released within
    // that poll.
    EXPECT_EQ(Typed(), "a");
}

TEST_F(SdlQueueKeyboardTest, APressAndReleaseInOnePollGoDownAndUpInThatPoll)
{
    Tap(SDL_SCANCODE_ESCAPE);
    PollKeyboard();
    // Escape arrives as scan 1 with character 27, down and up in the same poll.
    EXPECT_EQ(Keys(Drain()), (std::vector<t_key>{{INPUT_KEYDOWN, 1, 27}, {INPUT_KEYUP, 1, 27}}));
    // A held key repeats in SDL's queue but goes down once.
    Push(SDL_KEYDOWN, SDL_SCANCODE_X);
    Push(SDL_KEYDOWN, SDL_SCANCODE_X);
    // The second down of X in this poll, and the one in the next poll, add no events.
    PollKeyboard();
    Push(SDL_KEYDOWN, SDL_SCANCODE_X);
    Push(SDL_KEYUP, SDL_SCANCODE_X);
    PollKeyboard();
    EXPECT_EQ(Keys(Drain()), (std::vector<t_key>{{INPUT_KEYDOWN, 45, 'x'}, {INPUT_KEYUP, 45, 'x'}}));
}

}  // namespace
