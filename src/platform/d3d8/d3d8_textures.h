#pragma once

#include "platform/d3d8/d3d8_level_memory.h"
#include "platform/d3d8/d3d8_texture.h"

#include <vector>

namespace platform {

// Cube faces, in GL's order as well.
enum D3DCUBEMAP_FACES : uint32_t {
    D3DCUBEMAP_FACE_POSITIVE_X = 0,
    D3DCUBEMAP_FACE_NEGATIVE_X = 1,
    D3DCUBEMAP_FACE_POSITIVE_Y = 2,
    D3DCUBEMAP_FACE_NEGATIVE_Y = 3,
    D3DCUBEMAP_FACE_POSITIVE_Z = 4,
    D3DCUBEMAP_FACE_NEGATIVE_Z = 5,
};

struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    D3DPOOL Pool;
    uint32_t Width;
    uint32_t Height;
};

// A texture as a managed Direct3D texture behaves: every level has a memory copy that a
// lock hands out, and GL gets a level's changed region when it is unlocked. A lock
// marks its rectangle changed unless it is made with D3DLOCK_NO_DIRTY_UPDATE; the
// caller then reports its edits with AddDirtyRect. Formats: A8R8G8B8, R5G6B5,
// A1R5G5B5, A4R4G4B4, DXT1, DXT3, DXT5.
class CD3DLevelTexture : public CD3DBaseTexture {
public:
    D3DFORMAT Format() const { return m_format; }
    HRESULT GetLevelDesc(int level, D3DSURFACE_DESC *desc);

protected:
    CD3DLevelTexture(CD3DDevice *device, GLenum target, int faces, D3DFORMAT format, D3DPOOL pool, int width,
                     int height, int levels);
    ~CD3DLevelTexture() override;

    // D3D_OK when the format and the size can be made on the device; levels 0 means the
    // full chain and is replaced by its count.
    static HRESULT CheckShape(CD3DDevice *device, D3DFORMAT format, int width, int height, int &levels);

    HRESULT LockLevel(int face, int level, D3DLOCKED_RECT *locked, const RECT *rect, uint32_t flags);
    HRESULT UnlockLevel(int face, int level);
    // Adds the rectangle (null: the whole level) to level 0's changed region, which goes
    // to GL at once unless the level is locked, then at its unlock.
    HRESULT AddDirtyRegion(int face, const RECT *rect);

private:
    struct t_level {
        CLevelMemory memory;
        RECT dirty;  // empty when left >= right
    };

    t_level *Level(int face, int level);
    GLenum FaceTarget(int face) const;
    // Makes the GL texture object and gives it every level.
    void MakeGLTexture();
    void Upload(int face, int level, bool whole);

    int m_faces;
    D3DFORMAT m_format;
    D3DPOOL m_pool;
    std::vector<t_level> m_memory;  // face by face, level by level
};

class CD3DTexture : public CD3DLevelTexture {
public:
    // A texture with one reference, its levels zero. D3DERR_INVALIDCALL for a format it
    // cannot hold, a side outside 1..the device's maximum or more levels than the chain.
    static HRESULT Create(CD3DDevice *device, int width, int height, int levels, D3DFORMAT format, D3DPOOL pool,
                          CD3DTexture **texture);

    HRESULT LockRect(int level, D3DLOCKED_RECT *locked, const RECT *rect, uint32_t flags)
    {
        return LockLevel(0, level, locked, rect, flags);
    }
    HRESULT UnlockRect(int level) { return UnlockLevel(0, level); }
    HRESULT AddDirtyRect(const RECT *rect) { return AddDirtyRegion(0, rect); }

private:
    using CD3DLevelTexture::CD3DLevelTexture;
    ~CD3DTexture() override = default;
};

class CD3DCubeTexture : public CD3DLevelTexture {
public:
    static HRESULT Create(CD3DDevice *device, int edge, int levels, D3DFORMAT format, D3DPOOL pool,
                          CD3DCubeTexture **texture);

    HRESULT LockRect(D3DCUBEMAP_FACES face, int level, D3DLOCKED_RECT *locked, const RECT *rect, uint32_t flags)
    {
        return LockLevel(static_cast<int>(face), level, locked, rect, flags);
    }
    HRESULT UnlockRect(D3DCUBEMAP_FACES face, int level) { return UnlockLevel(static_cast<int>(face), level); }

private:
    using CD3DLevelTexture::CD3DLevelTexture;
    ~CD3DCubeTexture() override = default;
};

}  // namespace platform
