/*
 * Tests how CWinInput ties itself to the window and the timer system. The checks cover the key
 * array kept between polls, what Done undoes, the input pointer stored in the window's first word,
 * and the preconditions checked at construction. A result of 7 from SendMessage shows that the
 * message reached the frame window's own procedure.
 */
#include "input_fixture.h"

namespace {

using namespace platform;

TEST_F(InputTest, KeysCanBeReadAndOverwrittenUntilTheNextPoll)
{
    MakeInput();
    m_source->keys[30] = 0x80;
    m_source->keys[157] = 0x80;
    PollKeyboard();
    unsigned char keys[kScanCodeCount];
    EXPECT_EQ(m_input->GetKeyboardState(keys), 1);
    EXPECT_EQ(std::vector<unsigned char>(keys, keys + kScanCodeCount),
              std::vector<unsigned char>(m_source->keys, m_source->keys + kScanCodeCount));
    // SetKey changes only the kept copy; the next poll rereads the source and restores 0x80.
    m_input->SetKey(30, 0);
    EXPECT_EQ(m_input->GetKey(30), 0);
    PollKeyboard();
    EXPECT_EQ(m_input->GetKey(30), 0x80);
}

TEST_F(InputTest, DoneHandsTheWindowBackAndRemovesThePolls)
{
    MakeInput();
    m_source->keys[30] = 0x80;
    PollKeyboard();
    m_source->keys[30] = 0;
    PollKeyboard();
    m_input->Done();
    t_input_event event;
    EXPECT_EQ(m_input->PopEvent(&event, 1), 0);
    // Only a timer of our own is left.
    t_timer *probe = m_services.timers.AddTimer([](int) {}, 1.0f, 0);
    EXPECT_EQ(m_services.timers.RemoveTimer(probe), 0);
    // Done also clears the input pointer from the window's first word.
    EXPECT_EQ(GetWindowLong(m_window, 0), 0);
    EXPECT_EQ(SendMessage(m_window, WM_MOUSEMOVE, 0, 0), 7);  // straight to the window's procedure
    m_input->Done();  // once is enough; the destructor runs it again
}

TEST_F(InputTest, TheWindowCarriesTheInputInItsFirstWord)
{
    MakeInput();
    EXPECT_EQ(GetWindowLong(m_window, 0), reinterpret_cast<intptr_t>(m_input.get()));
    EXPECT_EQ(SendMessage(m_window, WM_CLOSE, 0, 0), 7);
    EXPECT_EQ(WindowMessages(), std::vector<uint32_t>{WM_CLOSE});
}

TEST_F(InputTest, AFrameWindowAndATimerSystemAreRequired)
{
    HWND child = CreateWindow({"RGUIWINDOWFRAME", DefWindowProc, 0, 0, 0, 0, 64, 64});
    ASSERT_NE(child, nullptr);
    // Each broken precondition ends the process with code 255 and an "ASSERTION failed" message.
    // The three cases are a null window, a window of the wrong kind, and no app services to supply
    // a timer system.
    EXPECT_EXIT(CWinInput(nullptr, std::make_unique<CFakeSource>()), ::testing::ExitedWithCode(255),
                "ASSERTION failed");
    EXPECT_EXIT(CWinInput(child, std::make_unique<CFakeSource>()), ::testing::ExitedWithCode(255),
                "ASSERTION failed");
    EXPECT_EXIT(
        {
            SetAppServices(nullptr);
            CWinInput(m_window, std::make_unique<CFakeSource>());
        },
        ::testing::ExitedWithCode(255), "ASSERTION failed");
    DestroyWindow(child);
}

}  // namespace
