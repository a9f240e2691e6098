// The debug images: 32-bit TGA files of the heights, the roughness and the refined nodes.

#include "rgrid_probe.h"
#include "support/recording_draw_sink.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Every saved image begins with this many header bytes; the pixel data follows them, so both the
// size checks and Pixel skip past them.
constexpr size_t kHeader = 18;

// Reads the whole file as raw bytes. A file that can't be opened gives an empty vector, so the
// size assertions fail instead of reading past the end.
std::vector<uint8_t> ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Blue, green, red, alpha of sample (x, y): rows from y = 0, columns from x = 0.
std::vector<uint8_t> Pixel(const std::vector<uint8_t> &image, int x, int y)
{
    // Rows of kN pixels at four bytes each, stored row by row. For example, (5, 7) starts at 18 +
    // (7 * kN + 5) * 4.
    const size_t at = kHeader + (static_cast<size_t>(y) * kN + x) * 4;
    return std::vector<uint8_t>(image.begin() + at, image.begin() + at + 4);
}

class RegularGridDumps : public ::testing::Test {
protected:
    void SetUp() override { grid.InitCentred(kN, 40.0f); }

    // Taking a member pointer lets one helper drive all three dumps. Each call overwrites the same
    // file, and a return of 1 means the write succeeded.
    std::vector<uint8_t> Save(int (CRegularGrid::*save)(const char *))
    {
        const std::string path = folder.PathOf("dump.tga");
        EXPECT_EQ((grid.*save)(path.c_str()), 1);
        return ReadFile(path);
    }

    TempFolder folder;
    CRegularGridProbe grid;
};

TEST_F(RegularGridDumps, HeightsImage)
{
    FillHills(grid, 41, 30);
    grid.Height(5, 7) = -1000.0f;  // the minimum
    float max = -1.0e9f;
    for (int y = 0; y < kN; ++y)
        for (int x = 0; x < kN; ++x)
            max = std::max(max, grid.Height(x, y));
    // The expected grey level below divides by this maximum, so it must be positive.
    ASSERT_GT(max, 0.0f);
    const std::vector<uint8_t> image = Save(&CRegularGrid::SaveHeightsTga);
    ASSERT_EQ(image.size(), kHeader + 4 * kN * kN);
    const std::vector<uint8_t> header(image.begin(), image.begin() + kHeader);
    EXPECT_EQ(header, (std::vector<uint8_t>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, kN, 0, kN, 0, 32, 0}));
    // The minimum height maps to zero in all four bytes.
    EXPECT_EQ(Pixel(image, 5, 7), (std::vector<uint8_t>{0, 0, 0, 0}));
    for (int y = 0; y < kN; y += 3)
        for (int x = 0; x < kN; x += 5) {
            // Scaled by the maximum, not the range: the grey level can saturate.
            const float level = std::min(255.0f, (grid.Height(x, y) + 1000.0f) * 255 / max);
            // The cast truncates rather than rounds, so the test must compute the level exactly as
            // the dump does.
            const uint8_t v = static_cast<uint8_t>(level);
            EXPECT_EQ(Pixel(image, x, y), (std::vector<uint8_t>{v, v, v, 0})) << x << ", " << y;
        }
}

TEST_F(RegularGridDumps, HeightsWithMaximumZeroSaturate)
{
    // Every other sample stays at 0. That makes the maximum 0, so each of those samples lies 10
    // above the minimum over a zero maximum and saturates to 255.
    grid.Height(3, 4) = -10.0f;
    const std::vector<uint8_t> image = Save(&CRegularGrid::SaveHeightsTga);
    ASSERT_EQ(image.size(), kHeader + 4 * kN * kN);
    EXPECT_EQ(Pixel(image, 3, 4), (std::vector<uint8_t>{0, 0, 0, 0}));  // 0 / 0
    EXPECT_EQ(Pixel(image, 0, 0), (std::vector<uint8_t>{255, 255, 255, 0}));
}

TEST_F(RegularGridDumps, RoughnessAndRefinedNodes)
{
    // Nothing computed yet: all roughness 0 is black, and no node is refined.
    std::vector<uint8_t> image = Save(&CRegularGrid::SaveRoughnessTga);
    ASSERT_EQ(image.size(), kHeader + 4 * kN * kN);
    // Zero roughness gives zero bytes everywhere, including alpha.
    EXPECT_TRUE(std::all_of(image.begin() + kHeader, image.end(), [](uint8_t b) { return b == 0; }));
    image = Save(&CRegularGrid::SaveLodMaskTga);
    ASSERT_EQ(image.size(), kHeader + 4 * kN * kN);
    // An unrefined grid is all 255, alpha included.
    EXPECT_TRUE(std::all_of(image.begin() + kHeader, image.end(), [](uint8_t b) { return b == 255; }));

    // A single spike gives roughness only to the nodes around it.
    grid.Height(10, 10) = 100.0f;
    grid.SetLodThresholds(8.0f, 10.0f);
    image = Save(&CRegularGrid::SaveRoughnessTga);
    EXPECT_EQ(Pixel(image, 9, 9), (std::vector<uint8_t>{255, 255, 255, 0}));  // 25, the largest
    // The level is scaled by the largest roughness: 15 * 255 / 25 = 153.
    const uint8_t fifteen = static_cast<uint8_t>(15.0f * 255 / 25);
    EXPECT_EQ(Pixel(image, 6, 10), (std::vector<uint8_t>{fifteen, fifteen, fifteen, 0}));
    EXPECT_EQ(Pixel(image, 2, 2), (std::vector<uint8_t>{0, 0, 0, 0}));

    CRecordingDrawSink sink;
    // A camera above the spike, near enough to refine the nodes there. The bounds must be updated
    // before Render.
    const float camera[3] = {grid.WorldX(10), 120.0f, grid.WorldZ(10)};
    grid.UpdateAllBounds();
    ASSERT_EQ(grid.Render(&sink, camera, nullptr, 0), 1);
    ASSERT_NE(grid.Lod(32, 32), 0);
    image = Save(&CRegularGrid::SaveLodMaskTga);
    // A refined node shows black with alpha 0, while an unrefined one stays 255 in every byte.
    EXPECT_EQ(Pixel(image, 32, 32), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(Pixel(image, 0, 0), (std::vector<uint8_t>{255, 255, 255, 255}));
}

TEST_F(RegularGridDumps, UnwritablePathsGiveZero)
{
    const std::string folderPath = folder.MakeFolder("taken");
    // Neither a path under a missing folder nor an existing folder can be opened as a file.
    const std::string missing = folder.PathOf("missing/dump.tga");
    for (const std::string &path : {missing, folderPath}) {
        EXPECT_EQ(grid.SaveHeightsTga(path.c_str()), 0) << path;
        EXPECT_EQ(grid.SaveRoughnessTga(path.c_str()), 0) << path;
        EXPECT_EQ(grid.SaveLodMaskTga(path.c_str()), 0) << path;
    }
    EXPECT_EQ(grid.SaveHeightsTga(nullptr), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folderPath));
    // Failed saves leave no partial file behind, and the taken folder is still there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);  // nothing left over
}

}  // namespace
