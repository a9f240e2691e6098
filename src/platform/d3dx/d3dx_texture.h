#pragma once

#include "platform/d3d8/d3d8_surface.h"
#include "platform/d3d8/d3d8_textures.h"
#include "platform/d3dx/image_file.h"
#include "platform/d3dx/texture_levels.h"

#include <cstdint>
#include <string>

// Loading textures and surfaces from image files, shaped like D3DX's loaders: the
// picture is scaled to the size asked for with the filter (D3DX_FILTER_*), each further
// mip level is box-filtered from the one above, and everything is packed into the
// format asked for. Where D3DX gives only a result code, a failure here also tells its
// reason in the program's words.

namespace platform {

constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59u);

// What a file holds.
struct D3DXIMAGE_INFO {
    uint32_t Width;
    uint32_t Height;
    uint32_t MipLevels;
    D3DFORMAT Format;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

// Size and format of an image file, from its header. D3DXERR_INVALIDDATA with the
// reason when no reader accepts it.
HRESULT D3DXGetImageInfoFromFile(const char *file, D3DXIMAGE_INFO *info, std::string *reason);

// A texture of width x height (0: the file's) with mipLevels levels (0: the full chain;
// more than the chain are cut to it), in the format and pool, from the file; srcInfo
// (may be null) receives the file's size. DXT formats take power-of-two sides only.
// D3DXERR_INVALIDDATA with the reason for a file that cannot be read or made into such
// a texture; the device's refusal as it gives it.
HRESULT D3DXCreateTextureFromFileEx(CD3DDevice *device, const char *file, uint32_t width, uint32_t height,
                                    uint32_t mipLevels, D3DFORMAT format, D3DPOOL pool, uint32_t filter,
                                    D3DXIMAGE_INFO *srcInfo, CD3DTexture **texture, std::string *reason);

// The same for a cube texture of edge x edge from a DDS cube map.
HRESULT D3DXCreateCubeTextureFromFileEx(CD3DDevice *device, const char *file, uint32_t edge, uint32_t mipLevels,
                                        D3DFORMAT format, D3DPOOL pool, uint32_t filter, D3DXIMAGE_INFO *srcInfo,
                                        CD3DCubeTexture **texture, std::string *reason);

// The file's picture scaled into the whole surface in the surface's format; a file
// larger than the surface's device takes as a texture is refused as for textures.
HRESULT D3DXLoadSurfaceFromFile(CD3DSurface *surface, const char *file, uint32_t filter, D3DXIMAGE_INFO *srcInfo,
                                std::string *reason);

}  // namespace platform
