/*
 * Gives access to a grid block's two skin textures. SkinSurface finds the surface behind skin 0 or
 * 1 through the device's texture server, LockSkin returns its bits with their layout, and
 * UnlockSkin marks the changed rectangle dirty before unlocking. Pair each lock with an unlock of
 * the same index.
 */
#include "SCENE/TERRAIN/grid_block.h"

#include "COMMON/reporters.h"
#include "DEVICE/rend_device.h"
#include "DEVICE/texture_bitmap.h"
#include "DEVICE/texture_server.h"
#include "DEVICE/texture_surface.h"

CTextureSurface *CGridBlock::SkinSurface(int index)
{
    ASSERT(index == 0 || index == 1);
    t_bitmap *skin = index == 1 ? m_skin1 : m_skin0;
    if (!skin)
        return nullptr;
    CTextureBitmap *bitmap = m_device->GetTextureServer()->GetTextureBitmap(skin);
    return bitmap ? bitmap->GetSurface() : nullptr;
}

uint8_t *CGridBlock::LockSkin(int *bpp, int *pitch, int *width, int *height)
{
    return LockSkin(0, bpp, pitch, width, height);
}

uint8_t *CGridBlock::LockSkin(int index, int *bpp, int *pitch, int *width, int *height)
{
    *pitch = -1;
    CTextureSurface *surface = SkinSurface(index);
    if (!surface)
        return nullptr;
    void *bits = nullptr;
    ASSERT(surface->Lock(&bits, 0, pitch));
    surface->GetInfo(width, height, bpp);
    return static_cast<uint8_t *>(bits);
}

int CGridBlock::UnlockSkin(int x0, int y0, int x1, int y1)
{
    return UnlockSkin(0, x0, y0, x1, y1);
}

int CGridBlock::UnlockSkin(int index, int x0, int y0, int x1, int y1)
{
    CTextureSurface *surface = SkinSurface(index);
    if (!surface)
        return 0;
    surface->AddDirtyRect(x0, y0, x1, y1);
    ASSERT(surface->Unlock(0));
    return 1;
}
