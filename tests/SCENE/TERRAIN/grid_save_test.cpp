/*
 * Checks CGridBlock::Save. The height file is written as the 28-byte header plus one float per
 * vertex, and each skin as a DXT5 DDS file whose header states that skin's own size. Both kinds of
 * file must load back through Load. GridSaveTest first loads a 65 x 65 terrain with skins of a
 * chosen size. Each failure case (an empty block, an unwritable path, a compressor without memory,
 * a file-size limit, a skin the compressor refuses) must return 0 and leave earlier files and the
 * folder listing as they were.
 */
#include "grid_file_fixture.h"

#include "texcompress/dxt.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

// Reads the 32-bit field at the offset in host byte order, which matches the little-endian DDS
// layout on little-endian hosts.
uint32_t Le32(const std::string &bytes, size_t offset)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// An allocator that always fails, installed through DxtSetAllocator to make the compressor fail.
void *NoMemory(size_t)
{
    return nullptr;
}

}  // namespace

class GridSaveTest : public GridFileTest {
protected:
    // A loaded terrain of 65 x 65 heights with skins of the size.
    void LoadTerrain(int skinSize)
    {
        WriteSkins(skinSize);
        std::vector<float> heights(65 * 65);
        for (size_t i = 0; i < heights.size(); ++i)
            heights[i] = static_cast<float>(i) * 0.125f;
        ASSERT_EQ(LoadBytes(TerrainFile(Header(65), heights)), 1);
    }

    std::set<std::string> Names()
    {
        std::set<std::string> names;
        // The full listing of the folder, so the failure checks catch any file left behind or
        // removed, not only changes to the three named files.
        for (const auto &entry : std::filesystem::directory_iterator(m_folder.Path()))
            names.insert(entry.path().filename().string());
        return names;
    }
};

TEST_F(GridSaveTest, SavesHeightsAndDxt5SkinsThatLoadBack)
{
    LoadTerrain(512);
    ASSERT_EQ(m_block->Save("out.trn", "out0.dds", "out1.dds"), 1);
    const std::string terrain = Read("out.trn");
    // 28 + 4 * 4225 = 16,928 bytes, which is the heights form with no positions stored.
    ASSERT_EQ(terrain.size(), 28u + 4 * 65 * 65);
    t_terrain_file_header header;
    std::memcpy(&header, terrain.data(), sizeof header);
    EXPECT_EQ(header.side, 65);
    EXPECT_EQ(header.rows, 65);
    EXPECT_EQ(header.spacing, 2.0f);
    EXPECT_EQ(header.formMarker, -1.0f);
    EXPECT_EQ(header.origin[0], -10.0f);
    EXPECT_EQ(header.origin[1], 3.0f);
    EXPECT_EQ(header.origin[2], 20.0f);

    const std::string skin = Read("out0.dds");
    // The 4-byte magic and a 124-byte header, then DXT5's 16 bytes per 4 x 4 block: 128 * 128 * 16
    // = 262,144 for one 512 x 512 level.
    ASSERT_EQ(skin.size(), 4u + 124 + 262144);
    EXPECT_EQ(skin.substr(0, 4), "DDS ");
    // By the DDS layout these are the header size, flags, height, width, pitch, depth, mip count,
    // pixel-format size and flags, bit count, caps and the last reserved field.
    const std::pair<size_t, uint32_t> fields[] = {{4, 124}, {8, 0}, {12, 512}, {16, 512}, {20, 0}, {24, 0},
                                                  {28, 1}, {76, 32}, {80, 0}, {88, 0}, {108, 0}, {124, 0}};
    for (auto [offset, value] : fields)
        EXPECT_EQ(Le32(skin, offset), value) << offset;
    EXPECT_EQ(skin.substr(84, 4), "DXT5");
    EXPECT_EQ(Read("out1.dds").size(), skin.size());

    // The saved files load back: heights exactly, skins within DXT5's error.
    int bpp, pitch, width, height;
    std::vector<uint8_t> before[2];
    for (int index : {0, 1}) {
        const uint8_t *pixels = m_block->LockSkin(index, &bpp, &pitch, &width, &height);
        // Copies pitch * height bytes before the block is reloaded, to compare with afterwards.
        before[index].assign(pixels, pixels + static_cast<size_t>(pitch) * height);
        m_block->UnlockSkin(index, 0, 0, 0, 0);
    }
    CGridBlock reloaded(m_device.get());
    ASSERT_EQ(reloaded.Load("out.trn", "out0.dds", "out1.dds"), 1);
    for (int i : {0, 77, 65 * 65 - 1})
        EXPECT_EQ(reloaded.GetVertices()[i].y, static_cast<float>(i) * 0.125f);
    for (int index : {0, 1}) {
        int pitch2, width2, height2;
        const uint8_t *pixels = reloaded.LockSkin(index, &bpp, &pitch2, &width2, &height2);
        ASSERT_NE(pixels, nullptr);
        ASSERT_EQ(width2, 512);
        ASSERT_EQ(height2, 512);
        int worst = 0;
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512 * 4; ++x)
                worst = std::max(worst, std::abs(pixels[y * pitch2 + x] - before[index][y * pitch + x]));
        // DXT5 is lossy, so each byte may differ by up to 12 from the original.
        EXPECT_LE(worst, 12) << index;
        reloaded.UnlockSkin(index, 0, 0, 0, 0);
    }
}

