#include "SCENE/scene_files.h"

#include <cctype>
#include <cstring>

std::string SceneFolderOf(const char *path)
{
    if (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        path += 2;
    const char *end = path;
    for (const char *c = path; *c; ++c)
        if (*c == '\\' || *c == '/')
            end = c + 1;
    return std::string(path, end);
}

bool IsProgramDataPath(const char *path)
{
    if (!path[0] || path[0] == '\\' || path[0] == '/' || path[1] == ':')
        return false;
    bool onlyDotsAndBlanks = true;
    for (const char *c = path;; ++c) {
        if (*c == '\\' || *c == '/' || !*c) {
            if (onlyDotsAndBlanks)
                return false;
            if (!*c)
                return true;
            onlyDotsAndBlanks = true;
        } else if (*c != '.' && *c != ' ') {
            onlyDotsAndBlanks = false;
        }
    }
}
