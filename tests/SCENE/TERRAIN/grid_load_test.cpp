/*
 * Checks CGridBlock::Load against height files built by GridFileTest. In the heights form, picked
 * by a form marker of -1, there is one float per vertex and positions come from spacing and
 * origin. In the records form, used for any other marker, each vertex carries its own stored
 * position. Truncated data, bad headers, non-finite values and missing height or skin files must
 * fail with one log line and leave the block empty. A last check ties GetHeight to the ground
 * point HitTest finds.
 */
#include "grid_file_fixture.h"

#include "support/captured_log.h"

#include <climits>
#include <cmath>

TEST_F(GridFileTest, HeightsFormTakesPositionsFromSpacingAndOrigin)
{
    WriteSkins();
    std::vector<float> heights(65 * 65);
    for (size_t i = 0; i < heights.size(); ++i)
        heights[i] = static_cast<float>(i % 97) * 0.5f;
    // Bytes after the 65 * 65 heights are appended, and the load still succeeds, so Load reads
    // only as much data as the header calls for.
    ASSERT_EQ(LoadBytes(TerrainFile(Header(65), heights) + "trailing bytes are not read"), 1);
    EXPECT_EQ(m_block->GetSide(), 65);
    const t_grid_vertex *v = m_block->GetVertices();
    // Samples the first vertex, the second, the end of row 0, row 3 column 7, and the last vertex.
    // For i = 202, x = 7 * 2 - 10 = 4 and z = 3 * 2 + 20 = 26.
    for (int i : {0, 1, 64, 65 * 3 + 7, 65 * 65 - 1}) {
        EXPECT_EQ(v[i].x, (i % 65) * 2.0f - 10.0f);
        EXPECT_EQ(v[i].y, heights[i]);
        EXPECT_EQ(v[i].z, (i / 65) * 2.0f + 20.0f);
    }
    // Height takes the column first, then the row: (7, 3) is element 65 * 3 + 7.
    EXPECT_EQ(m_block->GetRegularGrid()->Height(7, 3), heights[65 * 3 + 7]);
    EXPECT_NE(m_block->GetSkinTexture(0), nullptr);
    EXPECT_NE(m_block->GetSkinTexture(1), nullptr);
}

TEST_F(GridFileTest, RecordsFormKeepsTheStoredPositions)
{
    WriteSkins();
    // Every marker other than -1 selects the records form, and that includes NaN.
    for (float marker : {0.0f, 5.0f, NAN}) {
        std::vector<float> records;
        for (int i = 0; i < 65 * 65; ++i)
            records.insert(records.end(), {i * 0.25f, -i * 0.5f, i * 2.0f + 1.0f, 99.0f, 98.0f});
        // A spacing of 1 is given, yet the positions checked below are i * 0.25 and so on, which
        // shows the records form ignores spacing and origin.
        ASSERT_EQ(LoadBytes(TerrainFile(Header(65, 1.0f, marker), records)), 1) << marker;
        const t_grid_vertex *v = m_block->GetVertices();
        for (int i : {0, 100, 65 * 65 - 1}) {
            EXPECT_EQ(v[i].x, i * 0.25f);
            EXPECT_EQ(v[i].y, -i * 0.5f);
            EXPECT_EQ(v[i].z, i * 2.0f + 1.0f);
        }
    }
}

