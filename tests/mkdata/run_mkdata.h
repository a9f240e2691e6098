#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// What one run of mkdata left: its exit status and what it wrote to standard error.
struct t_mkdata_run {
    int status;
    std::string errors;
};

// Runs mkdata on a source folder into a program folder, with the environment
// assignments ("NAME=value ...") given.
inline t_mkdata_run RunMkdata(const std::string &source, const std::string &programFolder,
                              const std::string &environment = "")
{
    std::string command = environment + " '" + MKDATA_PROGRAM + "' '" + source + "' '" + programFolder + "' 2>&1 >/dev/null";
    t_mkdata_run run{-1, ""};
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.errors.append(buffer, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
