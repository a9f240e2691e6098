#pragma once

#include <filesystem>

// A file or folder of the source tree, by its path from the tree's root: the tests'
// hand-written fixtures and the project's data/.
inline std::filesystem::path SourceTreePath(const char *relative)
{
    return std::filesystem::path(JUNCTIVA_SOURCE_DIR) / relative;
}
