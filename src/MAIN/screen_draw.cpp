/*
 * Drawing helpers shared by the application's screens, in the virtual 1024 x 768 screen. Textured
 * rectangles and the full-screen shade are drawn between a pushed and a popped alpha blend mode,
 * so the caller's blend state comes back as it was. Text is cut to a fixed length before it is
 * measured and drawn. The framed panel is laid out as a grid of 64-unit tiles from four
 * application textures; the corner and edge tiles are mirrored so they serve all four sides.
 */
#include "MAIN/screen_draw.h"

#include "MAIN/app_texture_ids.h"

#include "DEVICE/gfx2d.h"
#include "DEVICE/rend_device.h"
#include "OS/app_services.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kPanelTile = 64.0f;
constexpr float kPanelCornerAllowance = 96.0f;      // taken from the width before counting edge tiles
constexpr float kPanelHeightFactor = 1.2f;
constexpr float kPanelCornerAllowanceDown = 128.0f;  // the same for the height
constexpr float kPanelRaise = 40.0f;
constexpr float kTexelMin = 0.005f;  // keeps the tiles' edge texels from bleeding
constexpr float kTexelMax = 0.995f;

// Tiles needed to cover extent, rounded up and never negative: 204 gives ceil(3.19) = 4, and any
// extent of 0 or less gives 0.
int EdgeTiles(float extent)
{
    return std::max(0, static_cast<int>(std::ceil(extent / kPanelTile)));
}

// One tile, mirrored across or down as its place in the frame asks.
void DrawTile(CGFX2D *gfx, int texture, float x, float y, bool mirrorU, bool mirrorV)
{
    // Mirroring swaps the texture coordinates, so the one corner texture and the one top and left
    // edge textures, flipped, also serve the right column and the bottom row.
    const float u0 = mirrorU ? kTexelMax : kTexelMin;
    const float u1 = mirrorU ? kTexelMin : kTexelMax;
    const float v0 = mirrorV ? kTexelMax : kTexelMin;
    const float v1 = mirrorV ? kTexelMin : kTexelMax;
    DrawTextureRect(gfx, g_AppServices->GetAppTexture(texture), x, y, kPanelTile, kPanelTile, u0, v0, u1, v1);
}

}  // namespace

void ShadeScreen(CGFX2D *gfx, uint32_t color)
{
    gfx->PushBlendMode(BLEND2D_ALPHA, nullptr);
    gfx->FillRect(0.0f, 0.0f, kVirtualScreenWidth, kVirtualScreenHeight, color);
    gfx->PopBlendMode();
}

void DrawTextureRect(CGFX2D *gfx, t_bitmap *texture, float x, float y, float w, float h, float u0, float v0,
                     float u1, float v1, uint32_t color)
{
    // A null texture draws nothing and pushes no blend mode.
    if (!texture)
        return;
    gfx->PushBlendMode(BLEND2D_ALPHA, texture);
    gfx->DrawBitmap(x, y, u0, v0, u1, v1, w, h, color, 1);
    gfx->PopBlendMode();
}

void CutForDrawing(const char *text, char (&out)[kMaxDrawnCharacters + 1])
{
    // strnlen stops at 511, so a longer text is cut and out always ends in a terminator; null
    // copies nothing and gives an empty string.
    const size_t length = text ? strnlen(text, kMaxDrawnCharacters) : 0;
    std::memcpy(out, text ? text : "", length);
    out[length] = '\0';
}

void DrawCentredText(CGFX2D *gfx, float y, float gw, float gh, const char *text)
{
    char shown[kMaxDrawnCharacters + 1];
    CutForDrawing(text, shown);
    // The width measured is that of the cut text, so the text drawn is the text that was centred.
    const float x = (kVirtualScreenWidth - gfx->GetTextWidth(gw, shown)) / 2;
    gfx->DrawText(x, y, gw, gh, "%s", shown);
}

void DrawFramedPanel(CRendDevice *device, float, float y, float width, float height)
{
    CGFX2D *gfx = device->GetGFX2D();
    // The tiles' coordinates stop short of their edges; clamped, the filter at a tile's
    // last pixel cannot reach round to the texture's opposite edge either, so no seam
    // shows where two tiles meet.
    device->PushTextureStageState(0, TEXSTAGESTATE_ADDRESS);
    device->SetTextureStageState(0, TEXSTAGESTATE_ADDRESS, TEXADDRESS_CLAMP);
    // Width 300 and height 200 give across = ceil(204 / 64) = 4 and down = ceil(112 / 64) = 2.
    // That makes a 6 x 4 grid 384 units wide starting at x = 320.
    const int across = EdgeTiles(width - kPanelCornerAllowance);
    const int down = EdgeTiles(kPanelHeightFactor * height - kPanelCornerAllowanceDown);
    const float left = (kVirtualScreenWidth - (across + 2) * kPanelTile) / 2;
    const float top = y - kPanelRaise;
    for (int row = 0; row < down + 2; ++row) {
        const bool firstRow = row == 0;
        const bool lastRow = row == down + 1;
        for (int column = 0; column < across + 2; ++column) {
            const bool firstColumn = column == 0;
            const bool lastColumn = column == across + 1;
            const bool edgeRow = firstRow || lastRow;
            const bool edgeColumn = firstColumn || lastColumn;
            int texture = APPTEX_DIALOG_MIDDLE;
            if (edgeRow && edgeColumn)
                texture = APPTEX_DIALOG_CORNER;
            else if (edgeRow)
                texture = APPTEX_DIALOG_TOP;
            else if (edgeColumn)
                texture = APPTEX_DIALOG_LEFT;
            DrawTile(gfx, texture, left + column * kPanelTile, top + row * kPanelTile, lastColumn, lastRow);
        }
    }
    // Restores the address mode pushed above, so later drawing keeps its own.
    device->PopTextureStageState(0, TEXSTAGESTATE_ADDRESS);
}
