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

// Makes every missing folder of the path; true when the whole path is a folder.
bool MakeFolders(const std::string &path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), kFolderMode);
    mkdir(path.c_str(), kFolderMode);
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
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

int WriteRegistryFile(const char *fileName, const void *data, int size)
{
    std::string path = FilePath(fileName);
    if (path.empty() || size < 0 || (size > 0 && !data))
        return 0;
    if (!MakeFolders(RegistryFolder()))
        return 0;
    return WriteFileAtomically(path, data, static_cast<size_t>(size)) ? 1 : 0;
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
