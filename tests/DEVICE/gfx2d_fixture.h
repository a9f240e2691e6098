#pragma once

#include "draw_fixture.h"

#include "DEVICE/font_widths.h"
#include "DEVICE/gfx2d.h"
#include "DEVICE/texture_server.h"
#include "platform/d3dapp/font_atlas.h"
#include "platform/d3dapp/font_texture.h"
#include "platform/d3dx/d3dx_fvf.h"
#include "support/image_fixtures.h"
#include "support/temp_folder.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// One draw as the device was asked for it, with copies of what it read.
struct t_recorded_draw {
    int type;
    uint32_t fvf;
    int vertexCount;
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;  // empty for a draw without indices
};

// A real device that also writes down the state changes and draws that the 2D drawing
// and the particles ask of it, as lines such as "push 3", "set 10 1", "pop 3",
// "shader+ 324", "shader-", "texture 0 <name>", "draw".
class CRecordingDevice : public CRendDeviceDX8 {
public:
    std::vector<std::string> calls;
    std::vector<t_recorded_draw> draws;

    void Clear()
    {
        calls.clear();
        draws.clear();
    }

    // How a texture appears in the lines.
    static std::string Name(const platform::CD3DBaseTexture *texture)
    {
        return texture ? std::to_string(reinterpret_cast<uintptr_t>(texture)) : "null";
    }

    int PushRenderState(int state) override
    {
        Note("push " + std::to_string(state));
        CInner inner(this);
        return CRendDeviceDX8::PushRenderState(state);
    }
    int PopRenderState(int state) override
    {
        Note("pop " + std::to_string(state));
        CInner inner(this);
        return CRendDeviceDX8::PopRenderState(state);
    }
    int SetRenderState(int state, intptr_t value) override
    {
        Note("set " + std::to_string(state) + " " + std::to_string(value));
        CInner inner(this);
        return CRendDeviceDX8::SetRenderState(state, value);
    }
    int SetStageTexture(int stage, platform::CD3DBaseTexture *texture) override
    {
        Note("texture " + std::to_string(stage) + " " + Name(texture));
        CInner inner(this);
        return CRendDeviceDX8::SetStageTexture(stage, texture);
    }
    int SetTextureStage(int stage, platform::CD3DBaseTexture *texture, int texCoordIndex) override
    {
        Note("texture " + std::to_string(stage) + " " + Name(texture));
        CInner inner(this);
        return CRendDeviceDX8::SetTextureStage(stage, texture, texCoordIndex);
    }
    int PushVertexShader(uint32_t shader) override
    {
        Note("shader+ " + std::to_string(shader));
        CInner inner(this);
        return CRendDeviceDX8::PushVertexShader(shader);
    }
    int PopVertexShader() override
    {
        Note("shader-");
        CInner inner(this);
        return CRendDeviceDX8::PopVertexShader();
    }
    int DrawPrimitive(int type, uint32_t fvf, const void *vertices, int count) override
    {
        Record(type, fvf, vertices, count, nullptr, 0);
        return CRendDeviceDX8::DrawPrimitive(type, fvf, vertices, count);
    }
    int DrawIndexedPrimitive(int type, uint32_t fvf, const void *vertices, int vertexCount, const uint16_t *indices,
                             int indexCount) override
    {
        Record(type, fvf, vertices, vertexCount, indices, indexCount);
        return CRendDeviceDX8::DrawIndexedPrimitive(type, fvf, vertices, vertexCount, indices, indexCount);
    }

private:
    // What the device does inside a recorded call (a pop sets the state) is its own.
    struct CInner {
        explicit CInner(CRecordingDevice *device) : m_device(device) { ++m_device->m_depth; }
        ~CInner() { --m_device->m_depth; }
        CRecordingDevice *m_device;
    };
    void Note(const std::string &call)
    {
        if (m_depth == 0)
            calls.push_back(call);
    }

    int m_depth = 0;

    void Record(int type, uint32_t fvf, const void *vertices, int count, const uint16_t *indices, int indexCount)
    {
        Note("draw");
        const auto *bytes = static_cast<const uint8_t *>(vertices);
        t_recorded_draw draw = {type, fvf, count, {}, {}};
        draw.vertices.assign(bytes, bytes + static_cast<size_t>(count) * platform::D3DXGetFVFVertexSize(fvf));
        if (indices)
            draw.indices.assign(indices, indices + indexCount);
        draws.push_back(draw);
    }
};

