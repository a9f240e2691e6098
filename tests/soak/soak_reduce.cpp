/*
 * Shrinks a failing event list by delta debugging. It cuts the list into parts, tries removing
 * each part, and keeps the first shorter list on which fails still holds, then starts over on it.
 */
#include "soak_reduce.h"

#include <algorithm>

t_soak_list ReduceSoakList(const t_soak_list &list, const std::function<bool(const t_soak_list &)> &fails)
{
    t_soak_list current = list;
    size_t parts = 2;
    while (current.events.size() >= 2) {
        const size_t size = current.events.size();
        // Rounds up so the parts cover every event: 10 events in 3 parts gives chunks of 4, runs
        // 0-3, 4-7 and 8-9.
        const size_t chunk = (size + parts - 1) / parts;
        bool reduced = false;
        // Each part's complement: the list without that run of events.
        for (size_t start = 0; start < size && !reduced; start += chunk) {
            t_soak_list candidate = current;
            const size_t end = std::min(size, start + chunk);
            candidate.events.erase(candidate.events.begin() + static_cast<long>(start),
                                   candidate.events.begin() + static_cast<long>(end));
            if (fails(candidate)) {
                current = candidate;
                // After a success the parts get coarser again, but never fewer than two.
                parts = std::max<size_t>(parts - 1, 2);
                reduced = true;
            }
        }
        if (reduced)
            continue;
        // Every single event has been tried alone without success, so no smaller list can be found
        // this way.
        if (chunk == 1)
            break;
        // Halves the chunk size, never past one event per part.
        parts = std::min(size, parts * 2);
    }
    return current;
}
