#pragma once

#include "COMMON/dev_caps.h"
#include "platform/d3d8/d3d8_caps.h"

// Zeroes the record and sets every word from what the device reports, except the
// six texture-format words, which the device fills afterwards from its format checks.
void FillDevCaps(const platform::t_d3d_caps &source, t_dev_caps *caps);
