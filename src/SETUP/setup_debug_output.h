#pragma once

#include "platform/win/debug_output.h"

// The configuration program's debug output: each engine line goes to standard error
// cut to fit a 512-byte buffer (510 characters, the newline and the terminator), for as
// long as the object lives; the output before it comes back afterwards.
class CSetupDebugOutput {
public:
    CSetupDebugOutput();
    ~CSetupDebugOutput();
    CSetupDebugOutput(const CSetupDebugOutput &) = delete;
    CSetupDebugOutput &operator=(const CSetupDebugOutput &) = delete;

private:
    platform::DebugSink m_previous = nullptr;
};
