/*
 * Tests CSpatialGrid2D. The cases cover clamping positions into cells, filing objects with Place
 * (newest first in a cell, moving between cells, Clear giving every node back to the fixed pool),
 * QueryAround over the 3×3 cells around an object with a radius test along x or z, QueryBox's
 * capacity handling, and MemSize. Objects are owned by the fixture's vector and the grid keeps
 * pointers to them, so each object must outlive its filing.
 */
#include "SCENE/FLOCKSET/spatial_grid2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Only x and z of the origin matter; heights are never looked at.
const float kOrigin[3] = {-5120.0f, 0.0f, -5120.0f};

// The fish's grid: 10240 square from (-5120, -5120), 100 x 100 cells of 102.4.
class GridTest : public ::testing::Test {
protected:
    t_grid_object *Object(float x, float z)
    {
        objects.push_back(std::make_unique<t_grid_object>());
        t_grid_object *object = objects.back().get();
        object->position[0] = x;
        object->position[1] = 0.0f;
        object->position[2] = z;
        grid.Place(object->position, object);
        return object;
    }
    // The centre of cell (x, z).
    static float Centre(int cell) { return -5120.0f + (cell + 0.5f) * 102.4f; }

    // The grid spans 10240 by 10240 in 100 × 100 cells, with a pool of 10000 nodes.
    CSpatialGrid2D grid{kOrigin, 10240.0f, 10240.0f, 100, 100, 10000};
    std::vector<std::unique_ptr<t_grid_object>> objects;
};

TEST_F(GridTest, CellsAreClampedIntoTheGrid)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float x, z;
        int cellX, cellZ;
        const char *why;
    } cases[] = {
        {-5120, -5120, 0, 0, "the grid's origin"},
        {-9000, -6000, 0, 0, "before the origin"},
        {5120, 5120, 99, 99, "the far edge"},
        {6000, 9000, 99, 99, "beyond the far edge"},
        {0, 0, 50, 50, "the middle"},
        {-5120 + 102.4f * 3.5f, -5120 + 102.4f * 7.01f, 3, 7, "inside"},
        {5119.99f, -5120 + 0.01f, 99, 0, "just inside the corners"},
        {nan, nan, 0, 0, "not a number"},
    };
    // The index fits floor((x + 5120) / 102.4) clamped to [0, 99]. So 5120 gives 100, which is
    // held at 99, and 7.01 gives 7. NaN lands in cell 0.
    for (const auto &c : cases) {
        const float position[3] = {c.x, 123.0f, c.z};
        int x = -1, z = -1;
        grid.CellOf(position, &x, &z);
        EXPECT_EQ(x, c.cellX) << c.why;
        EXPECT_EQ(z, c.cellZ) << c.why;
    }
}

TEST_F(GridTest, PlaceMovesAnObjectBetweenCells)
{
    t_grid_object *a = Object(0, 0);
    t_grid_object *b = Object(1, 1);
    const t_grid_cell *middle = grid.GetCell(50, 50);
    EXPECT_EQ(a->cell, middle);
    EXPECT_EQ(middle->count, 2);
    EXPECT_EQ(middle->head->object, b) << "newest first";
    b->position[0] = 5000;
    // (5000 + 5120) / 102.4 ≈ 98.8, which puts b in cell 98.
    grid.Place(b->position, b);
    EXPECT_EQ(middle->count, 1);
    EXPECT_EQ(middle->head->object, a);
    EXPECT_EQ(b->cell, grid.GetCell(98, 50));
    // Clear empties every cell and resets each object's cell and node to null.
    grid.Clear();
    EXPECT_EQ(middle->count, 0);
    EXPECT_EQ(a->cell, nullptr);
    EXPECT_EQ(b->node, nullptr);
    // Nodes went back to the pool: the grid files as many again.
    for (int i = 0; i < 10000; ++i)
        Object(0, 0);
    EXPECT_EQ(grid.GetCell(50, 50)->count, 10000);
}

