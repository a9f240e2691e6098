#include "platform/win/files.h"

#include "platform/win/debug_output.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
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

constexpr uint64_t kNoLimit = std::numeric_limits<uint64_t>::max();

void LogRefusal(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

void LogRefusal(const char *fmt, ...)
{
    char line[1024];
    va_list args;
    va_start(args, fmt);
    int length = std::vsnprintf(line, sizeof line - 1, fmt, args);
    va_end(args);
    length = length < 0 ? 0 : std::min(length, int(sizeof line) - 2);
    line[length] = '\n';
    line[length + 1] = '\0';
    WriteDebugOutput(line);
}

// A descriptor for reading the file that never waits on it: the open does not block on
// a pipe with no writer, and only a regular file of at most `limit` bytes is kept (a
// device may read without end, a pipe not at all). -1 with errno set otherwise; every
// refusal but a directory's, which callers expect as "not a file", is logged, and its
// reason is kept in `whyNot` for the caller to show.
int OpenForReading(const char *path, const std::string &hostPath, bool update, uint64_t limit, std::string &whyNot)
{
    int descriptor = open(hostPath.c_str(), (update ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    struct stat info;
    int error = 0;
    int flags = 0;
    if (fstat(descriptor, &info) != 0) {
        error = errno;
    } else if (S_ISDIR(info.st_mode)) {
        error = EISDIR;
    } else if (!S_ISREG(info.st_mode)) {
        whyNot = "it is not a regular file";
        error = EINVAL;
    } else if (static_cast<uint64_t>(info.st_size) > limit) {
        whyNot = "its " + std::to_string(info.st_size) + " bytes are more than the " + std::to_string(limit) +
                 " a file of its kind may have";
        error = EFBIG;
    } else if ((flags = fcntl(descriptor, F_GETFL)) < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = errno;
    }
    if (!whyNot.empty())
        LogRefusal("Cannot read \"%s\": %s", path, whyNot.c_str());
    if (error != 0) {
        close(descriptor);
        errno = error;
        return -1;
    }
    return descriptor;
}

// The stream a reader of an outside file gets: the file itself, read in text mode or
// not, and ended at its kind's limit. The size was checked when it opened, but a
// regular file may read on past the size it reports (a procfs file reports 0 and can
// read on for hundreds of GiB): the read that would pass the limit fails instead, once
// with one line, and every read after it fails too. So does a read the system fails.
struct t_input_stream {
    FILE *file;
    bool text;
    uint64_t limit;
    int refusal;  // the errno every read repeats once one failed, else 0
    std::string path;
};

// Text mode: every stdio read of the stream sees CR LF as LF. A CR that ends one read
// looks at the next byte of the file, so a pair split between two reads is still one
// newline.
ssize_t ReadText(FILE *file, char *buffer, size_t size)
{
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

ssize_t ReadInput(void *cookie, char *buffer, size_t size)
{
    t_input_stream *stream = static_cast<t_input_stream *>(cookie);
    if (stream->refusal != 0) {
        errno = stream->refusal;
        return -1;
    }
    // Up to one byte past the limit, which tells a file that ends at its limit from one
    // that reads on.
    const off64_t position = ftello(stream->file);
    if (position < 0)
        return -1;
    const uint64_t room = static_cast<uint64_t>(position) <= stream->limit ? stream->limit - position : 0;
    const size_t asked = room < size ? static_cast<size_t>(room) + 1 : size;
    ssize_t count = stream->text ? ReadText(stream->file, buffer, asked)
                                 : static_cast<ssize_t>(fread(buffer, 1, asked, stream->file));
    if (count <= 0) {
        if (!ferror(stream->file))
            return 0;
        stream->refusal = errno != 0 ? errno : EIO;
        LogRefusal("Cannot read \"%s\": %s", stream->path.c_str(), std::strerror(stream->refusal));
        errno = stream->refusal;
        return -1;
    }
    if (static_cast<uint64_t>(ftello(stream->file)) > stream->limit) {
        LogRefusal("Cannot read \"%s\": it reads on past the %llu bytes a file of its kind may have",
                   stream->path.c_str(), static_cast<unsigned long long>(stream->limit));
        stream->refusal = EFBIG;
        errno = EFBIG;
        return -1;
    }
    return count;
}

// Offsets are those of the file on disk, as with the runtime's text mode.
int SeekInput(void *cookie, off64_t *offset, int whence)
{
    FILE *file = static_cast<t_input_stream *>(cookie)->file;
    if (fseeko(file, *offset, whence) != 0)
        return -1;
    *offset = ftello(file);
    return 0;
}

int CloseInput(void *cookie)
{
    std::unique_ptr<t_input_stream> stream(static_cast<t_input_stream *>(cookie));
    return fclose(stream->file);
}

FILE *OpenInputStream(FILE *file, bool text, uint64_t limit, const char *path)
{
    cookie_io_functions_t functions = {ReadInput, nullptr, SeekInput, CloseInput};
    auto stream = std::make_unique<t_input_stream>(t_input_stream{file, text, limit, 0, path});
    FILE *input = fopencookie(stream.get(), "r", functions);
    if (!input) {
        fclose(file);
        return nullptr;
    }
    stream.release();
    return input;
}

FILE *OpenResolved(const char *path, const char *mode, uint64_t limit, std::string &whyNot)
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
    if (!reading)
        return fopen(hostPath.c_str(), hostMode.c_str());
    int descriptor = OpenForReading(path, hostPath, update, limit, whyNot);
    if (descriptor < 0)
        return nullptr;
    FILE *file = fdopen(descriptor, hostMode.c_str());
    if (!file) {
        int error = errno;
        close(descriptor);
        errno = error;
        return nullptr;
    }
    if (update || (binary && limit == kNoLimit))
        return file;
    return OpenInputStream(file, !binary, limit, path);
}

// A failure the file layer did not name itself is the system's error.
FILE *Open(const char *path, const char *mode, uint64_t limit, std::string &whyNot)
{
    whyNot.clear();
    FILE *file = OpenResolved(path, mode, limit, whyNot);
    if (!file && whyNot.empty())
        whyNot = std::strerror(errno);
    return file;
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
    std::string whyNot;
    return Open(path, mode, kNoLimit, whyNot);
}

FILE *OpenInputFile(const char *path, const char *mode, FileKind kind)
{
    std::string whyNot;
    return OpenInputFile(path, mode, kind, whyNot);
}

FILE *OpenInputFile(const char *path, const char *mode, FileKind kind, std::string &whyNot)
{
    return Open(path, mode, MaxInputBytes(kind), whyNot);
}

bool RemoveEmptyDirectory(const char *path)
{
    std::string hostPath;
    return Resolve(path, false, hostPath) && rmdir(hostPath.c_str()) == 0;
}

bool ReadWholeFile(const char *path, FileKind kind, std::vector<uint8_t> &bytes)
{
    FILE *file = OpenInputFile(path, "rb", kind);
    if (!file)
        return false;
    // Room for the whole file at once (the size it reports was checked against its kind's
    // limit when it was opened): grown chunk by chunk, a large image would be copied over
    // and over. A file that reports no end (a procfs file) grows as it reads.
    const size_t kept = bytes.size();
    off64_t size = -1;
    if (fseeko(file, 0, SEEK_END) == 0)
        size = ftello(file);
    if (fseeko(file, 0, SEEK_SET) != 0) {
        fclose(file);
        return false;
    }
    if (size > 0)
        bytes.reserve(kept + std::min(static_cast<uint64_t>(size), MaxInputBytes(kind)));
    uint8_t chunk[65536];
    size_t count;
    while ((count = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + count);
    const bool read = !ferror(file);
    fclose(file);
    if (!read)
        bytes.resize(kept);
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
