/*
 * Renders the text font through the platform's renderer and copies its raw BGRA bytes into a float
 * image. It then writes that image out as a TGA. If rendering fails, the tool stops with the
 * renderer's reason.
 */
#include "font_texture.h"

#include "image.h"
#include "mkdata_fail.h"
#include "tga.h"

#include "DEVICE/font_widths.h"
#include "platform/d3dapp/font_texture.h"

#include <string>
#include <vector>

void MakeFontTexture(COutputTree &tree, CTypeface &typeface)
{
    // Holds one shown width for each of the 256 byte values.
    float shownWidths[256];
    for (int c = 0; c < 256; ++c)
        shownWidths[c] = ShownGlyphWidth(c);
    std::vector<uint8_t> bgra;
    std::string reason;
    if (!platform::RenderFontTexture(typeface.Face(), shownWidths, bgra, reason))
        Fail("%s", reason.c_str());

    CImage font(platform::kFontTextureSize, platform::kFontTextureSize);
    for (int y = 0; y < font.Height(); ++y)
        for (int x = 0; x < font.Width(); ++x) {
            // Each texel takes four bytes and the rows are packed tightly, so bgra must hold
            // kFontTextureSize² × 4 bytes.
            const uint8_t *texel = &bgra[(static_cast<size_t>(y) * font.Width() + x) * 4];
            // The bytes come in blue, green, red, alpha order, so red is byte 2. Each value is
            // scaled from 0–255 to 0–1.
            font.At(x, y) = {texel[2] / 255.0f, texel[1] / 255.0f, texel[0] / 255.0f, texel[3] / 255.0f};
        }
    tree.Write("DATA\\TEXTURES\\font.tga", EncodeTga(font, true));
}
