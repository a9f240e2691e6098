/*
 * Tracks only the nesting depth: push and pop assert the bound and the balance, and setting
 * precision does nothing.
 */
#include "COMMON/fpu_precision.h"

#include "COMMON/reporters.h"

namespace {

constexpr int kMaxSavedPrecisions = 32;
int s_depth = 0;

}  // namespace

void PushFPUPrecision()
{
    ASSERT(s_depth < kMaxSavedPrecisions);
    ++s_depth;
}

void PopFPUPrecision()
{
    ASSERT(s_depth > 0);
    --s_depth;
}

void SetFPUPrecisionBits()
{
}
