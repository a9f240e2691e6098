#pragma once

#include "INPUT/win_input.h"
#include "OS/app_services.h"
#include "platform/input/key_characters.h"
#include "support/frame_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

// A keyboard and mouse the test sets by hand. Its key changes are those of `keys` since
// the last read, in the order of the scan codes; its button changes those the test
// queued in `buttonChanges`.
class CFakeSource : public platform::IInputSource {
public:
    void ReadKeys(unsigned char out[platform::kScanCodeCount]) override
    {
        std::memcpy(out, keys, sizeof keys);
    }
    int ReadKeyChanges(platform::t_key_change *changes, int capacity) override
    {
        int count = 0;
        for (int code = 0; code < platform::kScanCodeCount && count < capacity; ++code) {
            if (keys[code] == m_reported[code])
                continue;
            m_reported[code] = keys[code];
            changes[count++] = {code, keys[code] != 0};
        }
        return count;
    }
    int ReadButtonChanges(platform::t_button_change *changes, int capacity) override
    {
        int count = 0;
        for (; count < capacity && !buttonChanges.empty(); ++count) {
            changes[count] = buttonChanges.front();
            buttonChanges.erase(buttonChanges.begin());
        }
        return count;
    }
    uint16_t Character(int code) override { return code == 30 ? 'a' : platform::kNoCharacter; }
    bool ReadMouse(int *dx, int *dy, int *pressed) override
    {
        if (!focused)
            return false;
        *dx = *dy = *pressed = 0;
        return true;
    }
    bool CapsLockOn() override { return capsLock; }

    unsigned char keys[platform::kScanCodeCount] = {};
    std::vector<platform::t_button_change> buttonChanges;
    bool focused = true;
    bool capsLock = false;

private:
    unsigned char m_reported[platform::kScanCodeCount] = {};
};

// The application as the input sees it: a timer system that only ticks when told, and a
// game clock that stands still.
class CInputServices : public IAppServices {
public:
    CInputServices() { SetAppServices(this); }
    ~CInputServices() override { SetAppServices(nullptr); }
    float GameTime() override { return time; }
    CTimerSystem *GetTimerSystem() override { return &timers; }

    CTimerSystem1 timers;
    float time = 12.5f;
};

// Every message that reaches the window's own procedure, behind the input's.
inline std::vector<uint32_t> &WindowMessages()
{
    static std::vector<uint32_t> messages;
    return messages;
}

inline platform::LRESULT RecordMessage(platform::HWND, uint32_t message, platform::WPARAM, platform::LPARAM)
{
    WindowMessages().push_back(message);
    return 7;
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WindowMessages().clear();
        m_window = NewFrameWindow(RecordMessage);
        ASSERT_NE(m_window, nullptr);
    }
    void TearDown() override
    {
        m_input.reset();
        platform::DestroyWindow(m_window);
    }

    // The input on the fake source, or on the source given.
    void MakeInput(std::unique_ptr<platform::IInputSource> source = nullptr)
    {
        if (!source) {
            auto fake = std::make_unique<CFakeSource>();
            m_source = fake.get();
            source = std::move(fake);
        }
        m_input = std::make_unique<CWinInput>(m_window, std::move(source));
    }

    void PollKeyboard()
    {
        t_root_message poll = {0, 0};
        EXPECT_EQ(m_input->HandleMessage(&poll), 1);
    }
    void PollMouse()
    {
        t_root_message poll = {0, 1};
        EXPECT_EQ(m_input->HandleMessage(&poll), 1);
    }

    std::vector<t_input_event> Drain()
    {
        std::vector<t_input_event> events;
        t_input_event event;
        while (m_input->PopEvent(&event, 1))
            events.push_back(event);
        return events;
    }

    CInputServices m_services;
    platform::HWND m_window = nullptr;
    CFakeSource *m_source = nullptr;
    std::unique_ptr<CWinInput> m_input;
};
