#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The tree mkdata makes, built in a staging folder beside the program folder and moved
// into place whole, so that the program folder never holds a half-made DATA tree.
class COutputTree {
public:
    // Removes the stamp of an earlier run and any staging folder it left, then starts
    // an empty staging folder in the program folder.
    explicit COutputTree(const std::filesystem::path &programFolder);

    // Writes one file. The path is relative to the program folder in the system's own
    // spelling ("DATA\TEXTURES\font.tga"); '/' separates as well. Writing a path
    // twice or failing to write ends the run.
    void Write(const std::string &path, const void *bytes, size_t size);
    void Write(const std::string &path, const std::vector<uint8_t> &bytes);
    void Write(const std::string &path, const std::string &text);

    // Replaces what the staging folder holds at the top (DATA, users.ini) in the
    // program folder, removes the staging folder, then writes the stamp.
    void Commit();

    int FileCount() const { return m_fileCount; }

private:
    std::filesystem::path m_programFolder;
    std::filesystem::path m_staging;
    int m_fileCount = 0;
};

// The name of the stamp in the program folder: present only after a complete run.
extern const char *const kStampName;
