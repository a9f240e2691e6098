#pragma once

#include "COMMON/tglist.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Files, folders, bits and characters shared by the whole program. Paths are the
// system's own (backslashes, any case) and go through the platform's path layer.
// Each function reports failure only by its result.

// 1 when the path names a file that opens for reading; 0 for a directory.
int FileExists(const char *path);

// 1 when the path names an existing file or directory.
int PathExists(const char *path);

// 1 when the directory was made or already exists, else 0 (also when a file is in
// the way).
int MakeDirectory(const char *path);

// The runtime's split of a path: drive with its colon, directory with its trailing
// separator ('\' or '/'), name, extension with its dot. Any part may be null. Each
// buffer's size is given; when a part does not fit, every part comes back empty and
// the result is 0, else 1.
int SplitPath(const char *path, char *drive, size_t driveSize, char *directory,
              size_t directorySize, char *name, size_t nameSize, char *extension,
              size_t extensionSize);

// Appends a heap copy (free with free()) of each sub-directory of the folder whose name
// matches the pattern (wildcards * and ?, any case), "." and ".." included when they
// match, in name order; with a path, each copy is the folder, a backslash when needed
// and the name. 1 when the folder could not be listed or every copy was made, 0 when a
// copy failed.
int ListSubdirectories(const char *folder, const char *pattern, int withPath,
                       TGList<char *> &list);

// The length of the open stream in bytes, its position left as it was; -1 when the
// stream cannot seek.
int FileLength(FILE *file);

// Little-endian writes for the binary file writers; 1 when every byte was written.
int WriteByte(FILE *file, int value);
int WriteWord(FILE *file, int value);

// 1 when exactly one bit is set.
int IsSingleBit(uint32_t value);

// The index of the lowest set bit, -1 for 0.
int LowestBitIndex(uint32_t value);

// The desktop's answers for a byte of its Western code page: the ASCII letters and
// the accented letters 0xC0-0xFF (but 0xD7 and 0xF7) are letters; lower-case ones
// become upper case.
char ToUpperChar(char c);
int IsAlphaChar(char c);
