/*
 * Maps the program's paths to host paths through the platform layer (OpenFile, ResolvePath,
 * ResolveNewPath), then works on those host paths with stat, mkdir and directory streams. Helpers
 * in the anonymous namespace test separators, test for directories, and fit and copy path parts.
 * SplitPath checks every part against its buffer before it copies any, so a failure never leaves a
 * partial result. The bit and code-page character helpers stand apart. No state is kept between
 * calls.
 */
#include "COMMON/file_utils.h"

#include "platform/win/files.h"

#include <dirent.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool IsDirectory(const std::string &hostPath)
{
    struct stat info;
    // stat follows symbolic links, so a link to a directory counts as a directory. Any stat
    // failure gives false.
    return stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// True when [begin, end) and its terminator fit the part's buffer; a part that is not
// wanted (null) always fits.
bool FitsPart(const char *begin, const char *end, const char *part, size_t size)
{
    // Strict less-than leaves room for the terminator: a drive "C:" has length 2 and needs a size
    // of at least 3.
    return !part || static_cast<size_t>(end - begin) < size;
}

void CopyPart(const char *begin, const char *end, char *part)
{
    if (!part)
        return;
    size_t length = static_cast<size_t>(end - begin);
    // The caller has already checked the fit with FitsPart, so length + 1 bytes are available.
    std::memcpy(part, begin, length);
    part[length] = '\0';
}

void ClearPart(char *part, size_t size)
{
    // A zero size leaves the buffer untouched, since not even the terminator would fit.
    if (part && size > 0)
        part[0] = '\0';
}

// The names of the matching sub-directories in a stable order: without regard to case
// first, as the system's own file system lists them.
std::vector<std::string> MatchingSubdirectories(const std::string &hostFolder, const char *pattern)
{
    std::vector<std::string> names;
    DIR *dir = opendir(hostFolder.c_str());
    if (!dir)
        return names;
    // readdir returns entries in no set order, hence the sort below. FNM_NOESCAPE makes a
    // backslash in the pattern an ordinary character.
    while (const dirent *entry = readdir(dir)) {
        if (fnmatch(pattern, entry->d_name, FNM_NOESCAPE | FNM_CASEFOLD) == 0
            && IsDirectory(hostFolder + '/' + entry->d_name))
            names.emplace_back(entry->d_name);
    }
    closedir(dir);
    // Entries are ordered without regard to case first, with plain byte order breaking ties. So
    // "Maps" always comes before "maps" whatever order the listing gave.
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        int folded = strcasecmp(a.c_str(), b.c_str());
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

}  // namespace

int FileExists(const char *path)
{
    FILE *file = platform::OpenFile(path, "r");
    if (!file)
        return 0;
    fclose(file);
    return 1;
}

int PathExists(const char *path)
{
    std::string hostPath;
    return platform::ResolvePath(path, hostPath) ? 1 : 0;
}

int MakeDirectory(const char *path)
{
    std::string hostPath;
    if (!platform::ResolveNewPath(path, hostPath))
        return 0;
    if (mkdir(hostPath.c_str(), 0777) == 0)
        return 1;
    // mkdir fails with EEXIST for any existing entry. Only an existing directory counts as
    // success; a file of that name gives 0.
    return errno == EEXIST && IsDirectory(hostPath) ? 1 : 0;
}

int SplitPath(const char *path, char *drive, size_t driveSize, char *directory,
              size_t directorySize, char *name, size_t nameSize, char *extension,
              size_t extensionSize)
{
    const char *end = path + std::strlen(path);
    // A drive is recognised only by a colon as the second character. The first test keeps an empty
    // path from being read past its terminator.
    const char *directoryBegin = (path[0] != '\0' && path[1] == ':') ? path + 2 : path;
    const char *nameBegin = directoryBegin;
    // The name starts after the last separator of either kind. For "C:\maps\level.dat" the
    // directory is "\maps\" and the name part is "level.dat" before the extension is split off.
    for (const char *p = directoryBegin; p < end; ++p) {
        if (IsSeparator(*p))
            nameBegin = p + 1;
    }
    const char *extensionBegin = end;
    // The extension starts at the last dot within the name. So "pack.tar.gz" splits into
    // "pack.tar" and ".gz", ".cfg" gives an empty name and ".cfg", and a name without a dot gets
    // an empty extension.
    for (const char *p = nameBegin; p < end; ++p) {
        if (*p == '.')
            extensionBegin = p;
    }

    // Every part is checked before any is copied, so a buffer that is too small never leaves a mix
    // of new and old parts.
    if (!FitsPart(path, directoryBegin, drive, driveSize)
        || !FitsPart(directoryBegin, nameBegin, directory, directorySize)
        || !FitsPart(nameBegin, extensionBegin, name, nameSize)
        || !FitsPart(extensionBegin, end, extension, extensionSize)) {
        ClearPart(drive, driveSize);
        ClearPart(directory, directorySize);
        ClearPart(name, nameSize);
        ClearPart(extension, extensionSize);
        return 0;
    }
    CopyPart(path, directoryBegin, drive);
    CopyPart(directoryBegin, nameBegin, directory);
    CopyPart(nameBegin, extensionBegin, name);
    CopyPart(extensionBegin, end, extension);
    return 1;
}

int ListSubdirectories(const char *folder, const char *pattern, int withPath,
                       TGList<char *> &list)
{
    std::string hostFolder;
    // A folder the platform cannot resolve counts as an empty listing and still reports 1.
    if (!platform::ResolvePath(folder, hostFolder))
        return 1;
    std::string prefix;
    if (withPath) {
        // The prefix is built from the caller's path, not the host path, so results keep the
        // program's own form with a backslash separator.
        prefix = folder;
        if (prefix.empty() || !IsSeparator(prefix.back()))
            prefix += '\\';
    }
    for (const std::string &name : MatchingSubdirectories(hostFolder, pattern)) {
        char *copy = strdup((prefix + name).c_str());
        // Copies appended before a failed strdup stay in the list; the caller owns them either
        // way.
        if (!copy)
            return 0;
        list.add_tail(copy);
    }
    return 1;
}

int FileLength(FILE *file)
{
    long position = ftell(file);
    // The position is taken first so it can be restored after measuring from the end.
    if (position < 0 || fseek(file, 0, SEEK_END) != 0)
        return -1;
    long length = ftell(file);
    fseek(file, position, SEEK_SET);
    // A length beyond INT_MAX cannot be returned as an int, so it reports -1 like a failure.
    return (length < 0 || length > INT_MAX) ? -1 : static_cast<int>(length);
}

int WriteByte(FILE *file, int value)
{
    return fputc(value & 0xFF, file) != EOF ? 1 : 0;
}

int WriteWord(FILE *file, int value)
{
    // Writes the low byte first: 0x1234 writes 0x34, then 0x12. If the first write fails, the
    // second is skipped.
    return WriteByte(file, value) && WriteByte(file, value >> 8) ? 1 : 0;
}

int IsSingleBit(uint32_t value)
{
    // value - 1 clears the lowest set bit and sets the bits below it: 8 & 7 is 0, but 12 & 11 is
    // 8.
    return value != 0 && (value & (value - 1)) == 0 ? 1 : 0;
}

int LowestBitIndex(uint32_t value)
{
    // __builtin_ctz is undefined for 0, hence the explicit case. 12 (binary 1100) gives 2.
    return value == 0 ? -1 : __builtin_ctz(value);
}

namespace {

// The Western code page (Windows-1252, Latin-1 there): 0xC0-0xFF are letters but for
// the multiplication and division signs; a lower-case letter from 0xE0 has its upper
// case 0x20 below, except the sharp s (0xDF) and y with diaeresis (0xFF), which have
// none in the page.
constexpr unsigned char kFirstAnsiLetter = 0xC0;
constexpr unsigned char kFirstAnsiLower = 0xE0;
constexpr unsigned char kMultiplySign = 0xD7;
constexpr unsigned char kDivideSign = 0xF7;
constexpr unsigned char kYDiaeresis = 0xFF;
constexpr int kCaseDistance = 0x20;

bool IsAnsiLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= kFirstAnsiLetter && c != kMultiplySign && c != kDivideSign);
}

bool IsAnsiLower(unsigned char c)
{
    // 0xDF lies below kFirstAnsiLower and 0xFF is excluded, so neither changes case.
    return (c >= 'a' && c <= 'z') || (c >= kFirstAnsiLower && c != kDivideSign && c != kYDiaeresis);
}

}  // namespace

char ToUpperChar(char c)
{
    // Converting to unsigned char first keeps bytes from 0x80 up from turning negative where char
    // is signed. For example, 0xE9 becomes 0xC9 and 0xF7 stays.
    unsigned char byte = static_cast<unsigned char>(c);
    return IsAnsiLower(byte) ? static_cast<char>(byte - kCaseDistance) : c;
}

int IsAlphaChar(char c)
{
    return IsAnsiLetter(static_cast<unsigned char>(c)) ? 1 : 0;
}
