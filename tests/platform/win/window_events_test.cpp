/*
 * Checks how TranslateEvent turns one SDL event into up to kMaxMessagesPerEvent Windows-style
 * messages, given the client size and the last size report. That report is state carried from call
 * to call, so the size test runs its events in order on one t_size_report. Helpers build zeroed
 * SDL events and copy the result into a vector, and each test compares message, wparam and the
 * halves of lparam.
 */
#include "platform/win/window_events.h"

#include <SDL_keyboard.h>

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

// Starting from a zeroed event means fields this kind does not set read as 0; data1 and data2
// carry a size or a position.
SDL_Event WindowEvent(uint8_t kind, int data1 = 0, int data2 = 0)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

SDL_Event ButtonEvent(uint32_t type, uint8_t button, int x, int y)
{
    SDL_Event event = {};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// The client size defaults to 800 x 600; only the first count entries of the out array are filled,
// so only those are copied.
std::vector<t_window_message> Translate(const SDL_Event &event, t_size_report *lastSize, int clientWidth = 800,
                                        int clientHeight = 600)
{
    t_window_message out[kMaxMessagesPerEvent];
    int count = TranslateEvent(event, clientWidth, clientHeight, lastSize, out);
    return std::vector<t_window_message>(out, out + count);
}

// A size report is exactly one WM_SIZE, with the size kind in wparam, the width in lparam's low
// word and the height in its high word.
void ExpectSize(const std::vector<t_window_message> &messages, uint32_t kind, int width, int height)
{
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_SIZE);
    EXPECT_EQ(messages[0].wparam, kind);
    EXPECT_EQ(LowWord(messages[0].lparam), static_cast<unsigned>(width));
    EXPECT_EQ(HighWord(messages[0].lparam), static_cast<unsigned>(height));
}

TEST(WindowEvents, SizeMessagesGoOutOnlyWhenKindOrSizeChange)
{
    // The report starts at 640 x 480, so the first 800 x 600 change differs and goes out; the
    // identical event after it is dropped.
    t_size_report last = {SIZE_RESTORED, 640, 480};
    ExpectSize(Translate(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), &last), SIZE_RESTORED, 800, 600);
    EXPECT_TRUE(Translate(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), &last).empty());

    // Minimised: no size from SDL, 0 x 0 as the desktop reports it; sizes meanwhile repeat it.
    ExpectSize(Translate(WindowEvent(SDL_WINDOWEVENT_MINIMIZED), &last), SIZE_MINIMIZED, 0, 0);
    EXPECT_TRUE(Translate(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), &last).empty());
    // A restore carries no size of its own, so the message gives the client size passed in, here
    // the default 800 x 600.
    ExpectSize(Translate(WindowEvent(SDL_WINDOWEVENT_RESTORED), &last), SIZE_RESTORED, 800, 600);

    // One maximise arrives as a state event and a size event: one message.
    ExpectSize(Translate(WindowEvent(SDL_WINDOWEVENT_MAXIMIZED), &last, 1024, 768), SIZE_MAXIMIZED, 1024, 768);
    // Maximise already reported 1024 x 768 with kind SIZE_MAXIMIZED, so this size event matches
    // the report and sends nothing.
    EXPECT_TRUE(Translate(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 768), &last, 1024, 768).empty());
    ExpectSize(Translate(WindowEvent(SDL_WINDOWEVENT_RESTORED), &last), SIZE_RESTORED, 800, 600);
}

TEST(WindowEvents, WindowStateEventsBecomeTheirMessages)
{
    t_size_report last = {SIZE_RESTORED, 800, 600};
    struct {
        uint8_t kind;
        std::vector<uint32_t> messages;
        std::vector<WPARAM> wparams;
    } const cases[] = {
        {SDL_WINDOWEVENT_EXPOSED, {WM_PAINT}, {0}},
        {SDL_WINDOWEVENT_CLOSE, {WM_CLOSE}, {0}},
        {SDL_WINDOWEVENT_FOCUS_GAINED, {WM_ACTIVATEAPP, WM_SETFOCUS}, {1, 0}},
        {SDL_WINDOWEVENT_FOCUS_LOST, {WM_KILLFOCUS, WM_ACTIVATEAPP}, {0, 0}},
        {SDL_WINDOWEVENT_SHOWN, {}, {}},
        {SDL_WINDOWEVENT_HIDDEN, {}, {}},
        {SDL_WINDOWEVENT_ENTER, {}, {}},
    };
    // The order is checked index by index: focus gained sends WM_ACTIVATEAPP with wparam 1 before
    // WM_SETFOCUS, focus lost sends WM_KILLFOCUS before WM_ACTIVATEAPP with 0, and shown, hidden
    // and enter send nothing.
    for (const auto &row : cases) {
        std::vector<t_window_message> got = Translate(WindowEvent(row.kind), &last);
        ASSERT_EQ(got.size(), row.messages.size()) << "SDL window event " << int(row.kind);
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].message, row.messages[i]) << "SDL window event " << int(row.kind);
            EXPECT_EQ(got[i].wparam, row.wparams[i]) << "SDL window event " << int(row.kind);
        }
    }
}