TEST_F(GridSaveTest, StatesTheSkinsOwnSize)
{
    LoadTerrain(256);
    ASSERT_EQ(m_block->Save("out.trn", "out0.dds", "out1.dds"), 1);
    const std::string skin = Read("out0.dds");
    // 256 / 4 = 64 blocks per side, and 64 * 64 * 16 = 65,536 bytes of data.
    EXPECT_EQ(skin.size(), 4u + 124 + 65536);
    EXPECT_EQ(Le32(skin, 12), 256u);
    EXPECT_EQ(Le32(skin, 16), 256u);
}

TEST_F(GridSaveTest, EmptyBlockWritesNothing)
{
    // Nothing is loaded, so Save returns 0 and creates no height file.
    EXPECT_EQ(m_block->Save("out.trn", "out0.dds", "out1.dds"), 0);
    EXPECT_FALSE(std::filesystem::exists(m_folder.PathOf("out.trn")));
}

TEST_F(GridSaveTest, FailuresLeaveTheOldFilesWhole)
{
    LoadTerrain(256);  // skins of 65,664 bytes, the height file 16,928
    ASSERT_EQ(m_block->Save("t.trn", "s0.dds", "s1.dds"), 1);
    const std::string old[3] = {Read("t.trn"), Read("s0.dds"), Read("s1.dds")};
    const std::set<std::string> names = Names();
    auto unchanged = [&] {
        return Read("t.trn") == old[0] && Read("s0.dds") == old[1] && Read("s1.dds") == old[2] && Names() == names;
    };
    // Changes one height, so a save that got through would alter t.trn.
    m_block->GetVertices()[5].y = 1234.0f;

    // The height file and skin 0 could be written, yet all three old files and the listing must
    // stay as they were.
    EXPECT_EQ(m_block->Save("t.trn", "s0.dds", "missing\\s1.dds"), 0);
    EXPECT_TRUE(unchanged()) << "unwritable skin 1 path";

    DxtSetAllocator(NoMemory);
    EXPECT_EQ(m_block->Save("t.trn", "s0.dds", "s1.dds"), 0);
    // Restores the default allocator so later saves work.
    DxtSetAllocator(nullptr);
    EXPECT_TRUE(unchanged()) << "compressor failure";

    // A write that the file-size limit cuts short, in a child so that the limit stays there.
    auto saveWithLimit = [&] {
        // Ignoring SIGXFSZ makes a write past the limit fail with an error rather than end the
        // process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit;
        // 30,000 bytes is above the 16,928-byte height file but below a 65,664-byte skin, so the
        // writes are cut short partway through the skins.
        limit.rlim_cur = limit.rlim_max = 30000;
        setrlimit(RLIMIT_FSIZE, &limit);
        const int result = m_block->Save("t.trn", "s0.dds", "s1.dds");
        // _exit leaves the child without running the test's teardown. The exit code is 0 only if
        // the save failed and every old file and the listing are unchanged.
        _exit(result == 0 && unchanged() ? 0 : 1);
    };
    // EXPECT_EXIT runs the lambda in a child process, so the file-size limit and the ignored
    // signal never reach the test process.
    EXPECT_EXIT(saveWithLimit(), ::testing::ExitedWithCode(0), "");
}

TEST_F(GridSaveTest, ASkinTheCompressorRefusesFailsTheSave)
{
    LoadTerrain(96);
    int bpp, pitch, width, height;
    ASSERT_NE(m_block->LockSkin(&bpp, &pitch, &width, &height), nullptr);
    m_block->UnlockSkin(0, 0, 0, 0);
    ASSERT_EQ(width, 96);
    // With 96 x 96 skins the save fails as a whole.
    EXPECT_EQ(m_block->Save("out.trn", "out0.dds", "out1.dds"), 0);
    EXPECT_FALSE(std::filesystem::exists(m_folder.PathOf("out.trn")));
    // Neither the height file nor the first skin file is created.
    EXPECT_FALSE(std::filesystem::exists(m_folder.PathOf("out0.dds")));
}
