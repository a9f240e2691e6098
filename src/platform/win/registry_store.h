#pragma once

#include <string>

// Our store in place of the desktop registry: each binary value is one file in a
// folder of the user's own configuration. The names of the files are the caller's to
// choose; this layer only keeps them inside the folder.

namespace platform {

// $XDG_CONFIG_HOME/junctiva when that variable holds an absolute path, else
// $HOME/.config/junctiva (HOME absolute), else the same under the home folder of the
// user's account. Empty when no home is known.
std::string RegistryFolder();

// Writes the file (a plain name: no folder, see IsSafeFileName) whole or not at all,
// making the folder (mode 0700) when it is missing. 1, or 0 with the old file intact
// and the reason kept for RegistryWriteFailure.
int WriteRegistryFile(const char *fileName, const void *data, int size);

// Why the last WriteRegistryFile of this thread failed, in one line a user understands:
// which file or folder could not be written and why. Empty after one that succeeded.
std::string RegistryWriteFailure();

// "Cannot write <what>: <why>", the why in a user's words for the usual errno values
// (read-only file system, no space left, a file where a folder should be, ...), else
// the system's text.
std::string DescribeWriteFailure(const std::string &what, int error);

// Renames the file (a plain name, as above) to the new plain name in the same folder,
// never over an entry already there. False with errno set: ENOENT when there is no
// such file (or no folder), EEXIST when the new name is taken.
bool RenameRegistryFile(const char *fileName, const char *newName);

// When the file holds at most *size bytes: copies them to buffer, sets *size to their
// number and returns 1. Otherwise (missing, larger, unreadable) returns 0 and writes
// nothing to the buffer.
int ReadRegistryFile(const char *fileName, void *buffer, int *size);

}  // namespace platform