TEST(WindowEvents, MoveCarriesSignedCoordinates)
{
    t_size_report last = {};
    std::vector<t_window_message> got = Translate(WindowEvent(SDL_WINDOWEVENT_MOVED, -5, 20), &last);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_MOVE);
    // -5 must come back negative, so the x half of lparam keeps its sign.
    EXPECT_EQ(XFromLParam(got[0].lparam), -5);
    EXPECT_EQ(YFromLParam(got[0].lparam), 20);
}

TEST(WindowEvents, MouseMessagesCarryButtonsModifiersAndPosition)
{
    t_size_report last = {};
    // Modifiers come from SDL's keyboard state rather than from the event, so it is set first;
    // left Ctrl and right Shift map to MK_CONTROL and MK_SHIFT whatever their side.
    SDL_SetModState(static_cast<SDL_Keymod>(KMOD_LCTRL | KMOD_RSHIFT));

    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_MMASK;
    motion.motion.x = 12;
    motion.motion.y = 34;
    std::vector<t_window_message> got = Translate(motion, &last);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(got[0].wparam, MK_LBUTTON | MK_MBUTTON | MK_CONTROL | MK_SHIFT);
    EXPECT_EQ(XFromLParam(got[0].lparam), 12);
    EXPECT_EQ(YFromLParam(got[0].lparam), 34);

    // Cleared so that the button cases' wparam holds button flags only: a press carries its own MK
    // flag and a release carries 0.
    SDL_SetModState(KMOD_NONE);
    struct {
        uint32_t type;
        uint8_t button;
        uint32_t message;
        WPARAM wparam;
    } const cases[] = {
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, WM_LBUTTONDOWN, MK_LBUTTON},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, WM_LBUTTONUP, 0},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, WM_RBUTTONDOWN, MK_RBUTTON},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, WM_RBUTTONUP, 0},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, WM_MBUTTONDOWN, MK_MBUTTON},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, WM_MBUTTONUP, 0},
    };
    for (const auto &row : cases) {
        got = Translate(ButtonEvent(row.type, row.button, -3, 7), &last);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].message, row.message);
        EXPECT_EQ(got[0].wparam, row.wparam) << "message " << row.message;
        EXPECT_EQ(XFromLParam(got[0].lparam), -3);
        EXPECT_EQ(YFromLParam(got[0].lparam), 7);
    }
}

TEST(WindowEvents, InputTheLayerDoesNotReadIsPassedOnWhole)
{
    t_size_report last = {};
    SDL_Event key = {};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    SDL_Event wheel = {};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.x = -1;  // horizontal only
    SDL_Event text = {};
    text.type = SDL_TEXTINPUT;
    SDL_Event sideButton = ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 0, 0);
    // The key, the horizontal-only wheel, text input and the side button are not mapped, so each
    // goes out as WM_SDLEVENT whose lparam is the address of the very event passed in.
    for (const SDL_Event *event : {&key, &wheel, &text, &sideButton}) {
        std::vector<t_window_message> got = Translate(*event, &last);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].message, WM_SDLEVENT);
        EXPECT_EQ(reinterpret_cast<const SDL_Event *>(got[0].lparam), event);
    }
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    // SDL_QUIT gives no message at all.
    EXPECT_TRUE(Translate(quit, &last).empty());
}

TEST(WindowEvents, TheVerticalWheelGivesItsDeltaInNotchesOf120)
{
    t_size_report last = {};
    struct {
        int y;
        uint32_t direction;
        int delta;
    } const cases[] = {
        {1, SDL_MOUSEWHEEL_NORMAL, 120},
        {-2, SDL_MOUSEWHEEL_NORMAL, -240},
        {1, SDL_MOUSEWHEEL_FLIPPED, -120},
        {1000, SDL_MOUSEWHEEL_NORMAL, 273 * 120},  // the most a 16-bit delta holds
        {-1000, SDL_MOUSEWHEEL_NORMAL, -273 * 120},
    };
    // The delta is y times 120, negated when the wheel is flipped, and held at 273 notches: 273 x
    // 120 = 32760 fits a signed 16-bit value (at most 32767), while 274 x 120 = 32880 does not.
    for (const auto &row : cases) {
        SDL_Event wheel = {};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.y = row.y;
        wheel.wheel.direction = row.direction;
        wheel.wheel.mouseX = 12;
        wheel.wheel.mouseY = -5;
        std::vector<t_window_message> got = Translate(wheel, &last);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].message, WM_MOUSEWHEEL);
        EXPECT_EQ(static_cast<int16_t>(HighWord(got[0].wparam)), row.delta) << "y " << row.y;
        EXPECT_EQ(XFromLParam(got[0].lparam), 12);
        // The position comes from mouseX and mouseY and keeps its sign, so -5 stays -5.
        EXPECT_EQ(YFromLParam(got[0].lparam), -5);
    }
}

TEST(WindowEvents, EventsNameTheirWindow)
{
    SDL_Event event = {};
    event.type = SDL_KEYUP;
    event.key.windowID = 7;
    // EventWindowId reads windowID from key and button events alike.
    EXPECT_EQ(EventWindowId(event), 7u);
    event = ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 0);
    event.button.windowID = 3;
    EXPECT_EQ(EventWindowId(event), 3u);
    event = {};
    event.type = SDL_QUIT;
    // SDL_QUIT names no window and gives 0.
    EXPECT_EQ(EventWindowId(event), 0u);
}

}  // namespace
