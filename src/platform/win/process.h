#pragma once

#include <string>

// The program's own place and the programs it starts.

namespace platform {

// The folder the running program's file is in (no trailing separator); empty when it
// cannot be found.
std::string ExecutableDirectory();

// Starts the program at the absolute path with argv {name} and no other argument, the
// environment inherited, never searched for on PATH, and waits for it to end. Its exit
// status (0..254); -1 when it exits with 255 (-1 on Windows), dies by a signal, or
// cannot be started.
int SpawnAndWait(const std::string &path, const char *name);

}  // namespace platform
