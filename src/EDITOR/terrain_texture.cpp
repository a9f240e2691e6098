// The terrain editor's texture tools: the skins blurred or regenerated under the brush
// and the texture synthesis of the whole terrain.

#include "EDITOR/terrain_texture.h"

#include "EDITOR/terrain_editor_local.h"

#include "COMMON/dev_caps.h"
#include "COMMON/reporters.h"
#include "DEVICE/rend_device.h"
#include "DEVICE/texture_bitmap.h"
#include "DEVICE/texture_server.h"
#include "DEVICE/texture_surface.h"
#include "OS/app_services.h"
#include "SCENE/EGRID/region.h"
#include "SCENE/EGRID/rgb_grid.h"
#include "SCENE/TERRAIN/grid_block.h"

#include <algorithm>
#include <cstdio>

namespace {

// Devices whose largest texture side is below this cannot paint: CanPaintTexture compares it with
// max_tex_size, together with the 32-bit ARGB capability.
constexpr uint32_t kSmallestPaintableTexture = 512;
constexpr int kBytesPerTexel = 4;
constexpr float kSlopeTextureScale = 2.0f;
// The direction the light travels over the regenerated skin.
constexpr float kSkinLight[3] = {1.0f, -1.0f, 1.0f};
constexpr const char *kRefusedMessage = "Cannot paint to texture !";

// Built by PrepareTextureBrush at each stroke's start with twice the brush size (brush size 3
// gives a 6 x 6 gradient), and used only by RegenerateSkinAt's blur.
CRegion s_textureBrush;

// A texel rectangle, corners included.
struct t_texels {
    int x0, y0, x1, y1;
};

// A locked skin seen as a colour grid, unlocked over the rectangle it is given.
class CLockedSkin {
public:
    // When the lock yields no pixels the object stays unlocked, its grid is not initialised and
    // the pitch and sizes the lock reported are kept.
    explicit CLockedSkin(int index) : m_index(index)
    {
        int bpp;
        m_pixels = Terrain()->LockSkin(index, &bpp, &m_pitch, &m_width, &m_height);
        if (!m_pixels)
            return;
        ASSERT(m_pitch >= kBytesPerTexel);
        m_grid.Init(m_pixels, kBytesPerTexel, m_pitch, m_width, m_height);
    }
    CLockedSkin(const CLockedSkin &) = delete;
    CLockedSkin &operator=(const CLockedSkin &) = delete;
    // Unlocks with the rectangle last given to Changed, or the single texel (0, 0) when Changed
    // was never called, as in SkinSize.
    ~CLockedSkin()
    {
        if (m_pixels)
            Terrain()->UnlockSkin(m_index, m_changed.x0, m_changed.y0, m_changed.x1, m_changed.y1);
    }

