#pragma once

#include "MAIN/app_doubles.h"
#include "MAIN/scoped_directory.h"

#include "INPUT/input_event.h"
#include "support/image_fixtures.h"
#include "support/temp_folder.h"

#include <memory>
#include <string>
#include <vector>

// The application of the MAIN tests with a data folder of the test's own as its
// program directory, and input queued as the player would give it.
class GameAppTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_here = std::make_unique<ScopedDirectory>(m_folder.Path());
    }
    void TearDown() override
    {
        AppTest::TearDown();
        m_here.reset();
    }

    // A small opaque picture at the data path (with '/').
    void WritePicture(const std::string &path)
    {
        m_folder.Write(path, fixtures::Tga32(4, 4, std::vector<uint8_t>(64, 255)));
    }
    // The pointer moves to (x, y), then the left button goes down and up there.
    void QueueClick(int x, int y)
    {
        Queue(INPUT_MOUSEMOVE, x, y);
        Queue(INPUT_BUTTONDOWN, x, y, 1);
        Queue(INPUT_BUTTONUP, x, y, 1);
    }
    void QueueKey(uint32_t type, int scan, int character = 0xFFFF)
    {
        t_input_event event = {};
        event.type = type;
        event.scan = scan;
        event.character = character;
        m_input.events.push_back(event);
    }
    void QueueTyped(const std::string &text)
    {
        for (char c : text)
            QueueKey(INPUT_KEYDOWN, 30, static_cast<unsigned char>(c));
    }

    TempFolder m_folder;
    std::unique_ptr<ScopedDirectory> m_here;
};
