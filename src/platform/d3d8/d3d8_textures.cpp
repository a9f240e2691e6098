/*
 * Keeps a memory copy of every face and level of a texture and mirrors the changes into one GL
 * texture object. Create validates through CheckShape, and the constructor then builds the memory
 * and uploads every level whole. After that, locks and AddDirtyRegion grow each level's dirty
 * rectangle. Unlocks, or AddDirtyRegion on an unlocked level, send just that part to GL through
 * Upload. Upload also clears the rectangle.
 */
#include "platform/d3d8/d3d8_textures.h"

#include "platform/d3d8/d3d8_device.h"

#include <algorithm>

namespace platform {

namespace {

// The GL formats a Direct3D format uploads as: an internal format, then a pixel layout and a
// component type, the last two 0 when compressed.
struct t_gl_format {
    GLenum internal;
    GLenum format;  // for uncompressed formats
    GLenum type;
};

// True for the seven formats the textures hold; false leaves gl untouched.
bool GLFormat(D3DFORMAT format, t_gl_format &gl)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
        // GL_BGRA with bytes reads B, G, R, A, the order in which a little-endian 0xAARRGGBB pixel
        // lies in memory.
        gl = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
        return true;
    case D3DFMT_R5G6B5:
        gl = {GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        return true;
    case D3DFMT_A4R4G4B4:
        // The _REV packed types put the first component, blue, in the low bits, as the 16-bit
        // Direct3D layouts do.
        gl = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
        return true;
    case D3DFMT_A1R5G5B5:
        gl = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
        return true;
    // A Direct3D DXT1 texture keeps the transparent colour of 3-colour blocks.
    case D3DFMT_DXT1:
        gl = {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0};
        return true;
    case D3DFMT_DXT3:
        gl = {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0};
        return true;
    case D3DFMT_DXT5:
        gl = {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0};
        return true;
    default:
        return false;
    }
}

bool IsEmpty(const RECT &rect)
{
    // RECT() is zero and therefore empty, which is how a clean level is marked.
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

// The bounding box of both, so a cleared dirty rectangle starts at the first area added; e.g.
// {0,0,4,4} with {8,2,12,6} gives {0,0,12,6}.
RECT Union(const RECT &a, const RECT &b)
{
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Binds a texture object for an upload and puts the unit's binding and the unpack
// state back afterwards, so the device's view of GL stays true.
class CUploadBinding {
public:
    CUploadBinding(GLenum target, GLuint name) : m_target(target)
    {
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        // A cube map has its own binding point, so it is queried separately.
        glGetIntegerv(target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_BINDING_CUBE_MAP : GL_TEXTURE_BINDING_2D, &m_previous);
        glBindTexture(target, name);
        // Alignment 1 lets GL assume no padding at row ends.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    }
    ~CUploadBinding()
    {
        glBindTexture(m_target, static_cast<GLuint>(m_previous));
        // Popping also undoes the GL_UNPACK_ROW_LENGTH that Upload sets.
        glPopClientAttrib();
    }
    // A copy would restore the binding twice.
    CUploadBinding(const CUploadBinding &) = delete;
    CUploadBinding &operator=(const CUploadBinding &) = delete;

private:
    GLenum m_target;
    GLint m_previous = 0;
};

}  // namespace

CD3DLevelTexture::CD3DLevelTexture(CD3DDevice *device, GLenum target, int faces, D3DFORMAT format, D3DPOOL pool,
                                   int width, int height, int levels)
    : CD3DBaseTexture(device, target), m_faces(faces), m_format(format), m_pool(pool)
{
    // Set before filling, since Level indexes by face * m_levels + level.
    m_levels = levels;
    m_memory.reserve(static_cast<size_t>(faces) * levels);
    for (int face = 0; face < faces; ++face) {
        // Face by face, then level by level, matching the index in Level.
        for (int level = 0; level < levels; ++level)
            m_memory.push_back({CLevelMemory(format, LevelSide(width, level), LevelSide(height, level)), RECT()});
    }
    // Last, because it uploads every level and needs all the memory in place.
    MakeGLTexture();
}

CD3DLevelTexture::~CD3DLevelTexture()
{
    // m_name is 0 when no object was made or ForgetGLObjects cleared it.
    if (m_name && Device())
        glDeleteTextures(1, &m_name);
}

HRESULT CD3DLevelTexture::CheckShape(CD3DDevice *device, D3DFORMAT format, int width, int height, int &levels)
{
    t_gl_format gl;
    if (!device || !GLFormat(format, gl) || device->CheckTextureFormat(format) != D3D_OK)
        return D3DERR_INVALIDCALL;
    // The format check made the device's context current.
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    int chain = FullChainLevels(width, height);
    // A levels value of 0 passes here; anything above the chain computed for this size fails.
    if (width < 1 || height < 1 || width > maxSide || height > maxSide || levels < 0 || levels > chain)
        return D3DERR_INVALIDCALL;
    // The reference carries the full chain count back to Create.
    if (levels == 0)
        levels = chain;
    return D3D_OK;
}

HRESULT CD3DLevelTexture::GetLevelDesc(int level, D3DSURFACE_DESC *desc)
{
    // Face 0 stands for every face, since all faces are built with the same sizes.
    t_level *found = Level(0, level);
    if (!found)
        return D3DERR_INVALIDCALL;
    *desc = {m_format, m_pool, static_cast<uint32_t>(found->memory.Width()),
             static_cast<uint32_t>(found->memory.Height())};
    return D3D_OK;
}

CD3DLevelTexture::t_level *CD3DLevelTexture::Level(int face, int level)
{
    // Null for any face or level out of range; each public caller turns this into
    // D3DERR_INVALIDCALL.
    if (face < 0 || face >= m_faces || level < 0 || level >= m_levels)
        return nullptr;
    // For example, in a cube with 3 levels, face 2 level 1 sits at 2*3+1 = 7.
    return &m_memory[static_cast<size_t>(face) * m_levels + level];
}

GLenum CD3DLevelTexture::FaceTarget(int face) const
{
    // Adding the face index works because D3DCUBEMAP_FACES follows GL's face order.
    return m_target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : m_target;
}

HRESULT CD3DLevelTexture::LockLevel(int face, int level, D3DLOCKED_RECT *locked, const RECT *rect, uint32_t flags)
{
    t_level *found = Level(face, level);
    RECT area;
    if (!found || !locked)
        return D3DERR_INVALIDCALL;
    HRESULT result = found->memory.Lock(locked, rect, &area);
    // A failed lock marks nothing.
    if (result == D3D_OK && !(flags & D3DLOCK_NO_DIRTY_UPDATE))
        found->dirty = Union(found->dirty, area);
    return result;
}

HRESULT CD3DLevelTexture::UnlockLevel(int face, int level)
{
    t_level *found = Level(face, level);
    if (!found)
        return D3DERR_INVALIDCALL;
    HRESULT result = found->memory.Unlock();
    // A level left clean, e.g. by D3DLOCK_NO_DIRTY_UPDATE, uploads nothing.
    if (result == D3D_OK && !IsEmpty(found->dirty))
        Upload(face, level, false);
    return result;
}

HRESULT CD3DLevelTexture::AddDirtyRegion(int face, const RECT *rect)
{
    t_level *found = Level(face, 0);
    RECT area;
    if (!found || !found->memory.Fit(rect, area))
        return D3DERR_INVALIDCALL;
    found->dirty = Union(found->dirty, area);
    // A locked level waits: its unlock finds the region and uploads it then.
    if (!found->memory.IsLocked())
        Upload(face, 0, false);
    return D3D_OK;
}

void CD3DLevelTexture::MakeGLTexture()
{
    // With no device m_name stays 0, so later uploads only clear dirty regions.
    if (!Device())
        return;
    glGenTextures(1, &m_name);
    for (int face = 0; face < m_faces; ++face) {
        for (int level = 0; level < m_levels; ++level)
            Upload(face, level, true);
    }
}

void CD3DLevelTexture::Upload(int face, int level, bool whole)
{
    // Callers pass a face and level that Level accepts; the pointer is not checked.
    t_level &found = *Level(face, level);
    const CLevelMemory &memory = found.memory;
    RECT area = whole ? RECT{0, 0, memory.Width(), memory.Height()} : found.dirty;
    // This is cleared before the early returns, so edits never stay pending when there is no GL
    // object.
    found.dirty = RECT();
    if (!m_name || !Device())
        return;
    t_gl_format gl;
    // CheckShape lets no other format through; should one come, GL is given nothing
    // rather than undefined values.
    if (!GLFormat(m_format, gl))
        return;
    CUploadBinding binding(m_target, m_name);
    GLenum target = FaceTarget(face);
    int width = memory.Width();
    if (IsBlockFormat(m_format)) {
        // Whole rows of blocks: GL takes block-aligned regions only.
        int top = area.top & ~3;
        // For example, dirty rows 5..9 of a 16-high level give top 4 and bottom 12, two block
        // rows; in a 6-high level, bottom 8 is clamped to 6.
        int bottom = std::min(memory.Height(), (area.bottom + 3) & ~3);
        // Pitch counts bytes per row of blocks here, so top / 4 block rows are skipped.
        const uint8_t *data = memory.Bytes() + static_cast<size_t>(top / 4) * memory.Pitch();
        // The full width is always sent, so the subimage starts at x 0.
        GLsizei size = static_cast<GLsizei>(LevelBytes(m_format, width, bottom - top));
        if (whole)
            g_GL.CompressedTexImage2D(target, level, gl.internal, width, memory.Height(), 0, size, data);
        else
            g_GL.CompressedTexSubImage2D(target, level, 0, top, width, bottom - top, gl.internal, size, data);
        return;
    }
    // The full level width lets a narrower rectangle step to its next row correctly.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
    // For example, A8R8G8B8 with pitch 256 and the area at (3,2) starts 2*256 + 3*4 = 524 bytes
    // in.
    const uint8_t *data =
        memory.Bytes() + static_cast<size_t>(area.top) * memory.Pitch() + static_cast<size_t>(area.left) * FormatPixelBytes(m_format);
    if (whole)
        glTexImage2D(target, level, static_cast<GLint>(gl.internal), width, memory.Height(), 0, gl.format, gl.type, data);
    else
        glTexSubImage2D(target, level, area.left, area.top, area.right - area.left, area.bottom - area.top, gl.format,
                        gl.type, data);
}

HRESULT CD3DTexture::Create(CD3DDevice *device, int width, int height, int levels, D3DFORMAT format, D3DPOOL pool,
                            CD3DTexture **texture)
{
    // CheckShape may replace levels 0 by the chain count before the constructor uses it.
    HRESULT result = CheckShape(device, format, width, height, levels);
    if (result != D3D_OK)
        return result;
    *texture = new CD3DTexture(device, GL_TEXTURE_2D, 1, format, pool, width, height, levels);
    return D3D_OK;
}

HRESULT CD3DCubeTexture::Create(CD3DDevice *device, int edge, int levels, D3DFORMAT format, D3DPOOL pool,
                                CD3DCubeTexture **texture)
{
    HRESULT result = CheckShape(device, format, edge, edge, levels);
    if (result != D3D_OK)
        return result;
    *texture = new CD3DCubeTexture(device, GL_TEXTURE_CUBE_MAP, 6, format, pool, edge, edge, levels);
    return D3D_OK;
}

}  // namespace platform
