#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>

// Makes the folder the current directory for the scope, as the game's program
// directory is, and puts the old one back.
class ScopedDirectory {
public:
    explicit ScopedDirectory(const std::string &folder)
    {
        char old[PATH_MAX];
        EXPECT_NE(getcwd(old, sizeof old), nullptr);
        m_old = old;
        EXPECT_EQ(chdir(folder.c_str()), 0) << folder;
    }
    ~ScopedDirectory() { EXPECT_EQ(chdir(m_old.c_str()), 0); }
    ScopedDirectory(const ScopedDirectory &) = delete;
    ScopedDirectory &operator=(const ScopedDirectory &) = delete;

private:
    std::string m_old;
};
