#pragma once

#include <cstdarg>

// The program-wide reporters. None keeps state or allocates, so each works from any
// thread and when the heap is exhausted.

#define JQX_PRINTF(fmt_index, first_arg) __attribute__((format(printf, fmt_index, first_arg)))

// Formats one debug line (cut to 1023 characters), appends "\n" and writes it to
// the debug output.
void DebugLog(const char *fmt, ...) JQX_PRINTF(1, 2);
void DebugLogV(const char *fmt, va_list args) JQX_PRINTF(1, 0);

// Shows an error message box (or standard error without a display) and returns when it
// is closed.
int ErrorBox(const char *fmt, ...) JQX_PRINTF(1, 2);

// The single way of stopping on a broken invariant: reports the file and the line,
// then ends the program with exit status 255 (-1), running the exit handlers.
[[noreturn]] void AssertFailed(const char *sourceFile, int line);
// The same with a line before the report that tells the user what failed in words.
[[noreturn]] void AssertFailed(const char *sourceFile, int line, const char *reason);

// 1 when the heap is intact. The sanitizer build checks every access as it happens,
// so there is nothing left to walk here.
int CheckHeap();

// The list templates' fatal error: the text goes to standard error, then the program
// aborts. The list is only named for the debugger.
[[noreturn]] void FatalListError(const void *list, const char *fmt, ...) JQX_PRINTF(2, 3);

// The system's assertion. Always evaluated, in every build: many checks do real work.
#define ASSERT(condition) ((condition) ? (void)0 : AssertFailed(__FILE__, __LINE__))
// The assertion for a failure the user can understand, such as a file that cannot be
// written: reason (a C string, evaluated only when the condition fails) comes first.
#define ASSERT_BECAUSE(condition, reason) ((condition) ? (void)0 : AssertFailed(__FILE__, __LINE__, (reason)))
