#pragma once

#include "recording_gfx2d.h"
#include "support/image_fixtures.h"
#include "support/temp_folder.h"
#include "ui_fixture.h"

#include "DEVICE/rend_device.h"
#include "platform/d3d8/d3d8_device.h"

#include <memory>
#include <string>
#include <vector>

// The recording device that also writes down what is done to the texture-stage states,
// each line with the number of rectangles drawn so far, as "save 0 @1".
class CStageRecordingDevice : public CRecordingDevice {
public:
    int SaveTextureStageState(int stage) override
    {
        Note("save " + std::to_string(stage));
        return CRecordingDevice::SaveTextureStageState(stage);
    }
    int SetStageAlphaOp(int stage, int op) override
    {
        Note("alphaop " + std::to_string(stage) + " " + std::to_string(op));
        return CRecordingDevice::SetStageAlphaOp(stage, op);
    }
    int RestoreTextureStageState(int stage) override
    {
        Note("restore " + std::to_string(stage));
        return CRecordingDevice::RestoreTextureStageState(stage);
    }

    std::vector<std::string> stageCalls;

private:
    void Note(const std::string &call)
    {
        const size_t drawn = recording ? static_cast<CRecordingGFX2D *>(recording)->rects.size() : 0;
        stageCalls.push_back(call + " @" + std::to_string(drawn));
    }
};

// The recording application services with a 64 x 64 offscreen device whose 2D drawing
// is recorded, and opaque one-colour textures made on it.
class WidgetDrawTest : public UIFixture {
protected:
    static constexpr int kSize = 64;

    void SetUp() override
    {
        UIFixture::SetUp();
        ASSERT_EQ(m_device.Init(kSize, kSize, 2, 0x88E, nullptr), 1);
        m_gfx = std::make_unique<CRecordingGFX2D>(&m_device);
        m_gfx->UpdateScale();
        m_device.recording = m_gfx.get();
    }
    void TearDown() override
    {
        for (t_bitmap *texture : m_textures)
            m_device.ReleaseBitmap(texture);
        m_device.recording = nullptr;
        m_gfx.reset();
        UIFixture::TearDown();
    }

    // A 2 x 2 texture of the colour 0xAARRGGBB, released when the test ends.
    t_bitmap *Texture(uint32_t argb)
    {
        std::vector<uint8_t> bgra;
        for (int i = 0; i < 4; ++i)
            for (int shift = 0; shift < 32; shift += 8)
                bgra.push_back(static_cast<uint8_t>(argb >> shift));
        const std::string name = "texture" + std::to_string(m_textures.size()) + ".tga";
        t_bitmap *texture = m_device.GetBitmap(m_folder.Write(name, fixtures::Tga32(2, 2, bgra)).c_str(), 0);
        EXPECT_NE(texture, nullptr) << name;
        m_textures.push_back(texture);
        return texture;
    }

    // The bitmaps drawn so far.
    std::vector<t_drawn_rect> Bitmaps() const
    {
        std::vector<t_drawn_rect> bitmaps;
        for (const t_drawn_rect &rect : m_gfx->rects)
            if (rect.kind == t_drawn_rect::BITMAP)
                bitmaps.push_back(rect);
        return bitmaps;
    }

    // 0x00RRGGBB of the back-buffer pixel (x, y) from the top-left.
    uint32_t PixelAt(int x, int y)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(kSize) * kSize, 0xDEADBEEF);
        EXPECT_EQ(m_device.GetD3DDevice()->ReadBackBuffer(pixels.data()), platform::D3D_OK);
        return pixels[static_cast<size_t>(y) * kSize + x] & 0xFFFFFF;
    }

    TempFolder m_folder;
    CStageRecordingDevice m_device;
    std::unique_ptr<CRecordingGFX2D> m_gfx;
    std::vector<t_bitmap *> m_textures;
};
