#pragma once

#include <string>

class IStartupPlatform;

// The game program on a platform: the game's and the editor's entry points installed,
// then start-up, the main loop and shutdown in the program directory (RunGame). The
// game itself runs it on the system's platform; the picture tool on one of its own.
int RunGameProgram(const std::string &programDirectory, const char *commandLine, IStartupPlatform &platform);
