/*
 * Hands indices to threads from one shared atomic counter, and the calling thread works too.
 */
#include "parallel.h"

#include "COMMON/processors.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

void ParallelFor(int count, const std::function<void(int)> &job)
{
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int i; (i = next++) < count;)
            job(i);
    };
    // Runs between one and count threads; a count of zero still gives one.
    int threads = std::clamp(UsableProcessors(), 1, std::max(count, 1));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread &thread : pool)
        thread.join();
}
