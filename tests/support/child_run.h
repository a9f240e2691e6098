#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <new>
#include <string>

// What a body run in a child process left: its exit status (-1 when a signal ended it),
// what it wrote to standard error, and how far its resident memory rose above what it
// had at the fork. The growth, not the whole, is what the body cost: the child starts
// with the test program's memory, and the sanitizer build's is large.
struct t_child_run {
    int status;
    std::string errors;
    long growthKiB;
};

// The process's resident memory now.
inline long ResidentKiB(pid_t pid)
{
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Runs the body in a forked child that exits with the body's result, unless the body
// ends the process itself (as an assertion does). A child whose memory grows past
// stopKiB is killed there, so that a fault costs the machine no more than that; its
// growth then reads past stopKiB.
inline t_child_run RunInChild(const std::function<int()> &body, long stopKiB)
{
    t_child_run run{-1, "", 0};
    // The child's memory at the fork, which it writes for the parent.
    void *shared = mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    const int errors = memfd_create("child-errors", MFD_CLOEXEC);
    if (shared == MAP_FAILED || errors < 0) {
        ADD_FAILURE() << "no room for the child's memory or errors";
        return run;
    }
    auto *startKiB = new (shared) std::atomic<long>(0);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        startKiB->store(usage.ru_maxrss);
        dup2(errors, STDERR_FILENO);
        _exit(body());
    }
    int status = 0;
    rusage usage{};
    while (child > 0 && wait4(child, &status, WNOHANG, &usage) == 0) {
        const long start = startKiB->load();
        if (start > 0 && ResidentKiB(child) - start > stopKiB)
            kill(child, SIGKILL);
        usleep(2000);
    }
    EXPECT_GT(child, 0) << "fork failed";
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.growthKiB = usage.ru_maxrss - startKiB->load();
    char buffer[4096];
    for (ssize_t n; (n = pread(errors, buffer, sizeof buffer, static_cast<off_t>(run.errors.size()))) > 0;)
        run.errors.append(buffer, static_cast<size_t>(n));
    close(errors);
    munmap(shared, sizeof(std::atomic<long>));
    return run;
}
