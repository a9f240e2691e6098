#pragma once

#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

// Every settings test keeps its registry values in a fresh folder of its own.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() : m_config("XDG_CONFIG_HOME", m_folder.PathOf("config").c_str()) {}

    TempFolder m_folder;
    ScopedEnv m_config;
};