    bool Locked() const { return m_pixels != nullptr; }
    CRGBGrid &Grid() { return m_grid; }
    uint8_t *Pixels() { return m_pixels; }
    int Pitch() const { return m_pitch; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The rectangle reported as changed at the unlock, clipped to the image.
    void Changed(const t_texels &texels)
    {
        // Each coordinate is clamped on its own, so a rectangle partly outside keeps its inside
        // part: on a 1024-texel skin, x from -2 to 4 becomes 0 to 4.
        m_changed = {std::clamp(texels.x0, 0, m_width - 1), std::clamp(texels.y0, 0, m_height - 1),
                     std::clamp(texels.x1, 0, m_width - 1), std::clamp(texels.y1, 0, m_height - 1)};
    }

private:
    int m_index;
    uint8_t *m_pixels = nullptr;
    int m_pitch = 0, m_width = 0, m_height = 0;
    t_texels m_changed = {0, 0, 0, 0};
    CRGBGrid m_grid;
};

// The skin's size; false without skin 0.
bool SkinSize(int *width, int *height)
{
    // The skin is locked only to read its size and is unlocked on return; the sizes are written
    // even when the lock fails.
    CLockedSkin skin(0);
    *width = skin.Width();
    *height = skin.Height();
    return skin.Locked();
}

// The square of half-size brush-size texels around the texel of the cell: column x t,
// row skin height - z t, with t texels per grid cell.
t_texels TexelsUnder(int column, int row, int width, int height)
{
    // Texels per cell: a 1024-texel skin over a 257-vertex side gives 1024 / 256 = 4, so column
    // 10, row 20 with brush size 3 gives x = 40, y = 1024 - 80 = 944 and the rectangle 37..43 by
    // 941..947; row 0 gives y = 1024, one past the last row, which Changed clamps.
    const float perCell = static_cast<float>(width) / static_cast<float>(Terrain()->GetSide() - 1);
    const int x = static_cast<int>(static_cast<float>(column) * perCell);
    const int y = height - static_cast<int>(static_cast<float>(row) * perCell);
    const int half = g_TerrainPanel.brushSize;
    return {x - half, y - half, x + half, y + half};
}

// The three slope textures locked for reading, each texture once.
class CLockedSlopeTextures {
public:
    CLockedSlopeTextures()
    {
        // Two slots with the same bitmap share it: the later slot borrows the pixels and side of
        // the earlier slot that locked it, so each surface is locked once and unlocked once by the
        // destructor; with slope textures {226, 226, 228} slot 1 borrows slot 0 and only slots 0
        // and 2 lock.
        for (int k = 0; k < 3; ++k) {
            m_bitmaps[k] = g_AppServices->GetAppTexture(g_TerrainPanel.slopeTextures[k]);
            for (int earlier = 0; earlier < k; ++earlier)
                if (m_bitmaps[earlier] == m_bitmaps[k] && !m_sharedWith[earlier]) {
                    m_sharedWith[k] = earlier + 1;
                    m_pixels[k] = m_pixels[earlier];
                    m_side[k] = m_side[earlier];
                }
            if (!m_sharedWith[k])
                Lock(k);
        }
    }
    CLockedSlopeTextures(const CLockedSlopeTextures &) = delete;
    CLockedSlopeTextures &operator=(const CLockedSlopeTextures &) = delete;
    ~CLockedSlopeTextures()
    {
        for (int k = 0; k < 3; ++k)
            if (m_surfaces[k])
                m_surfaces[k]->Unlock(0);
    }

    // Regenerates the skins in the rectangle: false when the terrain refuses.
    bool Repaint(const t_texels &texels)
    {
        // Each slope texture goes with its pixels, its tile side in texels and the same scale; a
        // slot left without pixels passes null and side 0.
        return Terrain()->RepaintSkin(texels.x0, texels.y0, texels.x1, texels.y1, m_pixels[0], m_side[0],
                                      kSlopeTextureScale, m_pixels[1], m_side[1], kSlopeTextureScale, m_pixels[2],
                                      m_side[2], kSlopeTextureScale, kSkinLight) != 0;
    }

private:
    void Lock(int k)
    {
        if (!m_bitmaps[k])
            return;  // no texture: the terrain refuses the repaint
        CTextureBitmap *bitmap = g_RendDevice->GetTextureServer()->GetTextureBitmap(m_bitmaps[k]);
        CTextureSurface *surface = bitmap ? bitmap->GetSurface() : nullptr;
        ASSERT(surface);
        void *bits = nullptr;
        int pitch = 0, width = 0, height = 0, bpp = 0;
        ASSERT(surface->Lock(&bits, 0, &pitch));
        // The surface is recorded before the format check, so the destructor unlocks it even when
        // the texture is left out.
        m_surfaces[k] = surface;
        surface->GetInfo(&width, &height, &bpp);
        // The skin generator reads a texture as a square tile whose side is its pitch
        // in texels: a texture that does not hold one is left out.
        const int side = pitch / kBytesPerTexel;
        // A pitch of 1024 bytes gives a side of 256 texels, so the texture must have at least 256
        // rows and four bytes a texel.
        if (bpp != kBytesPerTexel || height < side)
            return;
        m_pixels[k] = static_cast<const uint8_t *>(bits);
        m_side[k] = side;
    }

