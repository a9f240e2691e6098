#pragma once

#include "soak_events.h"

#include <functional>

// Delta debugging over an event list: the smallest list found, by removing ever smaller
// runs of events, on which fails() still holds. fails(list) must hold for the list
// given.
t_soak_list ReduceSoakList(const t_soak_list &list, const std::function<bool(const t_soak_list &)> &fails);
