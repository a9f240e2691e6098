#include "triangulation/tri_memory.h"

#include <cstdlib>

namespace tri_memory {

namespace {

ReallocHook g_realloc = nullptr;

}  // namespace

ReallocHook SetReallocHook(ReallocHook hook)
{
    ReallocHook previous = g_realloc;
    g_realloc = hook;
    return previous;
}

void *Reallocate(void *block, size_t bytes)
{
    if (bytes == 0)
        bytes = 1;  // a zero-sized request must still give a block the caller can free
    return g_realloc ? g_realloc(block, bytes) : std::realloc(block, bytes);
}

void Release(void *block)
{
    std::free(block);
}

}  // namespace tri_memory
