// The game program: the application's start-up, main loop and shutdown, run from the
// folder the program is in, where DATA and users.ini are, with the game built on top.
#include "MAIN/kexarion/game_program.h"
#include "MAIN/startup.h"

#include "platform/win/process.h"
#include "platform/win/quit_signal.h"

#include <string>

namespace {

// The original's exit code -1, as the shell sees it.
constexpr int kFailureStatus = 255;

}  // namespace

int main(int argc, char **argv)
{
    // First of all, so that Ctrl+C or a logout closes the game the way its window does.
    platform::InstallQuitSignals();
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    const int result = RunGameProgram(platform::ExecutableDirectory(), commandLine.c_str(), SystemStartupPlatform());
    return result < 0 ? kFailureStatus : result;
}
