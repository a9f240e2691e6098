#pragma once

#include "COMMON/root_object.h"
#include "COMMON/search_tree.h"

#include <cstdint>
#include <string>

class CRendDeviceDX8;
class CTextureBitmap;
namespace platform {
class CD3DBaseTexture;
}

// The texture handle: the server's entry of one loaded texture. Opaque to callers.
struct t_bitmap {
    std::string name;
    CTextureBitmap *bitmap;
    int32_t refcount;
    t_tree_node<t_bitmap *> *node;  // in the name index
};

// The render device's cache of loaded textures: asking twice for one file name shares
// one texture and counts its holders; the last release unloads it. Names are compared
// byte for byte, letter case included. Main thread only.
class CTextureServer : public CRootObject {
public:
    explicit CTextureServer(CRendDeviceDX8 *device);  // the device must not be null
    ~CTextureServer() override;                       // Done

    // 1.
    virtual int Init();
    // Logs the entries still held, then frees every entry.
    virtual void Done();
    // The texture of the file, loaded with the BITMAP_* flags (BITMAP_SERVER added)
    // unless an entry of the name exists; BITMAP_PRIVATE always loads a copy of its own.
    // Null, with nothing registered, when the load fails.
    virtual t_bitmap *GetBitmap(const char *name, uint32_t flags);
    // The device texture; null for a null handle or the handle -1.
    virtual platform::CD3DBaseTexture *GetCachedBitmap(t_bitmap *handle);
    // The bitmap; null for a null handle.
    virtual CTextureBitmap *GetTextureBitmap(t_bitmap *handle);
    // Drops one holder; the last one unloads the texture and ends the handle. Null is
    // ignored.
    virtual void ReleaseBitmap(t_bitmap *handle);
    // Width, height and bytes per pixel of the texture, and the bitmap's alpha; for a
    // null handle -1, -1, -1 with alpha untouched.
    virtual void GetBitmapInfo(t_bitmap *handle, int *width, int *height, int *bytesPerPixel, int *alpha);
    // The file name; null for a null handle.
    virtual const char *GetBitmapName(t_bitmap *handle);
    // Frees every entry whatever its holders. 1.
    virtual int ReleaseAll();
    // Logs every entry in name order, the count and the memory the textures take.
    virtual void Report();
    // The earliest made entry of the name still present, or null.
    virtual t_bitmap *FindBitmap(const char *name);

private:
    void FreeEntry(t_bitmap *entry);

    TSearchTree<t_bitmap *> m_index;
    CRendDeviceDX8 *m_device;
};
