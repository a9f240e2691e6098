/*
 * Checks the grid block's two skins through its lock, unlock, alpha-clearing and repaint calls, on
 * a terrain that the GridFileTest fixture loads from bytes. SkinBytes copies a locked skin row by
 * row and drops each row's padding past width*4 bytes, so whole skins can be compared before and
 * after a call. LoadWithSkins writes the skin files and loads a flat 65-vertex grid, and can give
 * s1.tga a different size. Repaint passes one 0x55 material and a light along -y. Each test loads
 * first, then snapshots the skins, then calls the method under test.
 */
#include "grid_file_fixture.h"

#include <vector>

namespace {

// Skin index's pixels, rows packed.
std::vector<uint8_t> SkinBytes(CGridBlock &block, int index)
{
    int bpp, pitch, width, height;
    const uint8_t *pixels = block.LockSkin(index, &bpp, &pitch, &width, &height);
    std::vector<uint8_t> bytes;
    // The loop stops at once when the lock returns null, so a missing skin gives an empty vector;
    // each row takes only width*4 bytes of its pitch, which assumes the 4 bytes a pixel that the
    // lock test checks.
    for (int y = 0; pixels && y < height; ++y)
        bytes.insert(bytes.end(), pixels + y * pitch, pixels + y * pitch + width * 4);
    // The unlock is paired with every lock, even a failed one, and its answer is ignored here.
    block.UnlockSkin(index, 0, 0, 0, 0);
    return bytes;
}

}  // namespace

class GridSkinTest : public GridFileTest {
protected:
    void LoadWithSkins(int size0, int size1)
    {
        // WriteSkins writes the skin files at size0; only when size1 differs is s1.tga rewritten
        // as a size1 square of one colour.
        WriteSkins(size0);
        if (size1 != size0)
            m_folder.Write("s1.tga", fixtures::Tga32(size1, size1, fixtures::Pattern(size1, size1, [](int, int) {
                                                         return 0x80336699u;
                                                     })));
        // Header(65) with 65*65 zero heights makes a flat grid; this ASSERT returns only from the
        // helper, so a caller goes on after a failed load.
        ASSERT_EQ(LoadBytes(TerrainFile(Header(65), std::vector<float>(65 * 65, 0.0f))), 1);
    }

    // Three materials follow one another: the caller's flat pixels with flatSide, m_material at
    // side 128, then m_material with steepSide, each followed by 1.0f; the default sides of 128
    // match m_material's 128x128 pixels.
    int Repaint(int x0, int y0, int x1, int y1, const uint8_t *flat, int flatSide = 128, int steepSide = 128)
    {
        const float light[3] = {0.0f, -1.0f, 0.0f};
        return m_block->RepaintSkin(x0, y0, x1, y1, flat, flatSide, 1.0f, m_material.data(), 128, 1.0f,
                                    m_material.data(), steepSide, 1.0f, light);
    }

    // 128x128 pixels of 4 bytes, every byte 0x55, so every repainted channel starts from the same
    // value.
    std::vector<uint8_t> m_material = std::vector<uint8_t>(128 * 128 * 4, 0x55);
};

TEST_F(GridSkinTest, MissingSkinsAnswerSoftly)
{
    ASSERT_EQ(m_block->CreateFlat(1.0f, 65, 0, 0.0f), 1);  // the default skins are not in the test's folder
    // Every output starts at 7 so that the test can see which ones a call writes: the indexed lock
    // sets pitch to -1, and the unindexed lock leaves width alone.
    int bpp = 7, pitch = 7, width = 7, height = 7;
    for (int index : {0, 1}) {
        EXPECT_EQ(m_block->LockSkin(index, &bpp, &pitch, &width, &height), nullptr);
        EXPECT_EQ(pitch, -1);
        EXPECT_EQ(m_block->UnlockSkin(index, 0, 0, 4, 4), 0);
    }
    EXPECT_EQ(m_block->LockSkin(&bpp, &pitch, &width, &height), nullptr);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(m_block->UnlockSkin(0, 0, 4, 4), 0);
    // With no skin loaded, ClearSkinAlpha and Repaint answer 0 instead of ending the process.
    EXPECT_EQ(m_block->ClearSkinAlpha(), 0);
    EXPECT_EQ(Repaint(0, 0, 10, 10, m_material.data()), 0);
}

