/*
 * Formats into fixed stack buffers, then writes a debug line, shows an error box or stops the
 * program. AssertFailed builds its report and shows it through ErrorBox before exiting;
 * FatalListError skips the box and aborts.
 */
#include "COMMON/reporters.h"

#include "platform/win/debug_output.h"
#include "platform/win/message_box.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kMessageBufferSize = 1024;
constexpr int kListErrorBufferSize = 512;
constexpr int kExitAssertion = -1;  // status 255 on Linux

}  // namespace

void DebugLogV(const char *fmt, va_list args)
{
    // Room for 1023 characters, the newline and the terminator.
    char line[kMessageBufferSize + 1];
    // vsnprintf returns the untruncated length, or a negative value on error. The clamps keep the
    // newline inside the buffer: a 2000-character message puts it at index 1023 and the terminator
    // at 1024.
    int length = std::vsnprintf(line, kMessageBufferSize, fmt, args);
    if (length < 0)
        length = 0;
    if (length > kMessageBufferSize - 1)
        length = kMessageBufferSize - 1;
    line[length] = '\n';
    line[length + 1] = '\0';
    platform::WriteDebugOutput(line);
}

void DebugLog(const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    DebugLogV(fmt, args);
    va_end(args);
}

int ErrorBox(const char *fmt, ...)
{
    char text[kMessageBufferSize];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    return platform::ShowErrorMessage(text);
}

void AssertFailed(const char *sourceFile, int line)
{
    AssertFailed(sourceFile, line, nullptr);
}

void AssertFailed(const char *sourceFile, int line, const char *reason)
{
    char text[kMessageBufferSize];
    std::snprintf(text, sizeof text, "%s%sASSERTION failed: \"%s\" condition on line %d not satisifed",
                  reason ? reason : "", reason ? "\n" : "", sourceFile, line);
    // The report is passed as an argument, not as a format, so a % in the file name or reason is
    // printed as it is.
    ErrorBox("%s", text);
    std::exit(kExitAssertion);
}

int CheckHeap()
{
    return 1;
}

void FatalListError(const void *, const char *fmt, ...)
{
    char text[kListErrorBufferSize];
    va_list args;
    va_start(args, fmt);
    // Text longer than 511 characters is cut.
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    std::fputs(text, stderr);
    // abort need not flush streams, so the text is pushed out first.
    std::fflush(stderr);
    std::abort();
}
