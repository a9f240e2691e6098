#pragma once

#include "COMMON/tglist.h"

// The player profiles, one name per line of "users.ini", in file order; the first is
// the current profile. The list owns its names.
class CProfileList {
public:
    CProfileList() = default;
    ~CProfileList();
    CProfileList(const CProfileList &) = delete;
    CProfileList &operator=(const CProfileList &) = delete;

    // Appends every line of the text file, without its line end; a line longer than
    // 1023 characters keeps its first 1023. 1, or 0, appending nothing, when the file
    // does not open or cannot be read to its end.
    int LoadProfiles(const char *path);
    // The first profile's name; the list must not be empty (assertion).
    const char *CurrentProfileName();
    int GetCount() const { return m_names.num(); }

private:
    TGList<char *> m_names;
};
