/*
 * Tests the mouse poll using several sources. Buttons come from the fake source's change list, the
 * pointer from the window's WM_MOUSEMOVE messages, and the wheel from WM_MOUSEWHEEL or the SDL
 * window layer; focus is checked too. CSDLInput is then tested through SDL's queue. Each button
 * change carries a position. When that position differs from the pointer, the poll queues a move
 * there before the button and a move back afterwards. A reader that follows the moves therefore
 * sees every button where it happened. SdlQueueMouseTest pushes SDL events, pumps them to the
 * window, and polls once. t_click pairs each button with the position tracked from the moves
 * before it.
 */
#include "input_fixture.h"
#include "platform/input/sdl_input.h"

#include <SDL.h>

#include <ostream>

namespace {

using namespace platform;

TEST_F(InputTest, ButtonsComeOutInTheSourcesOrderEachAfterAMoveToWhereItHappened)
{
    MakeInput();
    PollMouse();
    // Changes at 0, 0 match the pointer and need no move. The middle press at 7, 8 needs one.
    m_source->buttonChanges = {{MOUSE_RIGHT, true, 0, 0},
                               {MOUSE_LEFT, true, 0, 0},
                               {MOUSE_MIDDLE, true, 7, 8},
                               {MOUSE_RIGHT, false, 7, 8}};
    PollMouse();
    m_source->buttonChanges = {{MOUSE_LEFT, false, 7, 8}, {MOUSE_MIDDLE, false, 7, 8}};
    PollMouse();
    std::vector<std::vector<int32_t>> got;
    for (const t_input_event &event : Drain()) {
        got.push_back({static_cast<int32_t>(event.type), event.button, event.x, event.y, event.prev_x, event.prev_y});
        EXPECT_EQ(event.time, 12.5f);
    }
    // Buttons are numbered right 2, left 1, middle 4. The first poll queues right and left down at
    // 0, 0; a move to 7, 8 from 0, 0; middle down; right up; and a move back. Both changes at 7, 8
    // share one move. The second poll repeats the pattern for left and middle up.
    EXPECT_EQ(got, (std::vector<std::vector<int32_t>>{{INPUT_BUTTONDOWN, 2, 0, 0, 0, 0},
                                                      {INPUT_BUTTONDOWN, 1, 0, 0, 0, 0},
                                                      {INPUT_MOUSEMOVE, 0, 7, 8, 0, 0},
                                                      {INPUT_BUTTONDOWN, 4, 0, 0, 0, 0},
                                                      {INPUT_BUTTONUP, 2, 0, 0, 0, 0},
                                                      // The cursor of the window's messages stayed at 0, 0.
                                                      {INPUT_MOUSEMOVE, 0, 0, 0, 7, 8},
                                                      {INPUT_MOUSEMOVE, 0, 7, 8, 0, 0},
                                                      {INPUT_BUTTONUP, 1, 0, 0, 0, 0},
                                                      {INPUT_BUTTONUP, 4, 0, 0, 0, 0},
                                                      {INPUT_MOUSEMOVE, 0, 0, 0, 7, 8}}));
}

TEST_F(InputTest, AMoveCarriesTheNewAndThePreviousPosition)
{
    MakeInput();
    SendMessage(m_window, WM_MOUSEMOVE, 0, MakeLParam(5, 6));
    PollMouse();  // only records
    SendMessage(m_window, WM_MOUSEMOVE, 0, MakeLParam(100, 20));
    // With two messages between polls, only the last position (-3, 470) is reported. Its previous
    // position is 5, 6, the one seen by the earlier poll. Negative or distant values pass through
    // unchanged.
    SendMessage(m_window, WM_MOUSEMOVE, 0, MakeLParam(-3, 470));
    PollMouse();
    // A poll with no new message adds no move.
    PollMouse();
    std::vector<t_input_event> events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, INPUT_MOUSEMOVE);
    EXPECT_EQ(events[0].x, -3);
    EXPECT_EQ(events[0].y, 470);
    EXPECT_EQ(events[0].prev_x, 5);
    EXPECT_EQ(events[0].prev_y, 6);
    EXPECT_EQ(events[0].button | events[0].wheel, 0);

