// The dialog frame on a 1024 x 768 device, one pixel a unit: no seam where its tiles meet.

#include "MAIN/screen_draw.h"

#include "DEVICE/d3d8_render.h"
#include "DEVICE/gfx2d.h"
#include "OS/app_services.h"
#include "support/image_fixtures.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Tiles like the game's: opaque white, but for a dark, nearly transparent outer row
// (top), column (left) or both (corner); the middle is white throughout.
class CFrameTextures : public IAppServices {
public:
    t_bitmap *GetAppTexture(int index) override { return index >= 198 && index <= 201 ? tiles[index - 198] : nullptr; }
    t_bitmap *tiles[4] = {};
};

std::string Tile(bool darkRow, bool darkColumn)
{
    std::vector<uint8_t> bgra;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool dark = (darkRow && y == 0) || (darkColumn && x == 0);
            if (dark)
                bgra.insert(bgra.end(), {0x12, 0x18, 0x21, 0x03});
            else
                bgra.insert(bgra.end(), {0xFF, 0xFF, 0xFF, 0xFF});
        }
    return fixtures::Tga32(64, 64, bgra);
}

TEST(FramedPanel, TilesMeetWithoutASeam)
{
    CRendDeviceDX8 device;
    ASSERT_EQ(device.Init(1024, 768, 2, 0x88E, nullptr), 1);
    device.GetGFX2D()->UpdateScale();
    TempFolder folder;
    CFrameTextures textures;
    const bool kinds[4][2] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (int i = 0; i < 4; ++i) {
        const std::string path = folder.Write("tile" + std::to_string(i) + ".tga", Tile(kinds[i][0], kinds[i][1]));
        textures.tiles[i] = device.GetBitmap(path.c_str(), 1024);
        ASSERT_NE(textures.tiles[i], nullptr);
    }
    SetAppServices(&textures);

    // 300 x 200: 4 edge tiles across and 2 down, so a frame of 6 x 4 tiles from
    // ((1024 - 384) / 2, 300 - 40) = (320, 260) to (704, 516); the mirrored right and
    // bottom edges start at x 640 and y 452.
    ASSERT_EQ(device.Clear(CLEARFLAG_COLOR, 0, 0, 0), 1);
    device.BeginScene();
    device.GetGFX2D()->Begin2D();
    DrawFramedPanel(&device, 0.0f, 300.0f, 300.0f, 200.0f);
    device.GetGFX2D()->End2D();
    device.EndScene();

    void *bits = nullptr;
    int pitch = 0;
    ASSERT_EQ(device.LockBuffer(BUFFERBITS_COLOR, &bits, &pitch), 1);
    auto darkest = [&](int x0, int y0, int x1, int y1) {
        int least = 255;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t pixel = static_cast<const uint32_t *>(bits)[y * pitch / 4 + x];
                for (int shift : {0, 8, 16})
                    least = std::min(least, static_cast<int>((pixel >> shift) & 0xFF));
            }
        return least;
    };
    // Inside the frame's outer rows and columns, every pixel is the tiles' white.
    EXPECT_GE(darkest(322, 262, 702, 514), 0xF8);
    // The rows and columns where tiles meet, the mirrored edges' among them.
    for (int x : {383, 384, 639, 640})
        EXPECT_GE(darkest(x, 262, x + 1, 514), 0xF8) << "column " << x;
    for (int y : {323, 324, 451, 452})
        EXPECT_GE(darkest(322, y, 702, y + 1), 0xF8) << "row " << y;
    EXPECT_EQ(device.UnlockBuffer(BUFFERBITS_COLOR), 1);

    SetAppServices(nullptr);
    for (t_bitmap *tile : textures.tiles)
        device.ReleaseBitmap(tile);
}

}  // namespace