TEST_F(GridSkinTest, LockGivesTheSkinsLayout)
{
    LoadWithSkins(64, 64);
    int bpp, pitch, width, height;
    ASSERT_NE(m_block->LockSkin(1, &bpp, &pitch, &width, &height), nullptr);
    EXPECT_EQ(bpp, 4);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 64);
    // The pitch may include row padding, so only its lower bound of 64*4 bytes is checked.
    EXPECT_GE(pitch, 256);
    EXPECT_EQ(m_block->UnlockSkin(1, 0, 0, 0, 0), 1);
    // An index past the two skins ends the process with code 255, which EXPECT_EXIT watches from a
    // child process.
    EXPECT_EXIT(m_block->LockSkin(2, &bpp, &pitch, &width, &height), ::testing::ExitedWithCode(255), "");
    EXPECT_EXIT(m_block->UnlockSkin(2, 0, 0, 1, 1), ::testing::ExitedWithCode(255), "");
}

TEST_F(GridSkinTest, ClearSkinAlphaChangesOnlyAlpha)
{
    LoadWithSkins(64, 64);
    const std::vector<uint8_t> before = SkinBytes(*m_block, 0);
    const std::vector<uint8_t> other = SkinBytes(*m_block, 1);
    EXPECT_EQ(m_block->ClearSkinAlpha(), 1);
    const std::vector<uint8_t> after = SkinBytes(*m_block, 0);
    ASSERT_EQ(after.size(), before.size());
    // Offset 3 of every pixel must become 0 and every other byte must stay the same; because
    // SkinBytes packs the rows, i % 4 is the channel.
    for (size_t i = 0; i < after.size(); ++i)
        ASSERT_EQ(after[i], i % 4 == 3 ? 0 : before[i]) << i;
    EXPECT_EQ(SkinBytes(*m_block, 1), other);
}

TEST_F(GridSkinTest, RepaintRefusesWhatTheGeneratorCannotWalk)
{
    // Skin 0 is 64x64 and skin 1 is 32x32, so the sizes differ.
    LoadWithSkins(64, 32);
    const std::vector<uint8_t> before[2] = {SkinBytes(*m_block, 0), SkinBytes(*m_block, 1)};
    EXPECT_EQ(Repaint(0, 0, 600, 600, m_material.data()), 0) << "skin 1 of another size";
    EXPECT_EQ(SkinBytes(*m_block, 0), before[0]);
    EXPECT_EQ(SkinBytes(*m_block, 1), before[1]);
    // After reloading with equal sizes, each bad argument below must on its own refuse the call
    // and leave both skins as they were.
    LoadWithSkins(64, 64);
    const std::vector<uint8_t> same[2] = {SkinBytes(*m_block, 0), SkinBytes(*m_block, 1)};
    EXPECT_EQ(Repaint(0, 0, 600, 600, nullptr), 0) << "no material pixels";
    EXPECT_EQ(Repaint(0, 0, 600, 600, m_material.data(), 0), 0) << "flat side 0";
    EXPECT_EQ(Repaint(0, 0, 600, 600, m_material.data(), 128, -5), 0) << "steep side -5";
    EXPECT_EQ(SkinBytes(*m_block, 0), same[0]);
    EXPECT_EQ(SkinBytes(*m_block, 1), same[1]);
    // The same rectangle with valid arguments succeeds, so each refusal above comes from its bad
    // argument.
    EXPECT_EQ(Repaint(0, 0, 600, 600, m_material.data()), 1);
}

TEST_F(GridSkinTest, RepaintPaintsTheClampedRectangleThroughTheGenerator)
{
    LoadWithSkins(64, 64);
    const std::vector<uint8_t> before[2] = {SkinBytes(*m_block, 0), SkinBytes(*m_block, 1)};
    // The rectangle runs past the skin on every side; the checks below show that the painted part
    // is clamped to rows and columns 1 through 63.
    ASSERT_EQ(Repaint(-10, -10, 600, 600, m_material.data()), 1);
    const std::vector<uint8_t> after[2] = {SkinBytes(*m_block, 0), SkinBytes(*m_block, 1)};
    // Only skin 0's size is walked; both skins are 64x64 here, so the same index fits skin 1.
    for (size_t i = 0; i < after[0].size(); ++i) {
        // The byte offset of the pixel's first channel: i = 263 gives 260, which is row 1 (260 /
        // 256) and column 1 (4 / 4).
        const size_t pixel = i / 4 * 4;
        if (pixel < 64 * 4 || pixel % (64 * 4) == 0) {  // row 0 and column 0 lie outside the clamped rectangle
            ASSERT_EQ(after[0][i], before[0][i]) << i;
            ASSERT_EQ(after[1][i], before[1][i]) << i;
        } else if (i % 4 == 3) {
            ASSERT_EQ(after[1][i], 255) << i;  // nothing shades this flat terrain from above
        } else {
            // Skin 1 keeps its colour channels; only its alpha changes.
            ASSERT_EQ(after[1][i], before[1][i]) << i;
            // Every material is 0x55: skin 0 shows it times the ground light in its alpha.
            ASSERT_NEAR(after[0][i], 0x55 * after[0][pixel + 3] / 255.0, 1.0) << i;
        }
    }
}
