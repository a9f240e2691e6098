/*
 * Builds the D3DX-style file loaders on ReadImageFile and BuildTextureLevels. MakeLevels reads the
 * whole file, fills the shape's defaults from the file and the full mip chain, and builds the
 * levels in the format asked for. Each loader then creates a texture or cube texture, or locks the
 * given surface, and copies every level's bytes into the locked memory. Read and build failures
 * return D3DXERR_INVALIDDATA with the reason text, while creation and surface-lock failures come
 * back as the device gives them. D3DXGetImageInfoFromFile reads the header only.
 */
#include "platform/d3dx/d3dx_texture.h"

#include "platform/d3d8/d3d8_device.h"

#include <climits>
#include <cstring>

namespace platform {

namespace {

// reason may be null; the caller still gets the error code.
HRESULT Invalid(const std::string &why, std::string *reason)
{
    if (reason)
        *reason = why;
    return D3DXERR_INVALIDDATA;
}

void Describe(const t_image_levels &image, D3DXIMAGE_FILEFORMAT fileFormat, D3DXIMAGE_INFO *info)
{
    // info may be null. What it reports is the file's own size, levels and format, not the shape
    // that is made from it.
    if (info)
        *info = {static_cast<uint32_t>(image.width), static_cast<uint32_t>(image.height),
                 static_cast<uint32_t>(image.levels), image.format, fileFormat};
}

// Reads the file and makes the levels of the shape; a side of 0 in the shape means the
// file's, a level count of 0 its full chain, more levels than the chain are cut. A
// picture wider or taller than the device's largest texture is refused.
HRESULT MakeLevels(CD3DDevice *device, const char *file, t_texture_shape shape, D3DXIMAGE_INFO *srcInfo,
                   t_image_levels &levels, std::string *reason)
{
    // With no device, or a format the device refuses, the limit stays INT_MAX and only the
    // reader's own size checks apply.
    GLint maxSide = INT_MAX;
    if (device && device->CheckTextureFormat(shape.format) == D3D_OK)
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    t_image_levels image;
    D3DXIMAGE_FILEFORMAT fileFormat;
    std::string why;
    if (!ReadImageFile(file, maxSide, ImageRead::Whole, image, fileFormat, why))
        return Invalid(why, reason);
    // This runs before the shape's defaults are filled, so srcInfo always describes the file.
    Describe(image, fileFormat, srcInfo);
    if (shape.width == 0)
        shape.width = image.width;
    if (shape.height == 0)
        shape.height = image.height;
    // A level count of 0 takes the whole chain for the chosen sides, and a count above the chain
    // is cut to it.
    int chain = FullChainLevels(shape.width, shape.height);
    if (shape.levels == 0 || shape.levels > chain)
        shape.levels = chain;
    if (!BuildTextureLevels(image, shape, levels, why))
        return Invalid(why, reason);
    return D3D_OK;
}

// Copies one level into a locked level of the same format and size.
void CopyLevel(const t_image_level &level, const D3DLOCKED_RECT &locked)
{
    // This is one block of level.bytes.size() bytes from pBits on, so the locked memory must hold
    // the rows packed as the level holds them.
    std::memcpy(locked.pBits, level.bytes.data(), level.bytes.size());
}

}  // namespace

HRESULT D3DXGetImageInfoFromFile(const char *file, D3DXIMAGE_INFO *info, std::string *reason)
{
    t_image_levels image;
    D3DXIMAGE_FILEFORMAT fileFormat;
    std::string why;
    // Header mode sets no size limit, and the reader decodes no pixels.
    if (!ReadImageFile(file, INT_MAX, ImageRead::Header, image, fileFormat, why))
        return Invalid(why, reason);
    Describe(image, fileFormat, info);
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileEx(CD3DDevice *device, const char *file, uint32_t width, uint32_t height,
                                    uint32_t mipLevels, D3DFORMAT format, D3DPOOL pool, uint32_t filter,
                                    D3DXIMAGE_INFO *srcInfo, CD3DTexture **texture, std::string *reason)
{
    t_image_levels levels;
    // One face. The filter flags pass through to the level builder.
    t_texture_shape shape = {format, static_cast<int>(width), static_cast<int>(height), static_cast<int>(mipLevels),
                             1, filter};
    HRESULT result = MakeLevels(device, file, shape, srcInfo, levels, reason);
    if (result != D3D_OK)
        return result;
    CD3DTexture *made = nullptr;
    // The texture takes the size and level count that MakeLevels settled, not the raw width,
    // height and mipLevels arguments.
    result = CD3DTexture::Create(device, levels.width, levels.height, levels.levels, format, pool, &made);
    if (result != D3D_OK)
        return result;
    for (int level = 0; level < levels.levels; ++level) {
        D3DLOCKED_RECT locked;
        made->LockRect(level, &locked, nullptr, 0);
        // A plain texture has only face 0.
        CopyLevel(levels.Image(0, level), locked);
        made->UnlockRect(level);
    }
    *texture = made;
    return D3D_OK;
}

HRESULT D3DXCreateCubeTextureFromFileEx(CD3DDevice *device, const char *file, uint32_t edge, uint32_t mipLevels,
                                        D3DFORMAT format, D3DPOOL pool, uint32_t filter, D3DXIMAGE_INFO *srcInfo,
                                        CD3DCubeTexture **texture, std::string *reason)
{
    t_image_levels levels;
    t_texture_shape shape = {format, static_cast<int>(edge), static_cast<int>(edge), static_cast<int>(mipLevels), 6,
                             filter};
    HRESULT result = MakeLevels(device, file, shape, srcInfo, levels, reason);
    if (result != D3D_OK)
        return result;
    // This is checked after building: with edge 0 the sides come from the file, and they can
    // differ.
    if (levels.width != levels.height)
        return Invalid("the cube map's faces are not square", reason);
    CD3DCubeTexture *made = nullptr;
    result = CD3DCubeTexture::Create(device, levels.width, levels.levels, format, pool, &made);
    if (result != D3D_OK)
        return result;
    // Face numbers 0..5 are cast straight to D3DCUBEMAP_FACES, so the levels' face order must be
    // the enum's.
    for (int face = 0; face < 6; ++face) {
        for (int level = 0; level < levels.levels; ++level) {
            D3DLOCKED_RECT locked;
            auto cubeFace = static_cast<D3DCUBEMAP_FACES>(face);
            made->LockRect(cubeFace, level, &locked, nullptr, 0);
            CopyLevel(levels.Image(face, level), locked);
            made->UnlockRect(cubeFace, level);
        }
    }
    *texture = made;
    return D3D_OK;
}

HRESULT D3DXLoadSurfaceFromFile(CD3DSurface *surface, const char *file, uint32_t filter, D3DXIMAGE_INFO *srcInfo,
                                std::string *reason)
{
    D3DSURFACE_DESC desc;
    surface->GetDesc(&desc);
    t_image_levels levels;
    // The surface's own size and format become the shape, with one level, so the picture is scaled
    // to fill the whole surface.
    t_texture_shape shape = {desc.Format, static_cast<int>(desc.Width), static_cast<int>(desc.Height), 1, 1, filter};
    HRESULT result = MakeLevels(surface->GetDevice(), file, shape, srcInfo, levels, reason);
    if (result != D3D_OK)
        return result;
    D3DLOCKED_RECT locked;
    result = surface->LockRect(&locked, nullptr, 0);
    if (result != D3D_OK)
        return result;
    CopyLevel(levels.Image(0, 0), locked);
    // The result of the unlock is the function's result.
    return surface->UnlockRect();
}

}  // namespace platform
