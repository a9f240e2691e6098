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

// The kinds of file the game reads from outside (its data tree, scene folders that come
// from other players, the player's own files), each with the most bytes any reader of
// it takes. Every reader's limit is set here; a larger file fails to load as a broken
// one does.
enum class FileKind {
    Text,     // catalogues; scene, railway, items, level and shapes files; sky lists; users.ini
    Image,    // textures and skins
    Mesh,     // X files
    Sound,    // WAV files, read whole
    Music,    // music tracks, streamed
    Terrain,  // terrain files
};

constexpr uint64_t MaxInputBytes(FileKind kind)
{
    constexpr uint64_t kMiB = uint64_t(1) << 20;
    switch (kind) {
    case FileKind::Text:
        return 64 * kMiB;
    case FileKind::Image:
        return 128 * kMiB;  // a 4096 x 4096 32-bit image with its mip levels is 86 MiB
    case FileKind::Mesh:
        return 64 * kMiB;
    case FileKind::Sound:
        return 64 * kMiB;  // six minutes of 44.1 kHz 16-bit stereo
    case FileKind::Music:
        return 512 * kMiB;
    case FileKind::Terrain:
        return 512 * kMiB;  // the largest grid, 4097 x 4097 records of 20 bytes, is 321 MiB
    }
    return 0;
}

// fopen through the path layer. Read-only modes without "b" ("r", "rt") read in text
// mode: the CR of every CR LF pair is dropped, a lone CR stays. "rb" and every mode
// with "+" read bytes as they are; writes are never converted. A directory does not
// open, as on Windows. A mode that reads opens nothing else that is not a regular file
// either (a device, a pipe, a socket), never waiting on it, and says so in one line of
// the debug output; a link to a regular file opens. Null with errno set on failure.
FILE *OpenFile(const char *path, const char *mode);

// OpenFile for reading an outside file of the kind ("rb", or "r" / "rt" in text mode):
// a file larger than the kind's limit does not open either, again with one line. A
// file may read on past the size it reports (a procfs file reports 0): the read that
// would pass the limit fails, with one line, and so does every read after it. A read
// the system fails (an I/O error) is logged and ends the stream the same way.
FILE *OpenInputFile(const char *path, const char *mode, FileKind kind);
// As above, also saying why a file did not open, in words that follow its path: the
// refusal the debug output's line gives ("it is not a regular file"), else the
// system's error ("No such file or directory").
FILE *OpenInputFile(const char *path, const char *mode, FileKind kind, std::string &whyNot);

// Removes the directory at the path when it is empty; false when it is missing, is not
// a directory, or still holds an entry.
bool RemoveEmptyDirectory(const char *path);

// Appends the bytes of the whole file, opened with OpenInputFile; false, with the bytes
// as they were, when it does not open, a read fails or it reads on past the kind's limit.
bool ReadWholeFile(const char *path, FileKind kind, std::vector<uint8_t> &bytes);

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
