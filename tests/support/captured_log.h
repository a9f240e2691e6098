/*
 * Routes the platform's debug output into one process-wide string while an instance lives, and
 * puts the earlier sink back when it dies.
 */
#pragma once

#include "platform/win/debug_output.h"

#include <string>

// Collects every debug line written while it lives, for tests of logged failures.
class CapturedLog {
public:
    CapturedLog() { m_previous = platform::SetDebugSink(Append); Text().clear(); }
    ~CapturedLog() { platform::SetDebugSink(m_previous); }
    // Not copyable, so the earlier sink is restored only once.
    CapturedLog(const CapturedLog &) = delete;
    CapturedLog &operator=(const CapturedLog &) = delete;

    const std::string &str() const { return Text(); }
    bool Contains(const std::string &line) const { return Text().find(line) != std::string::npos; }
    void Clear() { Text().clear(); }

private:
    // The sink is a plain function with no object, so the text lives in a static string shared by
    // every instance, and construction clears it.
    static std::string &Text()
    {
        static std::string text;
        return text;
    }
    static void Append(const char *text) { Text() += text; }

    platform::DebugSink m_previous = nullptr;
};
