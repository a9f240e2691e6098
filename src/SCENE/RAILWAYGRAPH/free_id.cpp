/*
 * Sorts the held ids and walks up through them, stepping past each match. For example, held
 * {3,1,1} from 1 sorts to 1,1,3 and gives 2, since the second 1 is below the candidate and is
 * skipped.
 */
#include "SCENE/RAILWAYGRAPH/free_id.h"

#include <algorithm>
#include <climits>

int32_t LowestFreeId(std::vector<int32_t> held, int32_t from)
{
    std::sort(held.begin(), held.end());
    int32_t lowest = from;
    for (int32_t id : held) {
        if (id > lowest)
            return lowest;
        if (id == lowest) {
            // Stepping past INT32_MAX would overflow.
            if (lowest == INT32_MAX)
                return -1;
            ++lowest;
        }
    }
    return lowest;
}
