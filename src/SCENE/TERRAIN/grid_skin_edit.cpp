/*
 * Editor operations on the skin textures. RepaintSkin locks both skins and checks that they and
 * the three materials fit GenerateSkin. It then regenerates a clamped rectangle and unlocks with
 * that rectangle as the changed area. ClearSkinAlpha zeroes the alpha bytes of skin 0. Each
 * successful lock here is followed by an unlock.
 */
#include "SCENE/TERRAIN/grid_block.h"

#include "COMMON/reporters.h"

#include <algorithm>

int CGridBlock::RepaintSkin(int x0, int y0, int x1, int y1, const uint8_t *flatPixels, int flatSide, float flatScale,
                            const uint8_t *middlePixels, int middleSide, float middleScale,
                            const uint8_t *steepPixels, int steepSide, float steepScale, const float light[3])
{
    int bpp[2], pitch[2], width[2], height[2];
    uint8_t *skin[2];
    for (int index = 0; index < 2; ++index)
        skin[index] = LockSkin(index, &bpp[index], &pitch[index], &width[index], &height[index]);
    // The generator walks skin 1 with skin 0's layout and reads each material as a tile.
    const bool usable = skin[0] && skin[1] && pitch[0] / 4 == width[0] && width[1] == width[0] &&
                        height[1] == height[0] && bpp[1] == bpp[0] && pitch[1] == pitch[0] && flatPixels &&
                        middlePixels && steepPixels && flatSide >= 1 && middleSide >= 1 && steepSide >= 1;
    // A failed check unlocks only the skins that did lock, so a missing texture is never unlocked.
    if (!usable) {
        for (int index = 0; index < 2; ++index)
            if (skin[index])
                UnlockSkin(index, 0, 0, 0, 0);
        return 0;
    }
    // Clamping keeps the rectangle inside the skin: x0 -5 and x1 600 on a 512-wide skin become 1
    // and 512.
    x0 = std::clamp(x0, 1, width[0]);
    x1 = std::clamp(x1, 1, width[0]);
    y0 = std::clamp(y0, 1, height[0]);
    y1 = std::clamp(y1, 1, height[0]);
    const t_skin_material steep = {steepPixels, steepSide, steepScale};
    const t_skin_material middle = {middlePixels, middleSide, middleScale};
    const t_skin_material flat = {flatPixels, flatSide, flatScale};
    // The generator takes the materials as steep, middle, flat, the reverse of this method's
    // parameter order.
    GenerateSkin(skin[0], skin[1], width[0], height[0], steep, middle, flat, light, x0, y0, x1, y1);
    UnlockSkin(0, x0, y0, x1, y1);
    UnlockSkin(1, x0, y0, x1, y1);
    return 1;
}

int CGridBlock::ClearSkinAlpha()
{
    int bpp, pitch, width, height;
    uint8_t *pixels = LockSkin(&bpp, &pitch, &width, &height);
    if (!pixels)
        return 0;
    ASSERT(bpp == 4);
    // Rows are stepped by pitch, so any padding past width * 4 bytes is left alone.
    for (int y = 0; y < height; ++y) {
        uint8_t *row = pixels + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < width; ++x)
            row[4 * x + 3] = 0;
    }
    // Corners (0, 0) and (width - 1, height - 1) report the whole skin as changed.
    ASSERT(UnlockSkin(0, 0, 0, width - 1, height - 1));
    return 1;
}
