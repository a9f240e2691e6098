/*
 * Tests the D3DX-style file loaders on TGA and DDS files written by the fixture. Creating a
 * texture fills the info record with the file's own size, while the texture gets the size that was
 * asked for. D3DXGetImageInfoFromFile reads a file's details without making a texture. Every
 * failure shown returns D3DXERR_INVALIDDATA and sets a reason string. The last test ties surface
 * loading to the largest texture size the GL context reports.
 */
#include "texture_fixture.h"

#include "platform/d3dx/d3dx_texture.h"

using namespace platform;
using namespace fixtures;

namespace {

using D3DXLoaders = TextureTest;

}  // namespace

// The loaders tell the file's size; the texture has the size asked for (0: the file's).
TEST_F(D3DXLoaders, ReportTheFilesSizeAndMakeTheSizeAskedFor)
{
    Write("wide.tga", Tga32(16, 8, std::vector<uint8_t>(16 * 8 * 4, 0x40)));
    D3DXIMAGE_INFO info = {};
    CD3DTexture *texture = nullptr;
    std::string reason;
    // Asking for 4 by 4 from a 16 by 8 file with a level count of 0 gives three levels, which
    // matches a full chain of 4, 2 and 1.
    ASSERT_EQ(D3DXCreateTextureFromFileEx(D3D(), "wide.tga", 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                          D3DX_FILTER_LINEAR, &info, &texture, &reason),
              D3D_OK)
        << reason;
    EXPECT_EQ(info.Width, 16u);
    EXPECT_EQ(info.Height, 8u);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_TGA);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 4u);
    EXPECT_EQ(desc.Height, 4u);
    EXPECT_EQ(texture->LevelCount(), 3);
    texture->Release();

    // Size 0 keeps the file's width of 16, and a single level in R5G6B5 shows the requested format
    // is used.
    ASSERT_EQ(D3DXCreateTextureFromFileEx(D3D(), "wide.tga", 0, 0, 1, D3DFMT_R5G6B5, D3DPOOL_MANAGED,
                                          D3DX_DEFAULT, nullptr, &texture, &reason),
              D3D_OK);
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 16u);
    EXPECT_EQ(desc.Format, D3DFMT_R5G6B5);
    texture->Release();

    // The data holds four DXT3 levels of an 8 by 4 image. The top level is two 16-byte 4 by 4
    // blocks, 32 bytes, and each smaller level still needs one whole block of 16 bytes.
    Write("mips.dds", Dds(8, 4, 4, DdsFourCC("DXT3"), std::string(32 + 16 + 16 + 16, 'x')));
    ASSERT_EQ(D3DXGetImageInfoFromFile("mips.dds", &info, &reason), D3D_OK);
    EXPECT_EQ(info.Width, 8u);
    EXPECT_EQ(info.Height, 4u);
    EXPECT_EQ(info.MipLevels, 4u);
    EXPECT_EQ(info.Format, D3DFMT_DXT3);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_DDS);
}

TEST_F(D3DXLoaders, FailuresCarryTheirReason)
{
    // 144 bytes is 6 * 6 texels of four bytes each. The same file is used below for the DXT1
    // texture and for the cube map.
    Write("odd.tga", Tga32(6, 6, std::vector<uint8_t>(144, 0)));
    CD3DTexture *texture = nullptr;
    std::string reason;
    EXPECT_EQ(D3DXCreateTextureFromFileEx(D3D(), "odd.tga", 0, 0, 1, D3DFMT_DXT1, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                          nullptr, &texture, &reason),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(reason, "the texture format cannot take an image of this size");
    EXPECT_EQ(D3DXGetImageInfoFromFile("none.tga", nullptr, &reason), D3DXERR_INVALIDDATA);
    EXPECT_EQ(reason, "cannot read the file");
    CD3DCubeTexture *cube = nullptr;
    // A flat TGA passed to the cube loader fails because it has no cube faces.
    EXPECT_EQ(D3DXCreateCubeTextureFromFileEx(D3D(), "odd.tga", 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                              nullptr, &cube, &reason),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(reason, "the image is not a cube map");
}

// A surface takes no picture larger than its device's largest texture, as textures do:
// the limit holds before the picture is scaled to the surface.
TEST_F(D3DXLoaders, ASurfaceTakesNoPictureWiderThanTheDevicesLargestTexture)
{
    GLint largest = 0;
    D3D()->CheckTextureFormat(D3DFMT_A8R8G8B8);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    ASSERT_GT(largest, 0);
    const int wide = largest + 1;
    // One texel wider than the limit, stored as 24-bit pixels in a single row. The surface is only
    // 4 by 2, so the limit is checked against the file and not the surface.
    Write("wide.tga", Tga(2, 24, wide, 1, 0, std::string(static_cast<size_t>(wide) * 3, '\x40')));
    Write("fits.tga", Tga(2, 24, largest, 1, 0, std::string(static_cast<size_t>(largest) * 3, '\x40')));
    CD3DSurface *surface = nullptr;
    ASSERT_EQ(CD3DSurface::Create(D3D(), 4, 2, D3DFMT_A8R8G8B8, &surface), D3D_OK);
    std::string reason;
    EXPECT_EQ(D3DXLoadSurfaceFromFile(surface, "wide.tga", D3DX_DEFAULT, nullptr, &reason), D3DXERR_INVALIDDATA);
    // The reason quotes the file's size and the allowed range, from 1 up to the limit.
    EXPECT_EQ(reason, "image size " + std::to_string(wide) + " x 1 is outside 1.." + std::to_string(largest));
    EXPECT_EQ(D3DXLoadSurfaceFromFile(surface, "fits.tga", D3DX_DEFAULT, nullptr, &reason), D3D_OK) << reason;
    surface->Release();
}
