#include "chapter2_solutions.h"

// The ids are the levels' own: trains by their named constants, pieces in the order the
// level lays them.

#include <gtest/gtest.h>

namespace {

constexpr PlayerMove kFunction = PlayerMove::kPressFunction;
constexpr PlayerMove kTrain = PlayerMove::kOrderTrain;
constexpr PlayerMove kPoint = PlayerMove::kSwitchPoint;

// Level 7: the gate's point and A's point set, A goes; once A is past the crossing, the
// merging point is turned for B, and B goes.
const t_solution kLevel07 = {
    {0.0, kPoint, 44}, {1.0, kPoint, 25}, {2.0, kFunction, kGo}, {3.0, kTrain, 1},
    {40.0, kPoint, 12}, {41.0, kTrain, 2},
};

// Level 8: the loop's east point turned, the service train sent west into the loop and
// stopped there; both points set for the line, the trains to save go.
const t_solution kLevel08 = {
    {0.0, kPoint, 28}, {0.5, kFunction, kGo}, {1.0, kTrain, 4}, {7.0, kFunction, kStop}, {8.5, kTrain, 4},
    {10.0, kPoint, 28}, {11.0, kPoint, 19}, {12.0, kFunction, kGo}, {13.0, kTrain, 1}, {14.0, kTrain, 2},
    {15.0, kTrain, 3},
};

// Level 9: on each line the blocker goes over its bridge, the repairman comes out of
// its spur and restores the bridge, then the two trains cross.
const t_solution kLevel09 = {
    {0.0, kFunction, kGo}, {0.5, kTrain, 8}, {1.0, kTrain, 7},
    {12.0, kPoint, 13}, {13.0, kPoint, 49}, {14.0, kFunction, kRepair}, {15.0, kTrain, 6}, {16.0, kTrain, 5},
    {30.0, kPoint, 13}, {31.0, kPoint, 49}, {32.0, kFunction, kGo}, {33.0, kTrain, 1}, {34.0, kTrain, 3},
    {48.0, kPoint, 7}, {49.0, kPoint, 43}, {50.0, kTrain, 2}, {51.0, kTrain, 4},
};

// Level 10: the parked train bombed, the three builders out of the depot one after the
// other, the junction set back, the trains to save from the front one.
const t_solution kLevel10 = {
    {0.0, kFunction, kBomb}, {0.5, kTrain, 4}, {3.0, kPoint, 17}, {4.0, kFunction, kBuild}, {5.0, kTrain, 5},
    {12.0, kTrain, 6}, {19.0, kTrain, 7}, {50.0, kPoint, 17}, {51.0, kFunction, kGo}, {52.0, kTrain, 1},
    {60.0, kPoint, 7}, {61.0, kTrain, 2}, {80.0, kPoint, 12}, {81.0, kTrain, 3},
};

// Level 11: the activator out of its spur to the teleport, the point set back, then the
// trains to save through the teleport one after the other.
const t_solution kLevel11 = {
    {0.0, kPoint, 17}, {1.0, kFunction, kActivate}, {2.0, kTrain, 4}, {20.0, kPoint, 17},
    {21.0, kFunction, kGo}, {22.0, kTrain, 1}, {30.0, kPoint, 7}, {31.0, kTrain, 2}, {55.0, kPoint, 12},
    {56.0, kTrain, 3},
};

// Level 12: the blocker bombed; both activators to their teleports; the builder lays the
// upper bridge; the kamikaze clears the barred piece over the low bridge, which the
// repairman then restores; the service trains' points set back, A and B cross to the
// low gate, C and D go up to the upper one, the upper junction turned for D once C has
// passed it.
const t_solution kLevel12 = {
    {0.0, kFunction, kBomb}, {0.5, kTrain, 6},
    {2.0, kFunction, kActivate}, {3.0, kTrain, 8}, {4.0, kTrain, 9},
    {5.0, kFunction, kBuild}, {6.0, kTrain, 10},
    {7.0, kFunction, kGo}, {8.0, kTrain, 7},
    {30.0, kPoint, 21}, {31.0, kFunction, kRepair}, {32.0, kTrain, 5},
    {45.0, kPoint, 21}, {46.0, kPoint, 15}, {47.0, kPoint, 59}, {48.0, kFunction, kGo}, {49.0, kTrain, 1},
    {50.0, kTrain, 3}, {51.0, kPoint, 72}, {60.0, kPoint, 7}, {61.0, kTrain, 2}, {68.0, kPoint, 84},
    {70.0, kTrain, 4},
};

}  // namespace

const t_solution &Chapter2Solution(int level)
{
    static const t_solution kNone;
    switch (level) {
    case 7:
        return kLevel07;
    case 8:
        return kLevel08;
    case 9:
        return kLevel09;
    case 10:
        return kLevel10;
    case 11:
        return kLevel11;
    case 12:
        return kLevel12;
    default:
        ADD_FAILURE() << "no chapter 2 level " << level;
        return kNone;
    }
}
