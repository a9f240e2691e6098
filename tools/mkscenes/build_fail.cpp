/*
 * Keeps the folder of the scene being built and puts it before each failure message, then exits
 * with status 1.
 */
#include "build_fail.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

const char *g_scene = nullptr;

}  // namespace

void SetFailScene(const char *folder)
{
    // Only the pointer is stored, so the folder's text must stay alive while Fail may use it.
    g_scene = folder;
}

void Fail(const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::fputs("mkscenes: ", stderr);
    if (g_scene)
        std::fprintf(stderr, "%s: ", g_scene);
    std::vfprintf(stderr, fmt, args);
    std::fputc('\n', stderr);
    va_end(args);
    std::exit(1);
}
