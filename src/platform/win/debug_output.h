#pragma once

// The program's one debug-output channel, in place of the debugger output of the
// original platform. Lines go to standard error unless a sink is installed.
// Safe to call from any thread: each text reaches the sink whole.

namespace platform {

using DebugSink = void (*)(const char *text);

// Passes the text on unchanged (callers add their own newline).
void WriteDebugOutput(const char *text);

// Installs a sink for every later text; nullptr restores standard error.
// Returns the sink that was installed before.
DebugSink SetDebugSink(DebugSink sink);

}  // namespace platform
