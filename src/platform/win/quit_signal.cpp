/*
 * The signal handlers and RequestQuit set one sig_atomic_t flag and TakeQuitRequest clears it, so
 * several requests made before the next check count as one.
 */
#include "platform/win/quit_signal.h"

#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t s_quitRequested = 0;

extern "C" void OnQuitSignal(int)
{
    s_quitRequested = 1;
}

}  // namespace

void InstallQuitSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void RequestQuit()
{
    s_quitRequested = 1;
}

bool TakeQuitRequest()
{
    if (!s_quitRequested)
        return false;
    s_quitRequested = 0;
    return true;
}

}  // namespace platform
