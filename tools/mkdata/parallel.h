#pragma once

#include <functional>

// Runs job(0) .. job(count - 1) on every processor the process may use and returns when every one is done.
// Jobs must not share anything they write: each result goes to its own slot, so the
// output does not depend on the order they run in.
void ParallelFor(int count, const std::function<void(int)> &job);
