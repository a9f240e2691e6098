/*
 * Keeps one optional sink behind a mutex and sends each text to that sink, or else to standard
 * error, flushing it at once.
 */
#include "platform/win/debug_output.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {

std::mutex g_sinkLock;
DebugSink g_sink = nullptr;

}  // namespace

void WriteDebugOutput(const char *text)
{
    // The lock is held across the sink call, so a replaced sink is never called after SetDebugSink
    // returns.
    std::lock_guard<std::mutex> hold(g_sinkLock);
    if (g_sink) {
        g_sink(text);
    } else {
        std::fputs(text, stderr);
        std::fflush(stderr);
    }
}

DebugSink SetDebugSink(DebugSink sink)
{
    std::lock_guard<std::mutex> hold(g_sinkLock);
    DebugSink previous = g_sink;
    g_sink = sink;
    return previous;
}

}  // namespace platform
