#pragma once

#include "platform/d3d8/d3d8_device.h"
#include "platform/d3dapp/font_atlas.h"

namespace platform {

// Font flags.
constexpr uint32_t D3DFONT_BOLD = 0x1;
// DrawText flags.
constexpr uint32_t D3DFONT_FILTERED = 0x4;

// The debug-text font of the sample framework on FreeType: whatever face is asked for,
// the glyphs are DejaVu Sans Bold, which fontconfig finds. Text is drawn in pixels from
// the back buffer's top-left as textured quads straight through GL, and every GL state
// the drawing touches is put back, so the device's copy of its states stays true.
class CD3DFont {
public:
    // The height is in points at 96 dots per inch; the face and the flags (D3DFONT_BOLD)
    // choose nothing, as there is one typeface.
    CD3DFont(const char *faceName, int height, uint32_t flags);
    ~CD3DFont();  // DeleteDeviceObjects
    CD3DFont(const CD3DFont &) = delete;
    CD3DFont &operator=(const CD3DFont &) = delete;

    // Rasterises the glyphs and gives them to the device. Without the typeface it logs
    // one line and still succeeds: the font then draws nothing.
    HRESULT InitDeviceObjects(CD3DDevice *device);
    HRESULT RestoreDeviceObjects();
    HRESULT InvalidateDeviceObjects();
    HRESULT DeleteDeviceObjects();

    // Draws the text with its first line's top-left at (x, y) in the colour (0xAARRGGBB):
    // "\n" starts a new line, other bytes outside 32..126 are skipped. Linear filtering
    // with D3DFONT_FILTERED, else point. E_FAIL when the font has no glyphs.
    HRESULT DrawText(float x, float y, D3DCOLOR color, const char *text, uint32_t flags);

private:
    int m_height;
    CD3DDevice *m_device = nullptr;
    const t_font_atlas *m_atlas = nullptr;  // shared by every font of the height
    GLuint m_texture = 0;
};

}  // namespace platform