// The font arrays and vertex records of a CGFX2D, in view.
class CGFX2DProbe : public CGFX2D {
public:
    using CGFX2D::t_plain_vertex;
    using CGFX2D::t_textured_vertex;
    static const t_textured_vertex *FontVertices(CGFX2D *gfx) { return gfx->*(&CGFX2DProbe::FontVB); }
    static const uint16_t *FontIndices(CGFX2D *gfx) { return gfx->*(&CGFX2DProbe::FontIB); }
};

// A recording device of a given size in a folder of its own, where the font is
// "DATA/TEXTURES/font.tga" when a test writes one before Start.
class GFX2DTest : public DrawTest {
protected:
    using t_textured_vertex = CGFX2DProbe::t_textured_vertex;
    using t_plain_vertex = CGFX2DProbe::t_plain_vertex;

    static constexpr uint32_t kPlainFormat = platform::D3DFVF_XYZRHW | platform::D3DFVF_DIFFUSE;
    static constexpr uint32_t kTexturedFormat = kScreenFormat;

    void SetUp() override { m_here = std::make_unique<CurrentDirectory>(m_folder.Path()); }
    void TearDown() override
    {
        m_device.reset();
        m_here.reset();
    }

    // A 16 x 16 picture of opaque white cells, one texel each, in place of the font.
    void WriteBlankFont() { WriteFont(fixtures::Tga32(16, 16, std::vector<uint8_t>(16 * 16 * 4, 0xFF))); }
    // The font as the game has it, made by the generator from the width table.
    void WriteGeneratedFont()
    {
        platform::CTypeface face;
        std::string reason;
        ASSERT_TRUE(face.Open(platform::FindBoldSansFont(), reason)) << reason;
        float widths[256];
        for (int c = 0; c < 256; ++c)
            widths[c] = ShownGlyphWidth(c);
        std::vector<uint8_t> bgra;
        ASSERT_TRUE(platform::RenderFontTexture(face, widths, bgra, reason)) << reason;
        WriteFont(fixtures::Tga32(platform::kFontTextureSize, platform::kFontTextureSize, bgra));
    }
    void WriteFont(const std::string &bytes) { m_folder.Write("DATA/TEXTURES/font.tga", bytes); }

    // The device at width x height with its 2D drawing scaled to it, cleared black.
    void Start(int width, int height)
    {
        m_recorder = new CRecordingDevice();
        m_device.reset(m_recorder);
        m_device->SetEventCallback(Record, this);
        ASSERT_EQ(m_device->Init(width, height, 2, kGameFlags, nullptr), 1);
        m_gfx = m_device->GetGFX2D();
        ASSERT_NE(m_gfx, nullptr);
        ASSERT_EQ(m_gfx->UpdateScale(), 1);
        ASSERT_EQ(m_device->Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, 0, 0, 0), 1);
        m_width = width;
        m_height = height;
        m_recorder->Clear();
    }

    // 0x00RRGGBB of the pixel (x, y) from the top-left.
    uint32_t PixelAt(int x, int y) { return Pixels()[static_cast<size_t>(y) * m_width + x] & 0xFFFFFF; }

    template <typename t_vertex>
    static std::vector<t_vertex> Vertices(const t_recorded_draw &draw)
    {
        std::vector<t_vertex> vertices(draw.vertices.size() / sizeof(t_vertex));
        std::memcpy(vertices.data(), draw.vertices.data(), vertices.size() * sizeof(t_vertex));
        return vertices;
    }

    platform::CD3DBaseTexture *FontTexture()
    {
        return m_device->GetCachedBitmap(m_device->GetTextureServer()->FindBitmap("DATA\\TEXTURES\\font.tga"));
    }

    TempFolder m_folder;
    std::unique_ptr<CurrentDirectory> m_here;
    CRecordingDevice *m_recorder = nullptr;
    CGFX2D *m_gfx = nullptr;
    int m_width = 0;
    int m_height = 0;
};
