#include "platform/win/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(const char *a, const std::string &b)
{
    size_t i = 0;
    for (; a[i] != '\0' && i < b.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    }
    return a[i] == '\0' && i == b.size();
}

std::string Join(const std::string &directory, const std::string &name)
{
    if (directory.empty())
        return name;
    if (directory.back() == '/')
        return directory + name;
    return directory + '/' + name;
}

bool Exists(const std::string &hostPath)
{
    struct stat info;
    return stat(hostPath.c_str(), &info) == 0;
}

// The path's names as Windows reads them, each already stripped of trailing spaces and
// dots. False for a path that names nothing (empty, a bare drive, a name of only dots).
bool SplitNames(const char *path, bool &absolute, std::vector<std::string> &names)
{
    if (IsAsciiLetter(path[0]) && path[1] == ':')
        path += 2;
    absolute = IsSeparator(*path);
    names.clear();
    for (const char *p = path; *p != '\0';) {
        while (IsSeparator(*p))
            ++p;
        const char *start = p;
        while (*p != '\0' && !IsSeparator(*p))
            ++p;
        if (p == start)
            break;
        std::string name(start, p);
        if (name != "." && name != "..") {
            size_t last = name.find_last_not_of(". ");
            if (last == std::string::npos)
                return false;
            name.erase(last + 1);
        }
        names.push_back(name);
    }
    return absolute || !names.empty();
}

// The entry of the directory that is `name` without regard to case. The exact spelling
// wins; among several other spellings the lowest in byte order, so the choice is stable.
bool FindEntry(const std::string &directory, const std::string &name, std::string &found)
{
    if (Exists(Join(directory, name))) {
        found = name;
        return true;
    }
    DIR *dir = opendir(directory.empty() ? "." : directory.c_str());
    if (!dir)
        return false;
    bool any = false;
    while (const dirent *entry = readdir(dir)) {
        if (EqualIgnoringCase(entry->d_name, name) && (!any || found.compare(entry->d_name) > 0)) {
            found = entry->d_name;
            any = true;
        }
    }
    closedir(dir);
    return any;
}

bool Resolve(const char *path, bool finalMayBeNew, std::string &hostPath)
{
    bool absolute;
    std::vector<std::string> names;
    if (!SplitNames(path, absolute, names))
        return false;

    // Most paths are spelt as on disk: one stat settles them.
    std::string direct = absolute ? "/" : "";
    for (const std::string &name : names)
        direct = Join(direct, name);
    if (Exists(direct)) {
        hostPath = direct;
        return true;
    }

    std::string resolved = absolute ? "/" : "";
    for (size_t i = 0; i < names.size(); ++i) {
        std::string found;
        if (FindEntry(resolved, names[i], found))
            resolved = Join(resolved, found);
        else if (finalMayBeNew && i + 1 == names.size())
            resolved = Join(resolved, names[i]);
        else
            return false;
    }
    hostPath = resolved;
    return true;
}

// Text mode over the real stream: every stdio read of the returned stream sees CR LF
// as LF. A CR that ends one read looks at the next byte of the real stream, so a pair
// split between two reads is still one newline.
ssize_t ReadText(void *cookie, char *buffer, size_t size)
{
    FILE *file = static_cast<FILE *>(cookie);
    size_t count = fread(buffer, 1, size, file);
    if (count == 0)
        return ferror(file) ? -1 : 0;
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = buffer[i];
        if (c == '\r') {
            if (i + 1 < count) {
                if (buffer[i + 1] == '\n')
                    continue;
            } else {
                int next = fgetc(file);
                if (next == '\n')
                    c = '\n';
                else if (next != EOF)
                    ungetc(next, file);
            }
        }
        buffer[kept++] = c;
    }
    return static_cast<ssize_t>(kept);
}

// Offsets are those of the file on disk, as with the runtime's text mode.
int SeekText(void *cookie, off64_t *offset, int whence)
{
    FILE *file = static_cast<FILE *>(cookie);
    if (fseeko(file, *offset, whence) != 0)
        return -1;
    *offset = ftello(file);
    return 0;
}

int CloseText(void *cookie)
{
    return fclose(static_cast<FILE *>(cookie));
}

FILE *OpenTextReader(FILE *file)
{
    cookie_io_functions_t functions = {ReadText, nullptr, SeekText, CloseText};
    FILE *text = fopencookie(file, "r", functions);
    if (!text)
        fclose(file);
    return text;
}

bool IsDirectory(FILE *file)
{
    struct stat info;
    return fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool ResolvePath(const char *path, std::string &hostPath)
{
    return Resolve(path, false, hostPath);
}

bool ResolveNewPath(const char *path, std::string &hostPath)
{
    return Resolve(path, true, hostPath);
}

FILE *OpenFile(const char *path, const char *mode)
{
    bool reading = mode[0] == 'r';
    bool update = std::strchr(mode, '+') != nullptr;
    bool binary = std::strchr(mode, 'b') != nullptr;

    std::string hostPath;
    if (!Resolve(path, !reading, hostPath)) {
        errno = ENOENT;
        return nullptr;
    }
    std::string hostMode;
    for (const char *m = mode; *m != '\0'; ++m) {
        if (*m != 't')
            hostMode += *m;
    }
    FILE *file = fopen(hostPath.c_str(), hostMode.c_str());
    if (!file)
        return nullptr;
    if (IsDirectory(file)) {
        fclose(file);
        errno = EISDIR;
        return nullptr;
    }
    if (reading && !update && !binary)
        return OpenTextReader(file);
    return file;
}

bool RemoveEmptyDirectory(const char *path)
{
    std::string hostPath;
    return Resolve(path, false, hostPath) && rmdir(hostPath.c_str()) == 0;
}

bool ReadWholeFile(const char *path, std::vector<uint8_t> &bytes)
{
    FILE *file = OpenFile(path, "rb");
    if (!file)
        return false;
    uint8_t chunk[65536];
    size_t count;
    while ((count = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + count);
    bool read = !ferror(file);
    fclose(file);
    return read;
}

bool IsSafeFileName(const char *name)
{
    bool onlyDotsAndSpaces = true;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(name); *p != '\0'; ++p) {
        if (*p < 0x20 || *p == 0x7F || *p == '\\' || *p == '/' || *p == ':')
            return false;
        if (*p != '.' && *p != ' ')
            onlyDotsAndSpaces = false;
    }
    return !onlyDotsAndSpaces;
}

bool IsSafeSceneName(const char *name)
{
    if (!IsSafeFileName(name))
        return false;
    const size_t length = std::strlen(name);
    const char last = name[length - 1];
    return length <= kMaxSceneNameLength && name[0] != '.' && last != '.' && last != ' ';
}

}  // namespace platform
