#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder under the system's temporary directory, removed with all it holds
// when the test ends. Relative names use '/'.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "junctiva-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
        EXPECT_FALSE(m_path.empty()) << "mkdtemp failed";
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::string &Path() const { return m_path; }
    std::string PathOf(const std::string &relative) const { return m_path + '/' + relative; }

    // Writes the bytes as they are, making the folders on the way.
    std::string Write(const std::string &relative, const std::string &bytes) const
    {
        std::string path = PathOf(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::string MakeFolder(const std::string &relative) const
    {
        std::string path = PathOf(relative);
        std::filesystem::create_directories(path);
        return path;
    }

private:
    std::string m_path;
};

// Makes the folder current for the scope and puts the old current directory back.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::string &path) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~CurrentDirectory()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
    }
    CurrentDirectory(const CurrentDirectory &) = delete;
    CurrentDirectory &operator=(const CurrentDirectory &) = delete;

private:
    std::filesystem::path m_previous;
};
