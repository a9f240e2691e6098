#pragma once

#include "MAIN/application.h"

#include <gtest/gtest.h>

// The application the game modules reach through g_App, without engine objects: no
// device, input object or sound. Its game time is whatever the test sets.
class BareAppTest : public ::testing::Test {
protected:
    BareAppTest() : m_app([this] { return m_now; }) {}

    CCamera &AppCamera() { return m_app.Camera().GetCamera(); }

    double m_now = 0.0;
    CApplication m_app;
};