TEST_F(GridTest, QueryAroundVisitsTheNineCellsInItsOrder)
{
    // One object at the centre of each cell around (10, 20), listed in the visiting
    // order: the row z + 1, then z, then z - 1, each from x - 1 to x + 1.
    const int order[9][2] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    std::vector<t_grid_object *> expected;
    t_grid_object *self = nullptr;
    for (const auto &offset : order) {
        t_grid_object *object = Object(Centre(10 + offset[0]), Centre(20 + offset[1]));
        expected.push_back(object);
        if (offset[0] == 0 && offset[1] == 0)
            self = object;
    }
    Object(Centre(12), Centre(20));  // two cells away: never looked at
    t_grid_object *out[16];
    // The count starts at 99 and the result still starts at 0, so QueryAround overwrites rather
    // than appends, unlike QueryBox. The object itself is part of the output.
    int count = 99;
    EXPECT_EQ(grid.QueryAround(self, out, &count, 16, 1000.0f), 1);
    EXPECT_EQ(std::vector<t_grid_object *>(out, out + count), expected);

    // Only what lies within the radius along x or along z: the row and column of self.
    EXPECT_EQ(grid.QueryAround(self, out, &count, 16, 50.0f), 1);
    EXPECT_EQ(std::vector<t_grid_object *>(out, out + count),
              (std::vector<t_grid_object *>{expected[1], expected[3], expected[4], expected[5], expected[7]}));

    // A full output stops the query without writing past it.
    EXPECT_EQ(grid.QueryAround(self, out, &count, 4, 1000.0f), 1);
    EXPECT_EQ(count, 4);
}

TEST_F(GridTest, QueryAroundSkipsCellsOutsideTheGrid)
{
    t_grid_object *corner = Object(-5120, -5120);
    t_grid_object *right = Object(Centre(1), Centre(0));
    t_grid_object *above = Object(Centre(0), Centre(1));
    t_grid_object *out[8];
    int count = 0;
    // From cell (0, 0) only the cells inside the grid are visited, in the same row order: above,
    // then the corner's own row from left to right.
    EXPECT_EQ(grid.QueryAround(corner, out, &count, 8, 1000.0f), 1);
    EXPECT_EQ(std::vector<t_grid_object *>(out, out + count),
              (std::vector<t_grid_object *>{above, corner, right}));
}

TEST_F(GridTest, QueryBoxStopsAtCapacity)
{
    for (int i = 0; i < 5; ++i)
        Object(0, 0);
    Object(300, 300);
    const float min[2] = {-10, -10};
    const float max[2] = {10, 10};
    t_grid_object *out[8];
    int count = 0;
    // QueryBox returns 0 whenever the output fills, even when it is exactly full. It returns 1
    // only when room remains.
    EXPECT_EQ(grid.QueryBox(min, max, out, &count, 3), 0);
    EXPECT_EQ(count, 3);
    count = 0;
    EXPECT_EQ(grid.QueryBox(min, max, out, &count, 5), 0) << "an output that is exactly full";
    EXPECT_EQ(count, 5);
    count = 0;
    EXPECT_EQ(grid.QueryBox(min, max, out, &count, 8), 1);
    EXPECT_EQ(count, 5);
    const float wide[2] = {400, 400};
    // Starting from a count of 1, the five objects at the origin and the one at (300, 300) are
    // appended after it, giving 7.
    count = 1;
    EXPECT_EQ(grid.QueryBox(min, wide, out, &count, 8), 1) << "appends after what is there";
    EXPECT_EQ(count, 7);
}

TEST_F(GridTest, MemSizeCountsPoolCellsAndGrid)
{
    // The figures are 16 per pool node, 40 per cell and 60 for the grid itself.
    EXPECT_EQ(grid.MemSize(), 10000 * 16 + 100 * 100 * 40 + 60);
}

}  // namespace
