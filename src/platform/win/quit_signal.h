#pragma once

// Ctrl+C, a logout's SIGTERM and the desktop's quit all end the game the way closing
// its window does: the request is kept here until the window pump hands it on.

namespace platform {

// Catches SIGINT and SIGTERM from now on; they only record a quit request. Called first
// thing in main, before the window layer starts.
void InstallQuitSignals();

// Records a quit request (the signal handler and the desktop's quit event do).
void RequestQuit();

// True once for each request made since the last call.
bool TakeQuitRequest();

}  // namespace platform
