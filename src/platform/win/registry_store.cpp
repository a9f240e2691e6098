#include "platform/win/registry_store.h"

#include "platform/win/atomic_file.h"
#include "platform/win/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

const char *const kFolderName = "junctiva";
constexpr mode_t kFolderMode = 0700;  // the user's settings are no one else's

bool IsAbsolute(const char *path)
{
    return path && path[0] == '/';
}

std::string AccountHome()
{
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(bufferSize > 0 ? static_cast<size_t>(bufferSize) : 16384);
    struct passwd entry;
    struct passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !IsAbsolute(found->pw_dir))
        return std::string();
    return found->pw_dir;
}

// The reasons a write fails for, in a user's words; the system's text for the rest.
const struct {
    int error;
    const char *words;
} kWriteFailures[] = {
    {EROFS, "the file system is read-only"},
    {ENOSPC, "no space is left on the disk"},
    {EDQUOT, "the disk quota is used up"},
    {ENOTDIR, "a file stands where a folder should be"},
    {EISDIR, "a folder stands where the file should be"},
    {EACCES, "permission is denied"},
    {EPERM, "permission is denied"},
    {ENOENT, "the folder does not exist"},
};

// Why the last write of this thread failed, for RegistryWriteFailure.
thread_local std::string t_writeFailure;

// Makes every missing folder of the path: 0 when the whole path is a folder, else why
// not (an errno value).
int MakeFolders(const std::string &path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), kFolderMode);
    if (mkdir(path.c_str(), kFolderMode) == 0)
        return 0;
    const int made = errno;
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return made == EEXIST ? errno : made;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

int Failed(const std::string &line)
{
    t_writeFailure = line;
    return 0;
}

// The host path of a value file; empty when there is no folder or the name could
// reach outside it.
std::string FilePath(const char *fileName)
{
    if (!fileName || !IsSafeFileName(fileName))
        return std::string();
    std::string folder = RegistryFolder();
    return folder.empty() ? folder : folder + '/' + fileName;
}

bool ReadWhole(int descriptor, unsigned char *bytes, size_t size)
{
    while (size > 0) {
        ssize_t got = read(descriptor, bytes, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

}  // namespace

std::string RegistryFolder()
{
    const char *configHome = std::getenv("XDG_CONFIG_HOME");
    if (IsAbsolute(configHome))
        return std::string(configHome) + '/' + kFolderName;
    const char *home = std::getenv("HOME");
    std::string base = IsAbsolute(home) ? std::string(home) : AccountHome();
    if (base.empty())
        return base;
    return base + "/.config/" + kFolderName;
}

std::string DescribeWriteFailure(const std::string &what, int error)
{
    for (const auto &failure : kWriteFailures) {
        if (failure.error == error)
            return "Cannot write " + what + ": " + failure.words;
    }
    return "Cannot write " + what + ": " + std::strerror(error);
}

int WriteRegistryFile(const char *fileName, const void *data, int size)
{
    t_writeFailure.clear();
    const std::string folder = RegistryFolder();
    if (folder.empty())
        return Failed("Cannot write the settings: no home folder is known");
    std::string path = FilePath(fileName);
    if (path.empty())
        return Failed("Cannot write the settings file \"" + std::string(fileName ? fileName : "") +
                      "\": not a name of a file in the settings folder");
    if (size < 0 || (size > 0 && !data))
        return Failed("Cannot write the settings file \"" + path + "\": no bytes were given");
    if (const int error = MakeFolders(folder))
        return Failed(DescribeWriteFailure("the settings folder \"" + folder + '"', error));
    if (!WriteFileAtomically(path, data, static_cast<size_t>(size)))
        return Failed(DescribeWriteFailure("the settings file \"" + path + '"', errno));
    return 1;
}

std::string RegistryWriteFailure()
{
    return t_writeFailure;
}

bool RenameRegistryFile(const char *fileName, const char *newName)
{
    std::string from = FilePath(fileName);
    std::string to = FilePath(newName);
    if (from.empty() || to.empty()) {
        errno = ENOENT;  // no folder, or a name that could be no file of it
        return false;
    }
    return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

int ReadRegistryFile(const char *fileName, void *buffer, int *size)
{
    std::string path = FilePath(fileName);
    if (path.empty() || *size < 0)
        return 0;
    // Not waiting on a pipe put in a value's place: only a regular file is read.
    int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return 0;
    struct stat info;
    bool fits = fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= *size;
    // Read aside first: a read that fails half-way must not leave part of a value behind.
    std::vector<unsigned char> bytes(fits ? static_cast<size_t>(info.st_size) : 0);
    bool read = fits && ReadWhole(descriptor, bytes.data(), bytes.size());
    close(descriptor);
    if (!read)
        return 0;
    if (!bytes.empty())
        std::memcpy(buffer, bytes.data(), bytes.size());
    *size = static_cast<int>(bytes.size());
    return 1;
}

}  // namespace platform
