/*
 * Splits scene paths into pieces and checks whether a path stays inside the program folder. It can
 * give the directory part with its trailing separator, or the bare title through SplitPath, or a
 * relative-path check over each name in the path.
 */
#include "SCENE/scene_files.h"

#include "COMMON/file_utils.h"

#include <cctype>
#include <cstring>
#include <vector>

std::string SceneFolderOf(const char *path)
{
    // A drive prefix such as "C:" is skipped, so "C:\A\B.X" gives "\A\".
    if (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        path += 2;
    const char *end = path;
    for (const char *c = path; *c; ++c)
        if (*c == '\\' || *c == '/')
            end = c + 1;
    return std::string(path, end);
}

std::string FileTitleOf(const char *path)
{
    // Room for the whole path, so that no name is too long for its buffer.
    const size_t size = std::strlen(path) + 1;
    std::vector<char> name(size);
    if (!SplitPath(path, nullptr, 0, nullptr, 0, name.data(), size, nullptr, 0))
        return std::string();
    return name.data();
}

bool IsProgramDataPath(const char *path)
{
    if (!path[0] || path[0] == '\\' || path[0] == '/' || path[1] == ':')
        return false;
    bool onlyDotsAndBlanks = true;
    for (const char *c = path;; ++c) {
        // A separator or the end closes a name; a name of dots and blanks only, or an empty one as
        // in "a//b", rejects the path.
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
