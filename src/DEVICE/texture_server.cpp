/*
 * Shares loaded textures by file name. GetBitmap searches a tree ordered by CompareNames, raises
 * the holder count on a hit, and otherwise builds a t_bitmap whose CTextureBitmap loads the file,
 * then indexes it. Handles are the t_bitmap pointers themselves. ReleaseBitmap counts holders down
 * and frees the entry at zero, while ReleaseAll and Done free every entry whatever its count. Each
 * entry keeps its own tree node, so removal needs no search.
 */
#include "DEVICE/texture_server.h"

#include "DEVICE/texture_bitmap.h"
#include "DEVICE/texture_flags.h"
#include "DEVICE/texture_surface.h"

#include <new>

namespace {

int CompareEntries(t_bitmap *const *a, t_bitmap *const *b)
{
    return CompareNames((*a)->name.c_str(), (*b)->name.c_str());
}

// The handle some callers pass for "no texture".
t_bitmap *const kNoBitmap = reinterpret_cast<t_bitmap *>(~static_cast<uintptr_t>(0));

}  // namespace

CTextureServer::CTextureServer(CRendDeviceDX8 *device) : m_index(CompareEntries), m_device(device)
{
    ASSERT(m_device);
}

CTextureServer::~CTextureServer()
{
    Done();
}

int CTextureServer::Init()
{
    return 1;
}

void CTextureServer::Done()
{
    TGList<t_bitmap *> entries;
    m_index.ToList(entries);
    if (entries.num() > 0) {
        DebugLog("%s: %d l_bitmaps still referenced:", "CTextureServer::Done():", entries.num());
        for (entries.to_head(); entries.Act(); entries.succ()) {
            t_bitmap *entry = entries.copy_item();
            DebugLog("\"%s\" , refcnt %d", entry->name.c_str(), entry->refcount);
        }
    }
    ReleaseAll();
}

t_bitmap *CTextureServer::GetBitmap(const char *name, uint32_t flags)
{
    t_bitmap *found = FindBitmap(name);
    // A BITMAP_PRIVATE request skips a shared entry even when one exists, and its new copy is
    // indexed under the same name.
    if (!(flags & BITMAP_PRIVATE) && found) {
        ++found->refcount;
        return found;
    }
    auto *entry = new (std::nothrow) t_bitmap();
    ASSERT(entry);
    entry->bitmap = new (std::nothrow) CTextureBitmap(m_device);
    ASSERT(entry->bitmap);
    // A failed load frees both objects before anything is indexed, so the name stays absent.
    if (!entry->bitmap->Load(name, flags | BITMAP_SERVER)) {
        delete entry->bitmap;
        delete entry;
        return nullptr;
    }
    entry->refcount = 1;
    entry->name = name;
    // The stored node lets ReleaseBitmap unlink exactly this entry, even among private copies of
    // the same name.
    entry->node = m_index.Insert(&entry);
    ASSERT(entry->node);
    return entry;
}

platform::CD3DBaseTexture *CTextureServer::GetCachedBitmap(t_bitmap *handle)
{
    // Both null and the all-ones handle mean no texture here.
    if (!handle || handle == kNoBitmap)
        return nullptr;
    return handle->bitmap->GetSurface()->GetSurface();
}

CTextureBitmap *CTextureServer::GetTextureBitmap(t_bitmap *handle)
{
    return handle ? handle->bitmap : nullptr;
}

void CTextureServer::ReleaseBitmap(t_bitmap *handle)
{
    if (!handle)
        return;
    // An entry that still has holders stays in the index; the last release unlinks its node before
    // deleting it.
    if (--handle->refcount > 0)
        return;
    m_index.Remove(handle->node);
    FreeEntry(handle);
}

void CTextureServer::GetBitmapInfo(t_bitmap *handle, int *width, int *height, int *bytesPerPixel, int *alpha)
{
    CTextureSurface *surface = handle && handle->bitmap ? handle->bitmap->GetSurface() : nullptr;
    if (!surface) {
        *width = *height = *bytesPerPixel = -1;
        return;
    }
    surface->GetInfo(width, height, bytesPerPixel);
    *alpha = handle->bitmap->GetAlpha();
}

const char *CTextureServer::GetBitmapName(t_bitmap *handle)
{
    return handle ? handle->name.c_str() : nullptr;
}

int CTextureServer::ReleaseAll()
{
    TGList<t_bitmap *> entries;
    m_index.ToList(entries);
    // The tree is emptied first and the entries are then freed from the copied list, so no freed
    // entry stays reachable through the index.
    m_index.RemoveAll();
    for (entries.to_head(); entries.Act(); entries.succ())
        FreeEntry(entries.copy_item());
    return 1;
}

void CTextureServer::Report()
{
    TGList<t_bitmap *> entries;
    m_index.ToList(entries);
    DebugLog("%s", "------ loaded textures ------");
    double bytes = 0;
    for (entries.to_head(); entries.Act(); entries.succ()) {
        t_bitmap *entry = entries.copy_item();
        int width, height, bpp, alpha = 0;
        GetBitmapInfo(entry, &width, &height, &bpp, &alpha);
        DebugLog("\"%s\" , size %dx%d, bpp %d, alpha %d, refcnt %d", entry->name.c_str(), width, height, bpp, alpha,
                 entry->refcount);
        // Counts level 0 only, as width times height times bytes per pixel, ignoring mip levels
        // and compression; a 256x256 texture at 4 bytes adds 262144 bytes, which is 256 kB.
        bytes += static_cast<double>(width) * height * bpp;
    }
    DebugLog("%d total texture(s), memory occupied %.3f kB", entries.num(), bytes / 1024.0);
}

t_bitmap *CTextureServer::FindBitmap(const char *name)
{
    // Compares in the same order as CompareEntries, so FindWith can walk the tree with a bare name
    // as the key.
    auto test = [](t_tree_node<t_bitmap *> *node, const char *key) { return CompareNames(node->item->name.c_str(), key); };
    t_tree_node<t_bitmap *> *node = FindWith(m_index.Root(), name, test);
    return node ? node->item : nullptr;
}

void CTextureServer::FreeEntry(t_bitmap *entry)
{
    delete entry->bitmap;
    delete entry;
}
