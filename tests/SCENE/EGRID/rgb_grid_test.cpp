/*
 * Exercises a view over caller-owned 32-bit pixels that is laid out by a byte stride and pitch.
 * The fixture builds a 6 x 5 image in which each row carries one extra word, initialises the view
 * in SetUp, and checks in TearDown that no test wrote into those extra words. The tests drive
 * ApplyBrush through its modes with known weights, check the static colour helpers by hand-worked
 * numbers, and cover clipping at the edges, in-place softening, the blurs, ApplyFilter, SetRandom
 * and the Init assertion on a null pointer.
 */
#include "SCENE/EGRID/rgb_grid.h"

#include "SCENE/EGRID/region.h"
#include "platform/win/crt_rand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A 6 x 5 image with stride 4 and pitch 28: each row ends in one padding word that
// the grid must never touch.
class ColourGrid : public ::testing::Test {
protected:
    static constexpr int kWidth = 6;
    static constexpr int kHeight = 5;
    // Six visible words plus the one padding word; the pitch passed to Init is this count times 4
    // bytes, which is 28.
    static constexpr int kRowWords = 7;
    static constexpr uint32_t kPadding = 0xDEADBEEFu;

    void SetUp() override
    {
        // Every word, padding included, starts as kPadding; Fill(0) then overwrites only the
        // visible words, so the padding keeps its value for TearDown to check.
        m_memory.assign(kRowWords * kHeight, kPadding);
        // The arguments are pixel pointer, stride in bytes, pitch in bytes, width and height; a
        // result of 1 means the view was accepted, and ASSERT stops the test otherwise.
        ASSERT_EQ(m_grid.Init(m_memory.data(), 4, kRowWords * 4, kWidth, kHeight), 1);
        Fill(0);
    }
    void TearDown() override
    {
        // TearDown runs after every TEST_F here, so each test also proves that no write reached
        // word y * 7 + 6 of any row.
        for (int y = 0; y < kHeight; ++y)
            EXPECT_EQ(m_memory[y * kRowWords + kWidth], kPadding) << "padding of row " << y;
    }

    void Fill(uint32_t colour)
    {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                m_memory[y * kRowWords + x] = colour;
    }
    // Index y * 7 + x skips the padding word at the end of each earlier row, so (2, 3) is word 23.
    uint32_t &Pixel(int x, int y) { return m_memory[y * kRowWords + x]; }
    // A grey level in all four bytes.
    static uint32_t Grey(uint32_t v) { return v * 0x01010101u; }
    // Flattens the 30 visible pixels row by row, leaving out the padding, so whole images can be
    // compared before and after a call.
    std::vector<uint32_t> Pixels() const
    {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels.push_back(m_memory[y * kRowWords + x]);
        return pixels;
    }

    std::vector<uint32_t> m_memory;
    CRGBGrid m_grid;
};

TEST_F(ColourGrid, AccessorsAddressTheCallersPixels)
{
    EXPECT_EQ(m_grid.Data(), m_memory.data());
    EXPECT_EQ(m_grid.Stride(), 4);
    EXPECT_EQ(m_grid.Pitch(), 28);
    EXPECT_EQ(m_grid.SizeX(), kWidth);
    EXPECT_EQ(m_grid.SizeY(), kHeight);
    EXPECT_EQ(m_grid.Color(2, 3), &Pixel(2, 3));
    m_grid(5, 4) = 0x12345678u;
    EXPECT_EQ(Pixel(5, 4), 0x12345678u);

    // The copy is checked by address: it refers to the same caller memory and has no buffer of its
    // own.
    CRGBGrid copy(m_grid);
    EXPECT_EQ(copy.Color(1, 1), &Pixel(1, 1));

    m_grid.Set(0xFF00FF00u);
    EXPECT_EQ(Pixels(), std::vector<uint32_t>(kWidth * kHeight, 0xFF00FF00u));
}

