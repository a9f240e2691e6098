#include "build_fail.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void Fail(const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::fputs("mkscenes: ", stderr);
    std::vfprintf(stderr, fmt, args);
    std::fputc('\n', stderr);
    va_end(args);
    std::exit(1);
}
