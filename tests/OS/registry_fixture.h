#pragma once

#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Every registry test keeps its values in a fresh folder of its own.
class RegistryTest : public ::testing::Test {
protected:
    RegistryTest() : m_config("XDG_CONFIG_HOME", m_folder.PathOf("config").c_str()) {}

    std::string StorePath() const { return m_folder.PathOf("config/junctiva"); }

    static std::vector<unsigned char> Bytes(size_t size, unsigned char value)
    {
        return std::vector<unsigned char>(size, value);
    }

    TempFolder m_folder;
    ScopedEnv m_config;
};
