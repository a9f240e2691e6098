#pragma once

#include <cstdint>

// The pointer's buttons in an input event's button flags.
constexpr int32_t kLeftButton = 1;
constexpr int32_t kRightButton = 2;
