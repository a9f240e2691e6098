#pragma once

#include "COMMON/tglist.h"

#include <string>

// The player profiles, one name per line of "users.ini", in file order; the first is
// the current profile. The list owns its names, each in a block of its own length.
class CProfileList {
public:
    CProfileList() = default;
    ~CProfileList();
    CProfileList(const CProfileList &) = delete;
    CProfileList &operator=(const CProfileList &) = delete;

    // Appends every line of the text file, without its line end, an empty one too; a
    // line longer than 1023 characters keeps its first 1023. 1, or 0, appending
    // nothing, when the file does not open, cannot be read to its end or holds more than
    // kMaxProfiles lines.
    int LoadProfiles(const char *path);
    // Why the last LoadProfiles failed, in one line a user understands that names the
    // file; empty after one that loaded.
    const std::string &LoadFailure() const { return m_loadFailure; }
    // The first profile's name; the list must not be empty (assertion).
    const char *CurrentProfileName();
    int GetCount() const { return m_names.num(); }

    // Only the first profile is ever used. Without a bound every line feed of a file
    // the size of the text limit would be a name the game holds for the whole session;
    // with it the names take at most about 1 MiB.
    static constexpr int kMaxProfiles = 1000;

private:
    // Keeps the file and why it failed for LoadFailure; 0, a failed load's result.
    int Refuse(const char *path, const std::string &why);

    TGList<char *> m_names;
    std::string m_loadFailure;
};
