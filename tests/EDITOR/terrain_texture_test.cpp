// The terrain panel's texture tools: the slope-texture lists, the skin regenerated or
// blurred under the brush, automatic texturing after height strokes, the texture
// synthesis of key 20, and a device that cannot paint textures.

#include "terrain_fixture.h"

#include "EDITOR/terrain_texture.h"

#include "COMMON/dev_caps.h"
#include "MAIN/app_input.h"
#include "support/test_input.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kSlopeTextureFlags = 1576;
constexpr int kSkinSide = 512;  // the default skins: 8 texels per cell of the 65-side grid

class TerrainTextureTest : public TerrainEditorTest {
protected:
    void SetUp() override
    {
        TerrainEditorTest::SetUp();
        for (int index : {224, 226, 228}) {
            const std::string file = "DATA\\TEXTURES\\SYNTH\\synth" + std::to_string(index - 219) + ".tga";
            m_host.appTextures[index] = m_device.GetBitmap(file.c_str(), kSlopeTextureFlags);
            ASSERT_NE(m_host.appTextures[index], nullptr) << file;
        }
    }
    void TearDown() override
    {
        for (const auto &texture : m_host.appTextures)
            m_device.ReleaseBitmap(texture.second);
        TerrainEditorTest::TearDown();
    }

    // Skin index's texels, rows packed.
    std::vector<uint8_t> Skin(int index)
    {
        int bpp, pitch, width, height;
        const uint8_t *pixels = Terrain()->LockSkin(index, &bpp, &pitch, &width, &height);
        std::vector<uint8_t> bytes;
        for (int y = 0; pixels && y < height; ++y)
            bytes.insert(bytes.end(), pixels + y * pitch, pixels + y * pitch + width * 4);
        Terrain()->UnlockSkin(index, 0, 0, 0, 0);
        return bytes;
    }
    static uint32_t Texel(const std::vector<uint8_t> &skin, int x, int y)
    {
        uint32_t texel;
        std::memcpy(&texel, &skin[(static_cast<size_t>(y) * kSkinSide + x) * 4], 4);
        return texel;
    }
    // Ctrl+X, as the player toggles automatic texturing.
    void ToggleAutomaticTexturing()
    {
        CTestInput input;
        input.keys[SCAN_CTRL] = 0x80;
        m_app.SetInputObject(&input);
        t_input_event event = {};
        event.type = INPUT_KEYUP;
        event.scan = SCAN_X;
        m_app.Hotkeys().HandleHotkeys(event);
        m_app.SetInputObject(nullptr);
    }
};

TEST_F(TerrainTextureTest, TheSlopeListsChooseTheApplicationTextures)
{
    EXPECT_EQ(g_TerrainPanel.slopeTextures[0], 226);
    EXPECT_EQ(g_TerrainPanel.slopeTextures[1], 224);
    EXPECT_EQ(g_TerrainPanel.slopeTextures[2], 228);
    const struct {
        int item, list, texture;
    } cases[] = {{5301, 0, 219}, {5326, 0, 244}, {5351, 1, 219}, {5376, 1, 244}, {5401, 2, 219}, {5426, 2, 244}};
    for (const auto &c : cases) {
        EXPECT_FALSE(Press(c.item));
        EXPECT_EQ(g_TerrainPanel.slopeTextures[c.list], c.texture) << c.item;
    }
    // Outside the lists nothing changes.
    EXPECT_FALSE(Press(5327));
    EXPECT_EQ(g_TerrainPanel.slopeTextures[0], 244);
}

