#pragma once

#include <cstddef>

// The largest single block allocated between Watch and Stop, through the sanitizer
// runtime's allocation hook, so that C libraries' allocations count as well as ours.
// Without the sanitizer Watch answers false and nothing is measured.

#if defined(__SANITIZE_ADDRESS__)
#include <atomic>

// The sanitizer runtime's hook on every allocation (GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void *, size_t),
                                                         void (*onFree)(const volatile void *));

class CLargestAllocation {
public:
    // False when allocations cannot be watched here.
    static bool Watch()
    {
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
        Largest() = 0;
        Watching() = installed;
        return installed;
    }
    static size_t Stop()
    {
        Watching() = false;
        return Largest();
    }

private:
    static std::atomic<bool> &Watching()
    {
        static std::atomic<bool> watching{false};
        return watching;
    }
    static std::atomic<size_t> &Largest()
    {
        static std::atomic<size_t> largest{0};
        return largest;
    }
    static void OnMalloc(const volatile void *, size_t size)
    {
        if (Watching().load() && size > Largest().load())
            Largest().store(size);
    }
    static void OnFree(const volatile void *) {}
};
#else
class CLargestAllocation {
public:
    static bool Watch() { return false; }
    static size_t Stop() { return 0; }
};
#endif
