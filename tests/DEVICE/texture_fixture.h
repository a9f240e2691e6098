/*
 * Test fixture that runs each test inside a temporary folder with a 64 x 64 device, so files
 * written with Write load by bare name. Load builds a fresh surface on that device for each call.
 * FormatOf, Texture and Locked read back what that surface made, so they need a Load first.
 */
#pragma once

#include "device_fixture.h"

#include "DEVICE/texture_flags.h"
#include "DEVICE/texture_surface_d3dx8.h"
#include "platform/d3d8/d3d8_textures.h"
#include "support/captured_log.h"
#include "support/image_fixtures.h"
#include "support/temp_folder.h"

#include <memory>
#include <string>

// A device and a folder of image files, current for the test.
class TextureTest : public DeviceTest {
protected:
    void SetUp() override
    {
        // The folder becomes current before Init, so relative image names resolve inside it.
        m_here = std::make_unique<CurrentDirectory>(m_folder.Path());
        ASSERT_EQ(Init(64, 64, kGameFlags), 1);
    }
    void TearDown() override
    {
        // The surface was made with the device, so it goes first. The current directory is
        // restored only after the device is torn down.
        m_surface.reset();
        DeviceTest::TearDown();
        m_here.reset();
    }

    void Write(const std::string &name, const std::string &bytes) { m_folder.Write(name, bytes); }

    // A surface made as the bitmap makes it, loaded from the file; the load's result.
    int Load(const std::string &name, int limit = 1024, int bpp = 4, uint32_t flags = 0)
    {
        // Replaces any earlier surface, so one test can load several files in turn.
        m_surface = std::make_unique<CTextureSurfaceD3DX8>(m_device.get());
        m_surface->Init(limit, limit, bpp, flags);
        return m_surface->LoadFromFile(name.c_str());
    }

    // Level 0 through Lock: rows of pixels, or rows of DXT blocks.
    std::string Locked()
    {
        void *bits = nullptr;
        int pitch = 0;
        EXPECT_EQ(m_surface->Lock(&bits, 0, &pitch), 1);
        int width, height, bpp;
        m_surface->GetInfo(&width, &height, &bpp);
        platform::D3DFORMAT format = FormatOf();
        // The pitch must equal the format's packed row size, so the level can be copied as one
        // contiguous block of LevelBytes.
        EXPECT_EQ(static_cast<size_t>(pitch), platform::LevelPitch(format, width));
        std::string bytes(static_cast<const char *>(bits), platform::LevelBytes(format, width, height));
        EXPECT_EQ(m_surface->Unlock(0), 1);
        return bytes;
    }

    platform::D3DFORMAT FormatOf()
    {
        platform::D3DSURFACE_DESC desc;
        Texture()->GetLevelDesc(0, &desc);
        return desc.Format;
    }

    // After a failed load GetSurface gives null, as the corrupt-file test expects.
    platform::CD3DLevelTexture *Texture() { return static_cast<platform::CD3DLevelTexture *>(m_surface->GetSurface()); }

    TempFolder m_folder;
    std::unique_ptr<CurrentDirectory> m_here;
    std::unique_ptr<CTextureSurfaceD3DX8> m_surface;
};
