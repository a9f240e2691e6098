// The image readers (TGA, DDS, BMP, PNG, JPEG: the format is told by the contents),
// then, for small pictures, the levels the texture loaders build in each format.

#include "platform/d3dx/image_file.h"
#include "platform/d3dx/texture_levels.h"

namespace {

// Larger pictures would only slow the search down.
constexpr int kLargestBuiltSide = 64;
constexpr int kLargestReadSide = 2048;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace platform;
    t_image_levels header, image;
    D3DXIMAGE_FILEFORMAT fileFormat;
    std::string reason;
    ReadImageBytes(data, size, kLargestReadSide, ImageRead::Header, header, fileFormat, reason);
    if (!ReadImageBytes(data, size, kLargestReadSide, ImageRead::Whole, image, fileFormat, reason))
        return 0;
    if (image.width > kLargestBuiltSide || image.height > kLargestBuiltSide)
        return 0;
    for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A4R4G4B4, D3DFMT_DXT1, D3DFMT_DXT5}) {
        // The file's size and its full chain, then half the size in one level, scaled.
        const t_texture_shape shapes[] = {
            {format, image.width, image.height, FullChainLevels(image.width, image.height), 1, D3DX_DEFAULT},
            {format, (image.width + 1) / 2, (image.height + 1) / 2, 1, 1, D3DX_FILTER_POINT},
        };
        for (const t_texture_shape &shape : shapes) {
            t_image_levels levels;
            BuildTextureLevels(image, shape, levels, reason);
        }
    }
    return 0;
}