TEST_F(ColourGrid, WeightedModesOverAKnownBrush)
{
    // Pixel channels 64, 128, 192 with alpha 0x80; colour channels 32, 64, 255.
    const uint32_t pixel = 0x80C08040u;
    const uint32_t colour = 0x00FF4020u;
    const float weights[9] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.5f, 0.25f, 0.0f, 1.0f};
    struct Case {
        int mode;
        uint32_t byWeight[5];  // results for weights 0, 0.25, 0.5, 0.75, 1
    };
    const Case cases[] = {
        {CRGBGrid::kBrushDraw, {pixel, 0x80CF7038u, 0x80DF6030u, 0x80EF5028u, 0x80FF4020u}},
        {CRGBGrid::kBrushAdd, {pixel, 0x80FF9048u, 0x80FFA050u, 0x80FFB058u, 0x80FFC060u}},
        {CRGBGrid::kBrushSubtract, {pixel, 0x80807038u, 0x80406030u, 0x80005028u, 0x80004020u}},
        {CRGBGrid::kBrushMultiply, {0x80000000u, 0x80FFFFFFu, 0x80FFFFFFu, 0x80FFFFFFu, 0x80FFFFFFu}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        Fill(pixel);
        CRegion brush(3, 3);
        for (int i = 0; i < 9; ++i)
            brush.Data()[i] = weights[i];
        m_grid.ApplyBrush(2, 2, c.mode, &brush, colour);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                bool under = x >= 1 && x <= 3 && y >= 1 && y <= 3;
                // The brush centred at (2, 2) starts at (1, 1), so grid (x, y) reads brush element
                // (x - 1, y - 1); multiplying its weight by 4 gives the index into byWeight
                // exactly, because the weights are quarters.
                uint32_t expected = under ? c.byWeight[static_cast<int>(brush.Value(x - 1, y - 1) * 4.0f)] : pixel;
                EXPECT_EQ(Pixel(x, y), expected) << "pixel " << x << "," << y;
            }
        }
    }
}

TEST_F(ColourGrid, ColourHelpers)
{
    // Channels multiply pairwise and are scaled by the factor: 2 * 5 * 0.5 = 5 and 3 * 4 * 0.5 =
    // 6; the top byte comes from the first colour.
    EXPECT_EQ(CRGBGrid::MulColors(0x11000302u, 0x00000405u, 0.5f), 0x11000605u);  // not scaled by 1/255
    // Channels 0x40, 0x60 and 0x80 times 1.5 give 0x60, 0x90 and 0xC0, the top byte 0x7F stays,
    // and a negative factor clamps every channel to 0.
    EXPECT_EQ(CRGBGrid::ScaleColor(0x7F806040u, 1.5f), 0x7FC09060u);
    EXPECT_EQ(CRGBGrid::ScaleColor(0x7F806040u, -1.0f), 0x7F000000u);
    EXPECT_EQ(CRGBGrid::DrawColors(0xAA000000u, 0x00FFFFFFu, 1.0f), 0xAAFFFFFFu);
    float acc[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    // The four bytes from lowest to highest are added into acc as weight times byte: acc[0] = 1 +
    // 16 * 0.5 = 9, and the top byte also counts, giving 64 * 0.5 = 32.
    CRGBGrid::FilterColors(0x40302010u, 0.5f, acc);
    EXPECT_FLOAT_EQ(acc[0], 9.0f);
    EXPECT_FLOAT_EQ(acc[1], 16.0f);
    EXPECT_FLOAT_EQ(acc[2], 24.0f);
    EXPECT_FLOAT_EQ(acc[3], 32.0f);
}

TEST_F(ColourGrid, SampleDividesByThePixelCount)
{
    Fill(Grey(64));
    CRegion brush(3, 3, 0.5f);
    // Only the centre pixel receives the result; the window around it is read, but (1, 1) keeps
    // its value.
    m_grid.ApplyBrush(2, 2, CRGBGrid::kBrushSample, &brush, 0);
    EXPECT_EQ(Pixel(2, 2), Grey(32));  // 9 * 0.5 * 64 / 9, not / 4.5
    EXPECT_EQ(Pixel(1, 1), Grey(64));

    // Clipped at the corner: four pixels, still divided by four.
    m_grid.ApplyBrush(0, 0, CRGBGrid::kBrushSample, &brush, 0);
    EXPECT_EQ(Pixel(0, 0), Grey(32));
    EXPECT_EQ(Pixel(1, 0), Grey(64));
}

TEST_F(ColourGrid, BrushesCoveringNoPixelChangeNothing)
{
    // Each pixel gets a distinct value, 10 x + y, so any stray write or average shows up in the
    // comparison.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            Pixel(x, y) = Grey(static_cast<uint32_t>(10 * x + y));
    const std::vector<uint32_t> before = Pixels();
    CRegion brush(3, 3, 1.0f);
    CRegion even(4, 4, 1.0f);
    CRegion empty;
    struct Placement {
        CRegion *brush;
        int x, y;
    };
    const Placement placements[] = {
        {&brush, -2, 2},   // ends exactly at column 0
        {&brush, 2, -2},   // ends exactly at row 0
        {&even, -2, -2},
        {&brush, 7, 2},    // starts past the last column
        {&brush, 2, 6},
        {&brush, -50, 40},
        {&empty, 2, 2},    // no elements at all
    };
    for (const Placement &p : placements) {
        // Modes 0 to 11 all run, named or not; ASSERT stops at the first image that changed.
        for (int mode = 0; mode <= 11; ++mode) {
            m_grid.ApplyBrush(p.x, p.y, mode, p.brush, 0x00FFFFFFu);
            ASSERT_EQ(Pixels(), before) << "mode " << mode << " at " << p.x << "," << p.y;
        }
    }
}

TEST_F(ColourGrid, CornerBrushesPaintOnlyTheQuarterOnTheGrid)
{
    CRegion brush(3, 3, 1.0f);
    m_grid.ApplyBrush(0, 0, CRGBGrid::kBrushDraw, &brush, 0x00FFFFFFu);
    m_grid.ApplyBrush(5, 4, CRGBGrid::kBrushDraw, &brush, 0x00FFFFFFu);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The brush at (0, 0) reaches columns and rows 0 to 1, and the one at (5, 4) reaches
            // columns 4 to 5 and rows 3 to 4, so each paints 2 x 2 pixels.
            bool painted = (x <= 1 && y <= 1) || (x >= 4 && y >= 3);
            EXPECT_EQ(Pixel(x, y), painted ? 0x00FFFFFFu : 0u) << x << "," << y;
        }
    }
}

