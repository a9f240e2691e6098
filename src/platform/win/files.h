#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Files and paths as the system names them. Data files and code write Windows paths
// ("DATA\TRACKINFO\track_catalog.txt", "C:\..."), and the data tree on disk may spell
// its names in any case; this layer finds the real file the way Windows would.
//
// A path resolves component by component: '\' and '/' both separate, a leading drive
// letter ("C:") is dropped, trailing spaces and dots of a name are dropped (except for
// "." and ".."), and each name matches its directory entry without regard to ASCII
// case, an exact spelling winning. A path with a leading separator is absolute, any
// other is relative to the current directory.

namespace platform {

// The host path of an existing file or directory; false when some component is missing.
bool ResolvePath(const char *path, std::string &hostPath);

// As ResolvePath for a file or directory about to be made: the directories must exist,
// and the final name resolves to its existing entry when there is one, else stays as
// given.
bool ResolveNewPath(const char *path, std::string &hostPath);

// fopen through the path layer. Read-only modes without "b" ("r", "rt") read in text
// mode: the CR of every CR LF pair is dropped, a lone CR stays. "rb" and every mode
// with "+" read bytes as they are; writes are never converted. A directory does not
// open, as on Windows. Null with errno set on failure.
FILE *OpenFile(const char *path, const char *mode);

// Removes the directory at the path when it is empty; false when it is missing, is not
// a directory, or still holds an entry.
bool RemoveEmptyDirectory(const char *path);

// Appends the bytes of the whole file, opened with OpenFile; false when it does not
// open or a read fails.
bool ReadWholeFile(const char *path, std::vector<uint8_t> &bytes);

// True when a name the user typed (a scene or profile name) can only name an entry
// inside the folder it is put in: not empty, no separators, no drive colon, no control
// characters, and not only dots and spaces (which covers "." and "..").
bool IsSafeFileName(const char *name);

// The longest scene name: the longest the name edit takes, and what the choosers'
// 127-byte buffers hold with their terminator.
constexpr size_t kMaxSceneNameLength = 126;

// True when the name can be a scene folder of its own under the user scenes: a safe
// file name that does not start with a dot, does not end with a space or a dot (which
// this layer would drop, so that "a." names "a"), and has at most 126 characters.
bool IsSafeSceneName(const char *name);

}  // namespace platform
