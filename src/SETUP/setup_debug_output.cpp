#include "SETUP/setup_debug_output.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kLineBufferSize = 512;

void WriteCutLine(const char *text)
{
    char line[kLineBufferSize];
    size_t length = strnlen(text, kLineBufferSize - 1);
    std::memcpy(line, text, length);
    // A line cut short still ends the way it began: with its newline.
    if (length == kLineBufferSize - 1 && text[length] != '\0')
        line[length - 1] = '\n';
    line[length] = '\0';
    std::fputs(line, stderr);
    std::fflush(stderr);
}

}  // namespace

CSetupDebugOutput::CSetupDebugOutput() : m_previous(platform::SetDebugSink(WriteCutLine)) {}

CSetupDebugOutput::~CSetupDebugOutput()
{
    platform::SetDebugSink(m_previous);
}