    int x = 0, y = 0, buttons = -1;
    // GetMouse returns 1 with the last polled position and no buttons down.
    EXPECT_EQ(m_input->GetMouse(&x, &y, &buttons), 1);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 470);
    EXPECT_EQ(buttons, 0);
    // The window's own procedure still gets every message.
    EXPECT_EQ(WindowMessages(), (std::vector<uint32_t>(3, WM_MOUSEMOVE)));
}

// Places the signed delta in the high 16 bits of wParam, where WM_MOUSEWHEEL carries it. For
// example, -120 becomes 0xFF88 there.
WPARAM Wheel(int delta)
{
    return static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16;
}

TEST_F(InputTest, TheWheelGivesTheNotchesOfItsLastMessage)
{
    MakeInput();
    PollMouse();
    struct {
        int first, second;
        int notches;
    } const cases[] = {{120, 240, 2}, {240, -120, -1}, {120, -360, -3}};
    for (const auto &row : cases) {
        SendMessage(m_window, WM_MOUSEWHEEL, Wheel(row.first), 0);
        SendMessage(m_window, WM_MOUSEWHEEL, Wheel(row.second), 0);
        int stored = 0;
        // Before the poll, GetWheel shows the raw last delta; after the poll it reads 0.
        m_input->GetWheel(&stored);
        EXPECT_EQ(stored, row.second);
        PollMouse();
        // The second poll adds nothing because the first poll cleared the wheel.
        PollMouse();
        std::vector<t_input_event> events = Drain();
        ASSERT_EQ(events.size(), 1u) << row.second;
        EXPECT_EQ(events[0].type, INPUT_WHEEL);
        EXPECT_EQ(events[0].wheel, row.notches);
        m_input->GetWheel(&stored);
        EXPECT_EQ(stored, 0);
    }
}

TEST_F(InputTest, TheWheelOfTheWindowLayerReachesThePoll)
{
    MakeInput();
    PollMouse();
    SDL_Event wheel = {};
    wheel.type = SDL_MOUSEWHEEL;
    // The event names the SDL window behind m_window, so the window layer routes it to that
    // window.
    wheel.wheel.windowID = SDL_GetWindowID(GetSDLWindow(m_window));
    // Here y = -2 becomes a wheel of -2 notches.
    wheel.wheel.y = -2;
    ASSERT_EQ(SDL_PushEvent(&wheel), 1);
    PumpWindowMessages();
    PollMouse();
    std::vector<t_input_event> events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].wheel, -2);
}

TEST_F(InputTest, WithoutTheFocusTheMousePollSkipsItsTick)
{
    MakeInput();
    PollMouse();
    // Without focus the poll queues nothing. When focus returns, the move and the button come out
    // in the next poll, move first, with the previous x still 0.
    m_source->focused = false;
    m_source->buttonChanges = {{MOUSE_RIGHT, true, 9, 9}};
    SendMessage(m_window, WM_MOUSEMOVE, 0, MakeLParam(9, 9));
    PollMouse();
    EXPECT_TRUE(Drain().empty());
    m_source->focused = true;
    PollMouse();
    std::vector<t_input_event> events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, INPUT_MOUSEMOVE);
    EXPECT_EQ(events[0].prev_x, 0);
    EXPECT_EQ(events[1].type, INPUT_BUTTONDOWN);
}

// The mouse through SDL's own event queue and the window layer, as a person's reaches
// the game, several events between two polls.
class SdlQueueMouseTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        MakeInput(std::make_unique<CSDLInput>());
        PollMouse();
    }
    void TearDown() override
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        InputTest::TearDown();
    }

public:
    // SDL's events, queued as the desktop would.
    void Move(int x, int y)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = WindowId();
        event.motion.x = x;
        event.motion.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    void Button(uint32_t type, uint8_t button, int x, int y)
    {
        SDL_Event event = {};
        event.type = type;
        event.button.windowID = WindowId();
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // Press and release at the same spot, with no move between them.
    void Click(uint8_t button, int x, int y)
    {
        Button(SDL_MOUSEBUTTONDOWN, button, x, y);
        Button(SDL_MOUSEBUTTONUP, button, x, y);
    }

protected:
    uint32_t WindowId() { return SDL_GetWindowID(GetSDLWindow(m_window)); }
    // The window layer hands the queue to the window, then one poll runs.
    void Poll()
    {
        // Pumping first hands the pushed SDL events to the window, so the poll that follows sees
        // them.
        PumpWindowMessages();
        PollMouse();
    }
};

