#pragma once

#include <string>
#include <vector>

// "info.txt" of a scene directory: strings only, the author, the title and a third
// string first, then the scene's description lines. No part of the program writes it.
struct t_scene_info {
    std::string author;
    std::string title;
    std::string third;  // kept, never shown
    std::vector<std::string> lines;
};

// Reads the file at path into info. 1 when read; -1, info untouched, when the file does
// not open (a scene need not have one); 0, with the reason in *error, when a token is
// not a string (fewer than three strings included) or the file cannot be read to its
// end.
int ReadSceneInfo(const char *path, t_scene_info *info, std::string *error);
