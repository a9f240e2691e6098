#pragma once

#include "DEVICE/d3d8_render.h"
#include "DEVICE/texture_server.h"
#include "SCENE/SKYBOX/skybox.h"
#include "support/image_fixtures.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// An offscreen device of 64 x 64 pixels in a current folder of the test's own, where
// sky lists and face textures are written, and a sky box on the device.
template <class t_device>
class SkyTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override
    {
        m_here = std::make_unique<CurrentDirectory>(m_folder.Path());
        m_device = std::make_unique<t_device>();
        ASSERT_EQ(m_device->Init(kSize, kSize, 2, 0x88E, nullptr), 1);
        m_sky = std::make_unique<CSkyBox>(m_device.get());
    }
    void TearDown() override
    {
        m_sky.reset();
        m_device.reset();
        m_here.reset();
    }

    // A face texture of one colour under the face folder.
    void WriteFace(const std::string &name, uint32_t argb = 0xFF8080FF)
    {
        m_folder.Write("DATA/TEXTURES/SKYBOX/" + name,
                       fixtures::Tga32(4, 4, fixtures::Pattern(4, 4, [argb](int, int) { return argb; })));
    }
    void WriteBlack()
    {
        m_folder.Write("DATA/TEXTURES/FX/black.tga",
                       fixtures::Tga32(4, 4, fixtures::Pattern(4, 4, [](int, int) { return 0xFF000000u; })));
    }

    // The texture of the name as the device holds it, or null.
    t_bitmap *Held(const std::string &name) { return m_device->GetTextureServer()->FindBitmap(name.c_str()); }
    t_bitmap *HeldFace(const std::string &name) { return Held("DATA\\TEXTURES\\SKYBOX\\" + name); }

    TempFolder m_folder;
    std::unique_ptr<CurrentDirectory> m_here;
    std::unique_ptr<t_device> m_device;
    std::unique_ptr<CSkyBox> m_sky;
};
