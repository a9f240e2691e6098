#pragma once

#include "output_tree.h"

#include <filesystem>

// The hand-written part of the tree (users.ini, the catalogues): checked with the
// railway's own readers, then copied as it is.
void CopyHandWritten(const std::filesystem::path &sourceFolder, COutputTree &tree);
