#include "SCENE/RAILWAYGRAPH/track_units.h"

#include <gtest/gtest.h>

namespace {

// Catalogue lengths are floats scaled in float; track lengths doubles scaled in
// double. 0.7f is 0.69999998...: times 1000 in float it rounds to 700, in double it
// stays below and is cut to 699: a vehicle measured the other way ends a thousandth
// short.
TEST(TrackUnits, EachKindOfLengthIsScaledInItsOwnPrecisionAndCutTowardsZero)
{
    struct t_case {
        const char *what;
        int32_t got;
        int32_t expected;
    };
    const t_case cases[] = {
        {"float 0.7 rounds up in float", FloatThousandths(0.7f), 700},
        {"the same float as a double is cut below", DoubleThousandths(static_cast<double>(0.7f)), 699},
        {"double 0.7", DoubleThousandths(0.7), 700},
        {"a whole float length", FloatThousandths(12.5f), 12500},
        {"a fraction of a thousandth is dropped", DoubleThousandths(2.9999), 2999},
        {"towards zero below zero", FloatThousandths(-0.0015f), -1},
    };
    for (const t_case &c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

}  // namespace