// A button event as the program takes it: at the pointer of the moves before it.
struct t_click {
    uint32_t type;
    int32_t button;
    int32_t x, y;
    bool operator==(const t_click &other) const
    {
        return type == other.type && button == other.button && x == other.x && y == other.y;
    }
};

std::ostream &operator<<(std::ostream &out, const t_click &click)
{
    return out << (click.type == INPUT_BUTTONDOWN ? "down " : "up ") << click.button << " at " << click.x << ","
               << click.y;
}

TEST_F(SdlQueueMouseTest, EachPressAndReleaseInOnePollArrivesOnceInOrderWhereItHappened)
{
    struct t_case {
        const char *name;
        void (*events)(SdlQueueMouseTest &);
        std::vector<t_click> clicks;
        int32_t endX, endY;
    };
    const t_case cases[] = {
        {"a click at A between moves to A and B",
         [](SdlQueueMouseTest &t) {
             t.Move(100, 200);
             t.Click(SDL_BUTTON_LEFT, 100, 200);
             t.Move(300, 400);
         },
         {{INPUT_BUTTONDOWN, 1, 100, 200}, {INPUT_BUTTONUP, 1, 100, 200}},
         300,
         400},
        {"two clicks at two places",
         [](SdlQueueMouseTest &t) {
             t.Move(10, 20);
             t.Click(SDL_BUTTON_LEFT, 10, 20);
             t.Move(30, 40);
             t.Click(SDL_BUTTON_LEFT, 30, 40);
         },
         {{INPUT_BUTTONDOWN, 1, 10, 20},
          {INPUT_BUTTONUP, 1, 10, 20},
          {INPUT_BUTTONDOWN, 1, 30, 40},
          {INPUT_BUTTONUP, 1, 30, 40}},
         30,
         40},
        {"right, then left, let go in the other order",
         [](SdlQueueMouseTest &t) {
             t.Move(5, 5);
             t.Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5);
             t.Move(6, 5);
             t.Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 6, 5);
             t.Move(7, 5);
             t.Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 7, 5);
             t.Move(8, 5);
             t.Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 8, 5);
         },
         {{INPUT_BUTTONDOWN, 2, 5, 5},
          {INPUT_BUTTONDOWN, 1, 6, 5},
          {INPUT_BUTTONUP, 2, 7, 5},
          {INPUT_BUTTONUP, 1, 8, 5}},
         8,
         5},
    };
    // x and y follow the pointer across all cases, so each case's first move must start where the
    // previous case ended.
    int32_t x = 0, y = 0;
    for (const t_case &test : cases) {
        test.events(*this);
        Poll();
        std::vector<t_click> clicks;
        for (const t_input_event &event : Drain()) {
            if (event.type == INPUT_MOUSEMOVE) {
                // Each move's previous position must equal the tracked pointer, which shows that
                // no move was lost or reordered.
                EXPECT_EQ(event.prev_x, x) << test.name;
                EXPECT_EQ(event.prev_y, y) << test.name;
                x = event.x;
                y = event.y;
            } else if (event.type == INPUT_BUTTONDOWN || event.type == INPUT_BUTTONUP) {
                // A button is placed at the tracked pointer, not at its own coordinates.
                clicks.push_back({event.type, event.button, x, y});
            }
        }
        // The third case shows that overlapping buttons are still each placed at their own spot.
        EXPECT_EQ(clicks, test.clicks) << test.name;
        EXPECT_EQ(x, test.endX) << test.name;
        EXPECT_EQ(y, test.endY) << test.name;
    }
}

TEST_F(SdlQueueMouseTest, AButtonLetGoAndPressedAgainInOnePollGoesUpAndDown)
{
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0);
    Poll();
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 0);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0);
    // An up followed by a down of the same button in one poll must not cancel out; both follow the
    // first down.
    Poll();
    std::vector<uint32_t> types;
    for (const t_input_event &event : Drain())
        types.push_back(event.type);
    EXPECT_EQ(types, (std::vector<uint32_t>{INPUT_BUTTONDOWN, INPUT_BUTTONUP, INPUT_BUTTONDOWN}));
}

}  // namespace
