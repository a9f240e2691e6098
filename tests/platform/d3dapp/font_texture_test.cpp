#include "platform/d3dapp/font_atlas.h"
#include "platform/d3dapp/font_texture.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

// Widths of every kind: narrow, wide, and wider than a cell (shown as one cell).
float ShownWidth(int c)
{
    return c == 'W' ? 1.4f : 0.2f + static_cast<float>(c % 5) * 0.2f;
}

class FontTexture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string file = FindBoldSansFont();
        ASSERT_FALSE(file.empty()) << "DejaVu Sans Bold is missing (fonts-dejavu-core)";
        std::string reason;
        ASSERT_TRUE(m_face.Open(file, reason)) << reason;
    }

    void Render()
    {
        float widths[256];
        for (int c = 0; c < 256; ++c)
            widths[c] = ShownWidth(c);
        std::string reason;
        ASSERT_TRUE(RenderFontTexture(m_face, widths, m_bgra, reason)) << reason;
        ASSERT_EQ(m_bgra.size(), static_cast<size_t>(kFontTextureSize) * kFontTextureSize * 4);
    }

    // Texel (x, y) of the cell of code c: alpha and grey.
    int Alpha(int c, int x, int y) const { return Texel(c, x, y)[3]; }
    int Grey(int c, int x, int y) const { return Texel(c, x, y)[0]; }
    const uint8_t *Texel(int c, int x, int y) const
    {
        size_t row = static_cast<size_t>((c / 16) * kFontCell + y), column = (c % 16) * kFontCell + x;
        return &m_bgra[(row * kFontTextureSize + column) * 4];
    }

    CTypeface m_face;
    std::vector<uint8_t> m_bgra;
};

}  // namespace

TEST_F(FontTexture, InkFillsTheBoxTheTextRoutinesShow)
{
    Render();
    const int codes[] = {'A', 'W', 'H', 'm', '%', 0x80, 0xE9};
    for (int c : codes) {
        SCOPED_TRACE(c);
        int box = static_cast<int>(std::min(ShownWidth(c), 1.0f) * kFontCell);
        int inkLeft = kFontCell, inkRight = -1, inkTop = kFontCell, inkBottom = -1;
        for (int y = 0; y < kFontCell; ++y) {
            for (int x = 0; x < kFontCell; ++x) {
                // Anything drawn stays inside the box and below the clear top rows.
                if (Alpha(c, x, y) > 0) {
                    EXPECT_LT(x, box + 1) << "at " << x << ", " << y;
                    EXPECT_GE(y, 3) << "at " << x << ", " << y;
                }
                if (Alpha(c, x, y) > 128 && Grey(c, x, y) > 128) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                    inkTop = std::min(inkTop, y);
                    inkBottom = std::max(inkBottom, y);
                }
            }
        }
        // The glyph spans the box: its ink reaches to within the outline's 4 texels
        // and a side bearing of either edge.
        EXPECT_LE(inkLeft, box / 8 + 4);
        EXPECT_GE(inkRight, box * 7 / 8 - 5);
        EXPECT_LT(inkTop, inkBottom);
    }
}

TEST_F(FontTexture, CodesWithoutACharacterStayEmpty)
{
    Render();
    const int codes[] = {0, 9, 31, ' ', 127, 0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (int c : codes) {
        int drawn = 0;
        for (int y = 0; y < kFontCell; ++y)
            for (int x = 0; x < kFontCell; ++x)
                drawn += Alpha(c, x, y) != 0;
        EXPECT_EQ(drawn, 0) << "code " << c;
    }
    // Transparent white, so that filtering never darkens an edge.
    EXPECT_EQ(Grey(0, 10, 10), 255);
}

TEST(Typeface, AFileThatIsNoFontFailsWithItsName)
{
    TempFolder folder;
    std::string path = folder.Write("not-a-font.ttf", "plain text");
    CTypeface face;
    std::string reason;
    EXPECT_FALSE(face.Open(path, reason));
    EXPECT_NE(reason.find(path), std::string::npos) << reason;
}