    t_bitmap *m_bitmaps[3] = {};
    int m_sharedWith[3] = {};  // 1 + the texture locked for this one, or 0
    CTextureSurface *m_surfaces[3] = {};
    const uint8_t *m_pixels[3] = {};
    int m_side[3] = {};
};

bool Repaint(const t_texels &texels)
{
    // The textures stay locked only while this condition is evaluated: the temporary is destroyed
    // before the status message is shown.
    if (CLockedSlopeTextures().Repaint(texels))
        return true;
    g_AppServices->ShowStatusMessage(kRefusedMessage);
    return false;
}

}  // namespace

bool CanPaintTexture()
{
    if (!g_RendDevice)
        return false;
    const t_dev_caps *caps = g_RendDevice->GetDevCaps();
    return caps && caps->max_tex_size >= kSmallestPaintableTexture && caps->argb8888;
}

void PrepareTextureBrush(int brushSize)
{
    RadialBrush(s_textureBrush, 2 * brushSize);
}

void BlurSkinAt(int column, int row, CRegion *brush)
{
    if (!CanPaintTexture())
        return;
    // Only skin 0 is blurred, with the brush the caller passes in.
    CLockedSkin skin(0);
    if (!skin.Locked())
        return;
    const t_texels texels = TexelsUnder(column, row, skin.Width(), skin.Height());
    const int x = (texels.x0 + texels.x1) / 2, y = (texels.y0 + texels.y1) / 2;
    skin.Grid().ApplyBrush(x, y, CRGBGrid::kBrushSoften10, brush, 0);
    skin.Changed(texels);
}

bool RegenerateSkinAt(int column, int row)
{
    // Nothing tried counts as success, here and without a skin; only a repaint the terrain refuses
    // gives false, after its status message.
    if (!CanPaintTexture())
        return true;
    int width, height;
    if (!SkinSize(&width, &height))
        return true;
    const t_texels texels = TexelsUnder(column, row, width, height);
    if (!Repaint(texels))
        return false;
    const int x = (texels.x0 + texels.x1) / 2, y = (texels.y0 + texels.y1) / 2;
    // Skins 0 and 1 are each locked in turn, blurred with the texture brush around the cell's
    // texel and reported changed over the brush square; a skin that fails to lock is skipped.
    for (int index = 0; index < 2; ++index) {
        CLockedSkin skin(index);
        if (!skin.Locked())
            continue;
        skin.Grid().ApplyBrush(x, y, CRGBGrid::kBrushBlur3x3, &s_textureBrush, 0);
        skin.Changed(texels);
    }
    return true;
}

void SynthesizeTerrainTexture()
{
    if (!CanPaintTexture())
        return;
    // Game time is read before the repaint, so the reported time covers the repaint and the
    // smoothing.
    const float start = g_AppServices->GameTime();
    int width, height;
    // When the terrain refuses, Repaint has already shown its message and nothing is smoothed.
    if (!SkinSize(&width, &height) || !Repaint({0, 0, width, height}))
        return;
    for (int index = 0; index < 2; ++index) {
        CLockedSkin skin(index);
        if (!skin.Locked())
            continue;
        SmoothTexels(skin.Pixels(), skin.Pitch(), skin.Width(), skin.Height());
        skin.Changed({0, 0, skin.Width() - 1, skin.Height() - 1});
    }
    char message[64];
    std::snprintf(message, sizeof message, "Texture synth took %3.3f second(s)", g_AppServices->GameTime() - start);
    g_AppServices->ShowStatusMessage(message);
}

void SmoothTexels(uint8_t *pixels, int pitch, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int sum[kBytesPerTexel] = {};
            int count = 0;
            // The neighbourhood is cut at the image's edges, so count is 4 at a corner, 6 along an
            // edge and 9 inside: a corner channel whose four texels hold 10, 20, 30 and 40 becomes
            // 100 / 4 = 25.
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny)
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx) {
                    const uint8_t *texel = pixels + static_cast<size_t>(ny) * pitch + nx * kBytesPerTexel;
                    for (int k = 0; k < kBytesPerTexel; ++k)
                        sum[k] += texel[k];
                    ++count;
                }
            uint8_t *texel = pixels + static_cast<size_t>(y) * pitch + x * kBytesPerTexel;
            for (int k = 0; k < kBytesPerTexel; ++k)
                texel[k] = static_cast<uint8_t>(std::clamp(sum[k] / count, 0, 255));
        }
}