// One grey pixel of 100 at (2, 2), the 3 x 3 brush over columns and rows 1 to 3,
// softened in place row by row; worked by hand from the rule
// (t * sum + ((1 - t) * d + 1) * pixel) / (d + 1), neighbours above and left only
// from index 1.
TEST_F(ColourGrid, SofteningWorksInPlace)
{
    struct Case {
        int mode;
        uint32_t expected[3][3];
    };
    // The tables fit the rule for t = 1, 0.5 and 0.1 in turn. For t = 1, (2, 1) has neighbours (1,
    // 1), (3, 1) and (2, 2): (100 + 0) / 4 = 25. Then (2, 2) sees the already softened 25 to its
    // left and above, so (50 + 100) / 5 = 30.
    const Case cases[] = {
        {CRGBGrid::kBrushSoften10, {{0, 25, 6}, {25, 30, 7}, {6, 7, 2}}},
        {CRGBGrid::kBrushSoften05, {{0, 12, 1}, {12, 62, 6}, {1, 6, 1}}},
        {CRGBGrid::kBrushSoften01, {{0, 2, 0}, {2, 92, 1}, {0, 1, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        Fill(0);
        Pixel(2, 2) = Grey(100);
        // A weight of 0 would make Draw leave the pixel alone, so the changed pixels show that
        // these modes ignore the weights.
        CRegion brush(3, 3, 0.0f);  // weights are not read
        m_grid.ApplyBrush(2, 2, c.mode, &brush, 0x00FFFFFFu);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                bool under = x >= 1 && x <= 3 && y >= 1 && y <= 3;
                EXPECT_EQ(Pixel(x, y), under ? Grey(c.expected[y - 1][x - 1]) : 0u) << x << "," << y;
            }
        }
    }
}

TEST_F(ColourGrid, BlursNeverUseRowZeroOrColumnZero)
{
    for (int i = 0; i < kWidth; ++i)
        Pixel(i, 0) = Grey(255);
    for (int i = 0; i < kHeight; ++i)
        Pixel(0, i) = Grey(255);
    CRegion dot(1, 1, 1.0f);
    // Row 0 and column 0 are all 255 while (1, 1) stays 0, so any use of them would lift it.
    for (int mode : {CRGBGrid::kBrushSoften10, CRGBGrid::kBrushBlur3x3, CRGBGrid::kBrushBlur5x5}) {
        m_grid.ApplyBrush(1, 1, mode, &dot, 0);
        EXPECT_EQ(Pixel(1, 1), 0u) << "mode " << mode;
    }
    // Their own pixels still change: the 3 x 3 blur keeps the pixel itself in the
    // mean, the 5 x 5 window takes only pixels from index 1.
    m_grid.ApplyBrush(0, 0, CRGBGrid::kBrushBlur3x3, &dot, 0);
    // Only the pixel itself (255) and (1, 1) (0) enter the mean: 255 / 2 = 127.5, truncated.
    EXPECT_EQ(Pixel(0, 0), Grey(127));
    m_grid.ApplyBrush(0, 2, CRGBGrid::kBrushBlur5x5, &dot, 0);
    EXPECT_EQ(Pixel(0, 2), 0u);
}

TEST_F(ColourGrid, BlurAveragesItsWindow)
{
    Fill(Grey(0));
    Pixel(3, 3) = Grey(90);
    // The window, columns and rows 1 to 3, holds the single 90 among nine pixels: 90 / 9 = 10.
    m_grid.Blur3x3(2, 2);
    EXPECT_EQ(Pixel(2, 2), Grey(10));
    m_grid.BlurNxN(3, 2, 5);  // rows 1..4, columns 1..5: 20 pixels, 90 + 10
    EXPECT_EQ(Pixel(3, 2), Grey(5));
}

TEST_F(ColourGrid, FilterSeesPixelsAlreadyFiltered)
{
    Pixel(2, 1) = Grey(90);
    CRegion brush(3, 3, 1.0f);
    int from[2] = {1, 1};
    int to[2] = {3, 2};
    // The rectangle runs from (1, 1) up to but not including (3, 2), so only (1, 1) and (2, 1) are
    // filtered, in row order and in place.
    m_grid.ApplyFilter(from, to, &brush);
    EXPECT_EQ(Pixel(1, 1), Grey(10));  // 90 / 9
    EXPECT_EQ(Pixel(2, 1), Grey(11));  // (10 + 90) / 9
    EXPECT_EQ(Pixel(3, 1), 0u);
    EXPECT_EQ(Pixel(1, 2), 0u);

    const std::vector<uint32_t> before = Pixels();
    int pastX[2] = {kWidth, 0};
    int wide[2] = {100, 100};
    // A rectangle that starts at column 6, past the last column, and one that ends before column 0
    // must leave every pixel as it was.
    m_grid.ApplyFilter(pastX, wide, &brush);
    int origin[2] = {0, 0};
    int before0[2] = {-1, 4};
    m_grid.ApplyFilter(origin, before0, &brush);
    EXPECT_EQ(Pixels(), before);
}

TEST_F(ColourGrid, SetRandomDrawsFifteenBits)
{
    // Seeding alike lets the test replay the same draws that SetRandom will make, one per pixel.
    platform::CrtSrand(1234);
    std::vector<uint32_t> draws;
    for (int i = 0; i < kWidth * kHeight; ++i)
        draws.push_back(static_cast<uint32_t>(platform::CrtRand()));
    platform::CrtSrand(1234);
    m_grid.SetRandom();
    EXPECT_EQ(Pixels(), draws);  // row by row
    for (uint32_t p : Pixels()) {
        EXPECT_EQ(p & 0xFFFF0000u, 0u);
        // Each pixel is one CrtRand value below 32768, so bits 16 and up are clear and the second
        // byte stays below 128.
        EXPECT_LT((p >> 8) & 0xFFu, 128u);
    }
}

TEST(ColourGridDeathTest, InitNeedsPixels)
{
    CRGBGrid grid;
    // EXPECT_EXIT runs Init in a child process; a null pixel pointer must end it with code 255 and
    // print the assertion text.
    EXPECT_EXIT(grid.Init(nullptr, 4, 16, 4, 4), testing::ExitedWithCode(255), "ASSERTION failed");
}

}  // namespace
