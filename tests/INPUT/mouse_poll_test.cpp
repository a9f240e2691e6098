#include "input_fixture.h"

#include <SDL.h>

namespace {

using namespace platform;

TEST_F(InputTest, ButtonsChangedTogetherComeOutLeftMiddleRight)
{
    MakeInput();
    PollMouse();
    m_source->buttons = MOUSE_LEFT | MOUSE_RIGHT | MOUSE_MIDDLE;
    PollMouse();
    m_source->buttons = 0;
    PollMouse();
    std::vector<std::pair<uint32_t, int32_t>> got;
    for (const t_input_event &event : Drain()) {
        got.push_back({event.type, event.button});
        EXPECT_EQ(event.time, 12.5f);
    }
    EXPECT_EQ(got, (std::vector<std::pair<uint32_t, int32_t>>{{INPUT_BUTTONDOWN, 1},
                                                              {INPUT_BUTTONDOWN, 4},
                                                              {INPUT_BUTTONDOWN, 2},
                                                              {INPUT_BUTTONUP, 1},
                                                              {INPUT_BUTTONUP, 4},
                                                              {INPUT_BUTTONUP, 2}}));
}

TEST_F(InputTest, AMoveCarriesTheNewAndThePreviousPosition)
{
    MakeInput();
    SendMessage(m_window, WM_MOUSEMOVE, 0, MakeLParam(5, 6));
    PollMouse();  // only records
    SendMessage(m_window, WM_MOUSEMOVE, 0, MakeLParam(100, 20));
    SendMessage(m_window, WM_MOUSEMOVE, 0, MakeLParam(-3, 470));
    PollMouse();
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
    EXPECT_EQ(m_input->GetMouse(&x, &y, &buttons), 1);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 470);
    EXPECT_EQ(buttons, 0);
    // The window's own procedure still gets every message.
    EXPECT_EQ(WindowMessages(), (std::vector<uint32_t>(3, WM_MOUSEMOVE)));
}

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
        m_input->GetWheel(&stored);
        EXPECT_EQ(stored, row.second);
        PollMouse();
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
    wheel.wheel.windowID = SDL_GetWindowID(GetSDLWindow(m_window));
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
    m_source->focused = false;
    m_source->buttons = MOUSE_RIGHT;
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

}  // namespace