// Cell (32, 32) is texel (256, 256); the brush of size 3 covers texels 253 to 259.
TEST_F(TerrainTextureTest, GenerateRepaintsTheSkinsUnderTheBrushOnly)
{
    const std::vector<uint8_t> before[2] = {Skin(0), Skin(1)};
    EXPECT_FALSE(Press(5040));
    EXPECT_EQ(m_host.messages.back(), "Hold left mouse button and \"paint\" on the terrain to apply a texture");
    Stroke(0, 0);
    EXPECT_EQ(m_host.cameraLock, 0);
    EXPECT_TRUE(m_host.statusMessages.empty());
    // Skin 1 takes only a light term, which flat ground may leave as it was.
    EXPECT_NE(Texel(Skin(0), 256, 256), Texel(before[0], 256, 256));
    for (int index = 0; index < 2; ++index) {
        const std::vector<uint8_t> after = Skin(index);
        EXPECT_EQ(Texel(after, 200, 256), Texel(before[index], 200, 256)) << index;
        EXPECT_EQ(Texel(after, 256, 300), Texel(before[index], 256, 300)) << index;
    }
}

TEST_F(TerrainTextureTest, ARefusedRepaintSaysSoAndChangesNothing)
{
    m_host.appTextures.erase(224);
    const std::vector<uint8_t> before = Skin(0);
    EXPECT_FALSE(Press(5040));
    Stroke(0, 0);
    ASSERT_EQ(m_host.statusMessages.size(), 1u);
    EXPECT_EQ(m_host.statusMessages[0], "Cannot paint to texture !");
    EXPECT_EQ(Skin(0), before);
    // Synthesis stops there too.
    Input(INPUT_KEYUP, 20);
    EXPECT_EQ(m_host.statusMessages.back(), "Cannot paint to texture !");
    EXPECT_EQ(Skin(0), before);
}

TEST_F(TerrainTextureTest, BlurSoftensSkinZeroUnderTheBrush)
{
    // A repainted patch has edges for the blur to soften.
    EXPECT_FALSE(Press(5040));
    Stroke(0, 0);
    const std::vector<uint8_t> before[2] = {Skin(0), Skin(1)};
    EXPECT_FALSE(Press(5035));
    Stroke(0, 0);
    EXPECT_NE(Skin(0), before[0]);
    EXPECT_EQ(Skin(1), before[1]);
    EXPECT_EQ(Texel(Skin(0), 200, 256), Texel(before[0], 200, 256));
}

TEST_F(TerrainTextureTest, HeightStrokesRepaintOnlyWithAutomaticTexturing)
{
    ASSERT_TRUE(m_app.Hotkeys().AutoTexGen());  // on at start
    ToggleAutomaticTexturing();
    const std::vector<uint8_t> before[2] = {Skin(0), Skin(1)};
    g_TerrainPanel.strength = 20.0f;
    for (int tool : {5005, 5010, 5015, 5020, 5030}) {
        EXPECT_FALSE(Press(tool));
        Stroke(0, 0);
    }
    EXPECT_EQ(Skin(0), before[0]);
    EXPECT_EQ(Skin(1), before[1]);

    ToggleAutomaticTexturing();
    ASSERT_TRUE(m_app.Hotkeys().AutoTexGen());
    EXPECT_FALSE(Press(5005));
    Stroke(0, 0);
    EXPECT_NE(Skin(0), before[0]);
    EXPECT_NE(Skin(1), before[1]);
    ToggleAutomaticTexturing();
}

TEST_F(TerrainTextureTest, SynthesisRepaintsAndSmoothsBothSkinsWhole)
{
    const std::vector<uint8_t> before[2] = {Skin(0), Skin(1)};
    Input(INPUT_KEYUP, 20);
    ASSERT_EQ(m_host.statusMessages.size(), 1u);
    EXPECT_EQ(m_host.statusMessages[0].rfind("Texture synth took ", 0), 0u) << m_host.statusMessages[0];
    EXPECT_NE(m_host.statusMessages[0].find(" second(s)"), std::string::npos);
    for (int index = 0; index < 2; ++index) {
        const std::vector<uint8_t> after = Skin(index);
        EXPECT_NE(Texel(after, 10, 10), Texel(before[index], 10, 10)) << index;
        EXPECT_NE(Texel(after, 500, 500), Texel(before[index], 500, 500)) << index;
    }
}

