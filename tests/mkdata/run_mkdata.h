#pragma once

#include "support/run_program.h"

#include <string>

// Runs mkdata on a source folder into a program folder, with the environment
// assignments ("NAME=value ...") given: its exit status, and its standard error as the
// output.
inline t_program_run RunMkdata(const std::string &source, const std::string &programFolder,
                               const std::string &environment = "")
{
    return RunProgram(environment + " '" + MKDATA_PROGRAM + "' '" + source + "' '" + programFolder +
                      "' 2>&1 >/dev/null");
}
