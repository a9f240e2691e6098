#pragma once

// Ends mkdata with exit status 1 after one line "mkdata: <message>" on standard error.
// Nothing is rolled back: the stamp is only written after a complete run, so the
// build runs the tool again.
[[noreturn]] void Fail(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