// Four bytes per texel, 4 x 3 texels, rows padded to 20 bytes. Each texel's result is
// the truncated mean of its neighbourhood within the image, the texels above and to
// its left already replaced.
TEST(SmoothTexels, InPlaceMeanOfTheNeighbourhoodInsideTheImage)
{
    const int pitch = 20;
    std::vector<uint8_t> image(pitch * 3, 0xEE);
    const int values[3][4] = {{0, 90, 30, 255}, {60, 9, 120, 3}, {200, 15, 45, 100}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            for (int k = 0; k < 4; ++k)
                image[y * pitch + x * 4 + k] = static_cast<uint8_t>(values[y][x] + k);
    // The expected values, computed the same way on ints for channel 0.
    int expected[3][4];
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            expected[y][x] = values[y][x];
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            int sum = 0, count = 0;
            for (int ny = y - 1; ny <= y + 1; ++ny)
                for (int nx = x - 1; nx <= x + 1; ++nx)
                    if (ny >= 0 && ny < 3 && nx >= 0 && nx < 4) {
                        sum += expected[ny][nx];
                        ++count;
                    }
            expected[y][x] = sum / count;
        }
    // Two hand-checked corners: (0 + 90 + 60 + 9) / 4 = 39, and the last texel.
    EXPECT_EQ(expected[0][0], 39);
    SmoothTexels(image.data(), pitch, 4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image[y * pitch + x * 4], expected[y][x]) << x << "," << y;
    // The other channels follow their own bytes; the row padding is untouched.
    EXPECT_EQ(image[3], 39 + 3);
    for (int y = 0; y < 3; ++y)
        for (int b = 16; b < pitch; ++b)
            EXPECT_EQ(image[y * pitch + b], 0xEE);
}

TEST_F(TerrainTextureTest, WithoutTexturePaintingTheTextureToolsDoNothing)
{
    t_dev_caps *caps = m_device.GetDevCaps();
    ASSERT_TRUE(CanPaintTexture());
    const t_dev_caps kept = *caps;
    const std::vector<uint8_t> before[2] = {Skin(0), Skin(1)};
    const auto expectUnchanged = [&](const char *what) {
        EXPECT_EQ(Skin(0), before[0]) << what;
        EXPECT_EQ(Skin(1), before[1]) << what;
        EXPECT_TRUE(m_host.statusMessages.empty()) << what;
    };
    for (int limits = 0; limits < 2; ++limits) {
        *caps = kept;
        if (limits == 0)
            caps->max_tex_size = 256;
        else
            caps->argb8888 = 0;
        ASSERT_FALSE(CanPaintTexture());
        for (int tool : {5035, 5040}) {
            EXPECT_FALSE(Press(tool));
            Stroke(0, 0);
            expectUnchanged(tool == 5035 ? "blur" : "generate");
        }
        Input(INPUT_KEYUP, 20);
        expectUnchanged("synthesis");
    }
    *caps = kept;
}

// Every texture tool with the largest brush at every corner and border stays inside
// the skins (AddressSanitizer watches).
TEST_F(TerrainTextureTest, TextureStrokesAtTheBordersStayInsideTheSkins)
{
    ASSERT_TRUE(m_app.Hotkeys().AutoTexGen());  // height strokes repaint too
    EXPECT_FALSE(Press(5135));
    const float edges[] = {-1280.0f, 0.0f, 1279.0f};
    for (int tool : {5005, 5035, 5040}) {
        EXPECT_FALSE(Press(tool));
        for (float x : edges)
            for (float z : edges)
                Stroke(x, z);
    }
    EXPECT_EQ(m_host.cameraLock, 0);
    EXPECT_TRUE(m_host.statusMessages.empty() || m_host.statusMessages.back().rfind("Automatic", 0) == 0);
}

}  // namespace
