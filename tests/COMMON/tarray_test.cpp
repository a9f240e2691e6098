/*
 * Tests TArray and TArray2D through their public calls. Init sizes the storage and returns 1. Num
 * and ByteSize report the size, indexing reaches each item, and Done empties the array. The death
 * tests expect any index outside the items to end the process with exit code 255 and the text
 * "ASSERTION failed".
 */
#include "COMMON/tarray.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(TArray, InitGivesNItemsAndDoneIsSafeToRepeat)
{
    TArray<int32_t> array;
    ASSERT_EQ(array.Init(5), 1);
    EXPECT_EQ(array.Num(), 5);
    // ByteSize is Num times the item size: 5 int32_t items give 20 bytes.
    EXPECT_EQ(array.ByteSize(), 20);
    for (int i = 0; i < 5; ++i)
        array[i] = i * 10;
    EXPECT_EQ(array[4], 40);
    EXPECT_EQ(array.Data()[4], 40);

    array.Done();
    // A second Done on an array that is already empty must not fail. Afterwards Data is null and
    // both sizes are zero.
    array.Done();
    EXPECT_EQ(array.Data(), nullptr);
    EXPECT_EQ(array.Num(), 0);
    EXPECT_EQ(array.ByteSize(), 0);
}

TEST(TArray, InitAgainReplacesTheItemsAndARefusedInitKeepsThem)
{
    TArray<double> array;
    ASSERT_EQ(array.Init(2), 1);
    ASSERT_EQ(array.Init(3), 1);
    EXPECT_EQ(array.Num(), 3);
    EXPECT_EQ(array.ByteSize(), 24);
    array[2] = 1.5;

    // A negative count is refused with 0, and the three items from the previous Init stay
    // readable.
    EXPECT_EQ(array.Init(-1), 0);
    EXPECT_EQ(array.Num(), 3);
    EXPECT_EQ(array[2], 1.5);
}

TEST(TArrayDeathTest, ItemAccessOutsideTheItemsIsAnAssertion)
{
    TArray<int32_t> array;
    EXPECT_EXIT(array[0], ::testing::ExitedWithCode(255), "ASSERTION failed");  // no items yet
    ASSERT_EQ(array.Init(3), 1);
    for (int index : {-1, 3})
        EXPECT_EXIT(array[index], ::testing::ExitedWithCode(255), "ASSERTION failed") << index;
}

TEST(TArray2D, EveryCellIsItsOwn)
{
    const int states = 38, depth = 4;
    TArray2D<int32_t> stack;
    ASSERT_EQ(stack.Init(states, depth), 1);
    // Each cell gets its own value, s*100+d, so two cells sharing storage would show up when read
    // back. For example, cell (37, 3) must hold 3703.
    for (int s = 0; s < states; ++s)
        for (int d = 0; d < depth; ++d)
            stack(s, d) = s * 100 + d;
    for (int s = 0; s < states; ++s)
        for (int d = 0; d < depth; ++d)
            ASSERT_EQ(stack(s, d), s * 100 + d) << s << ", " << d;
    stack.Done();
    stack.Done();
}

TEST(TArray2DDeathTest, BothIndicesAreChecked)
{
    TArray2D<int32_t> stack;
    ASSERT_EQ(stack.Init(38, 4), 1);
    const struct {
        int u;
        int v;
    } cases[] = {{-1, 0}, {38, 0}, {0, -1}, {0, 4}};
    for (const auto &c : cases)
        EXPECT_EXIT(stack(c.u, c.v), ::testing::ExitedWithCode(255), "ASSERTION failed")
            << c.u << ", " << c.v;
}

}  // namespace