TEST_F(GridFileTest, BadFilesFailSoftlyWithOneLine)
{
    WriteSkins();
    const std::string good = TerrainFile(Header(65), std::vector<float>(65 * 65, 1.0f));
    auto withHeader = [&](auto change) {
        t_terrain_file_header header = Header(65);
        change(header);
        std::string bytes = good;
        // Only the header bytes are replaced, so in each case the one altered field is the sole
        // reason for failure.
        std::memcpy(bytes.data(), &header, sizeof header);
        return bytes;
    };
    auto withSide = [&](int n) { return withHeader([n](t_terrain_file_header &h) { h.side = h.rows = n; }); };
    std::string nanHeight = good;
    const float nan = NAN;
    // Skips the 28-byte header and puts NaN in the height at index 1000.
    std::memcpy(&nanHeight[28 + 4 * 1000], &nan, 4);
    const struct {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"cut at 3", good.substr(0, 3)},
        {"cut at 15", good.substr(0, 15)},
        {"cut at 27", good.substr(0, 27)},
        {"cut in the data", good.substr(0, good.size() - 1)},
        {"N = 0", withSide(0)},
        {"N = 2", withSide(2)},
        {"N = 3", withSide(3)},
        {"N = 33", withSide(33)},
        {"N = 65537", withSide(65537)},
        {"N = -1", withSide(-1)},
        {"N = 2^31 - 1", withSide(INT_MAX)},
        {"rows differ", withHeader([](t_terrain_file_header &h) { h.rows = 64; })},
        {"spacing 0", withHeader([](t_terrain_file_header &h) { h.spacing = 0.0f; })},
        {"spacing -1", withHeader([](t_terrain_file_header &h) { h.spacing = -1.0f; })},
        {"spacing NaN", withHeader([](t_terrain_file_header &h) { h.spacing = NAN; })},
        {"spacing infinite", withHeader([](t_terrain_file_header &h) { h.spacing = INFINITY; })},
        {"origin infinite", withHeader([](t_terrain_file_header &h) { h.origin[2] = -INFINITY; })},
        {"records form short", withHeader([](t_terrain_file_header &h) { h.formMarker = 0.0f; })},
        {"NaN height", nanHeight},
    };
    for (const auto &c : cases) {
        // The block holds a flat terrain before each load, so the checks show that a failed load
        // clears earlier content, not just that nothing was added.
        ASSERT_EQ(m_block->CreateFlat(1.0f, 65, 0, 0.0f), 1);
        CapturedLog log;
        EXPECT_EQ(LoadBytes(c.bytes), 0) << c.name;
        EXPECT_EQ(m_block->GetVertices(), nullptr) << c.name;
        EXPECT_EQ(m_block->GetRegularGrid(), nullptr) << c.name;
        EXPECT_EQ(m_block->GetSkinTexture(0), nullptr) << c.name;
        // rfind with position 0 matches only at the start, so the log must begin with this prefix.
        EXPECT_EQ(log.str().rfind("Cannot load terrain \"t.trn\": ", 0), 0u) << c.name << ": " << log.str();
        // Searching again from position 1 finds no second "Cannot", so exactly one message was
        // logged.
        EXPECT_EQ(log.str().find("Cannot", 1), std::string::npos) << c.name << ": " << log.str();
    }
}

TEST_F(GridFileTest, MissingFilesGiveAnEmptyBlock)
{
    WriteSkins();
    const std::string good = TerrainFile(Header(65), std::vector<float>(65 * 65, 1.0f));
    ASSERT_EQ(m_block->CreateFlat(1.0f, 65, 0, 0.0f), 1);
    // A height file that does not exist also clears the flat terrain made just before.
    EXPECT_EQ(m_block->Load("none.trn", "s0.tga", "s1.tga"), 0);
    EXPECT_EQ(m_block->GetVertices(), nullptr);
    // Each skin goes missing in turn. The height file is good, yet the whole load fails and
    // neither skin is kept.
    for (auto [skin0, skin1] : {std::pair{"s0.tga", "none.tga"}, {"none.tga", "s1.tga"}}) {
        CapturedLog log;
        EXPECT_EQ(LoadBytes(good, skin0, skin1), 0) << skin0 << skin1;
        EXPECT_TRUE(log.Contains("Cannot load terrain skin \"none.tga\"")) << log.str();
        EXPECT_EQ(m_block->GetVertices(), nullptr);
        EXPECT_EQ(m_block->GetRegularGrid(), nullptr);
        EXPECT_EQ(m_block->GetSkinTexture(0), nullptr);
        EXPECT_EQ(m_block->GetSkinTexture(1), nullptr);
    }
}

TEST_F(GridFileTest, HeightsOfANonCentredTerrainMatchTheGroundHit)
{
    WriteSkins();
    std::vector<float> heights(65 * 65);
    for (int i = 0; i < 65; ++i)
        for (int j = 0; j < 65; ++j)
            heights[i * 65 + j] = std::sin(j * 0.4f) * 3.0f + i * 0.1f;
    ASSERT_EQ(LoadBytes(TerrainFile(Header(65), heights)), 1);  // x from -10 to 118, z from 20 to 148
    // Points near a corner, near the far corner and between vertices, so GetHeight's interpolation
    // is compared with the ray's hit on the triangles.
    for (auto [x, z] : {std::pair{-9.5f, 20.5f}, {0.3f, 77.7f}, {100.1f, 140.9f}, {55.0f, 100.0f}}) {
        const float top[3] = {x, 100.0f, z}, bottom[3] = {x, -100.0f, z};
        float hit[3];
        ASSERT_EQ(m_block->HitTest(top, bottom, 0, hit), 1) << x << ", " << z;
        // A tolerance of 1e-3 allows for float rounding between the two ways of finding the
        // height.
        EXPECT_NEAR(m_block->GetHeight(x, z), hit[1], 1e-3) << x << ", " << z;
    }
}
