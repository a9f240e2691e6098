/*
 * Keeps the C runtime generator's one shared state in an atomic, so calls from any thread each
 * advance it by exactly one step.
 */
#include "platform/win/crt_rand.h"

#include <atomic>
#include <cstdint>

namespace platform {

namespace {

std::atomic<uint32_t> g_state{1};

}  // namespace

void CrtSrand(unsigned int seed)
{
    g_state.store(seed, std::memory_order_relaxed);
}

int CrtRand()
{
    uint32_t current = g_state.load(std::memory_order_relaxed);
    uint32_t next;
    // On a race the compare-exchange reloads the state another thread stored, so no step is lost
    // or taken twice.
    do {
        next = current * 214013u + 2531011u;
    } while (!g_state.compare_exchange_weak(current, next, std::memory_order_relaxed));
    // Example: from state 1, next is 2745024, and 2745024 >> 16 gives 41.
    return static_cast<int>((next >> 16) & kCrtRandMax);
}

}  // namespace platform
