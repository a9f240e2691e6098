#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

// What one run of a program left: its exit status (-1 when it did not exit on its own)
// and the output the command line sends to the pipe.
struct t_program_run {
    int status;
    std::string output;
};

// Runs the shell command line and collects what it writes to standard output; a
// command that wants a program's errors redirects them there ("2>&1 >/dev/null").
inline t_program_run RunProgram(const std::string &command)
{
    t_program_run run{-1, ""};
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
