/*
 * Finds the running program's folder through /proc/self/exe, and runs a child program with
 * posix_spawn, waiting for it and mapping its exit status.
 */
#include "platform/win/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

extern char **environ;

namespace platform {

namespace {

constexpr int kWindowsMinusOne = 255;

}  // namespace

std::string ExecutableDirectory()
{
    std::vector<char> path(PATH_MAX + 1);
    // readlink adds no terminator, so only the returned length of bytes is copied.
    const ssize_t length = readlink("/proc/self/exe", path.data(), PATH_MAX);
    if (length <= 0)
        return std::string();
    std::string file(path.data(), static_cast<size_t>(length));
    const size_t slash = file.rfind('/');
    // A program directly under the root gives "/" rather than an empty folder.
    return slash == std::string::npos ? std::string() : file.substr(0, slash == 0 ? 1 : slash);
}

int SpawnAndWait(const std::string &path, const char *name)
{
    std::string argv0(name);
    char *argv[] = {argv0.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    // The wait is retried when a signal interrupts it; any other failure gives -1.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) == kWindowsMinusOne)
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace platform
