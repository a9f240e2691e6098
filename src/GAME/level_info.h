#pragma once

#include <string>

// What the level-selection screen shows of a campaign level, from the "info.txt" of
// its directory.
struct t_level_info {
    std::string author;
    std::string title;
    std::string description;  // the first description line
};

// Reads "DATA\SCENES\DEMO\L%02d\info.txt" of the level's directory number. 1 with the
// three strings; 0, info untouched, when the file does not open, ends before the three
// strings or cannot be read to its end.
int ReadLevelInfo(int level, t_level_info *info);

// The same for the info file at path. The first three strings are the author, the title
// and the description; later strings are skipped, and every token that is not a string
// shows "Error parsing info.txt in <title>" and is skipped.
int ReadLevelInfoFile(const char *path, t_level_info *info);
