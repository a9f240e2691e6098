/*
 * Shrinks screens to the 512 x 384 size their goldens are kept at, and judges a picture against
 * its golden by 16 x 16 tiles. Only the worst tile's mean channel difference counts, so a small
 * change spread over the screen passes while a strong local one fails. Passes and Describe read
 * the result CompareGolden returns, and DifferencePicture makes the gap visible. GoldenOf forces
 * alpha to opaque because the PNG round trip drops alpha.
 */
#include "picture_compare.h"

#include "platform/d3dx/image_resample.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kGoldenWidth = 512;
constexpr int kGoldenHeight = 384;
constexpr int kTile = 16;
constexpr int kDifferenceGain = 8;

}  // namespace

platform::t_image_level GoldenOf(const platform::t_image_level &screen)
{
    platform::t_image_level golden = platform::ResampleBox(screen, kGoldenWidth, kGoldenHeight);
    // PNG keeps no alpha: an opaque golden reads back as it was written.
    for (size_t i = 3; i < golden.bytes.size(); i += 4)
        golden.bytes[i] = 0xFF;
    return golden;
}

t_golden_difference CompareGolden(const platform::t_image_level &golden, const platform::t_image_level &picture)
{
    t_golden_difference difference;
    if (golden.width != picture.width || golden.height != picture.height) {
        difference.sizesDiffer = true;
        return difference;
    }
    // At 512 x 384 the tiles fit exactly, 32 across and 24 down; at other sizes the edge tiles are
    // smaller and are averaged over their own samples.
    for (int top = 0; top < golden.height; top += kTile)
        for (int left = 0; left < golden.width; left += kTile) {
            long sum = 0;
            int samples = 0;
            for (int y = top; y < std::min(top + kTile, golden.height); ++y)
                for (int x = left; x < std::min(left + kTile, golden.width); ++x) {
                    const size_t at = (static_cast<size_t>(y) * golden.width + x) * 4;
                    for (int channel = 0; channel < 3; ++channel, ++samples)
                        sum += std::abs(golden.bytes[at + channel] - picture.bytes[at + channel]);
                }
            // Samples counts three channels per pixel, so a full tile has 768. A sum of 6144 gives
            // a mean of 8.0, which still passes because the tolerance is inclusive.
            const double mean = static_cast<double>(sum) / samples;
            // The strict comparison keeps the first worst tile in row order, so identical pictures
            // report tile (0, 0) with 0.
            if (mean > difference.worstTile) {
                difference.worstTile = mean;
                difference.x = left;
                difference.y = top;
            }
        }
    return difference;
}

bool Passes(const t_golden_difference &difference)
{
    return !difference.sizesDiffer && difference.worstTile <= kGoldenTolerance;
}

std::string Describe(const t_golden_difference &difference)
{
    if (difference.sizesDiffer)
        return "the sizes differ";
    char text[128];
    std::snprintf(text, sizeof text, "worst tile at (%d, %d) of the half-size picture differs by %.1f (at most %.1f)",
                  difference.x, difference.y, difference.worstTile, kGoldenTolerance);
    return text;
}

platform::t_image_level DifferencePicture(const platform::t_image_level &golden, const platform::t_image_level &picture)
{
    platform::t_image_level out = golden;
    // Every byte is compared, alpha included, and matching bytes give 0. A difference of 3 shows
    // as 24, and 32 or more saturates at 255. Bytes past the shorter picture keep the golden's
    // values.
    for (size_t i = 0; i < out.bytes.size() && i < picture.bytes.size(); ++i)
        out.bytes[i] = static_cast<uint8_t>(
            std::min(255, kDifferenceGain * std::abs(golden.bytes[i] - picture.bytes[i])));
    return out;
}
