/*
 * Draws the program's icon in code rather than loading it. SetupIcons renders one square image for
 * each size in kIconSizes, in that order, by sampling PictureAt at the centre of every pixel.
 * PictureAt maps a point of the unit square to a colour by testing shapes from front to back, so
 * the first test that matches decides the colour.
 */
#include "SETUP/setup_icon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

const int kIconSizes[] = {16, 32, 48};

struct t_rgba {
    uint8_t r, g, b, a;
};

// The picture in the unit square, (0, 0) top left: what colour the point is.
t_rgba PictureAt(float u, float v)
{
    const float kCorner = 0.18f;
    // du is how far u lies beyond the corner band on either side, and 0 in the middle; dv is the
    // same for v. For u = v = 0.02, du = dv = 0.16 and 0.0512 > 0.0324, so that corner pixel is
    // transparent.
    const float du = std::max(std::max(kCorner - u, u - (1.0f - kCorner)), 0.0f);
    const float dv = std::max(std::max(kCorner - v, v - (1.0f - kCorner)), 0.0f);
    if (du * du + dv * dv > kCorner * kCorner)
        return {0, 0, 0, 0};
    const bool rail = std::fabs(v - 0.74f) < 0.035f || std::fabs(v - 0.88f) < 0.035f;
    if (rail)
        return {205, 205, 215, 255};
    // fmod(u * 5, 1) < 0.4 marks the first 0.08 of every fifth of the width, which gives five
    // sleepers. Rails are tested first, so they draw over the sleepers.
    const bool sleeper = v > 0.70f && v < 0.92f && std::fmod(u * 5.0f, 1.0f) < 0.4f;
    if (sleeper)
        return {120, 78, 40, 255};
    const bool window = u > 0.50f && u < 0.64f && v > 0.36f && v < 0.50f;
    if (window)
        return {235, 232, 170, 255};
    const bool cab = u > 0.44f && u < 0.70f && v > 0.30f && v < 0.70f;
    const bool boiler = u > 0.18f && u < 0.70f && v > 0.48f && v < 0.70f;
    const bool chimney = u > 0.22f && u < 0.30f && v > 0.36f && v < 0.48f;
    if (cab || boiler || chimney)
        return {200, 40, 36, 255};
    if (v > 0.62f)
        return {64, 150, 62, 255};
    // The sky brightens downwards: v = 0 gives 150, which is (80, 130, 250), and v = 0.6 gives
    // 204, which is (134, 184, 250). Since sky is at least 150, subtracting 70 never wraps.
    const uint8_t sky = static_cast<uint8_t>(150 + 90 * v);
    return {static_cast<uint8_t>(sky - 70), static_cast<uint8_t>(sky - 20), 250, 255};
}

platform::t_dialog_icon DrawIcon(int size)
{
    platform::t_dialog_icon icon;
    icon.size = size;
    icon.rgba.reserve(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixels are sampled at their centres: x = 0 of 16 samples u = 0.03125.
            t_rgba pixel = PictureAt((x + 0.5f) / size, (y + 0.5f) / size);
            icon.rgba.insert(icon.rgba.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
        }
    }
    return icon;
}

}  // namespace

std::vector<platform::t_dialog_icon> SetupIcons()
{
    std::vector<platform::t_dialog_icon> icons;
    for (int size : kIconSizes)
        icons.push_back(DrawIcon(size));
    return icons;
}
