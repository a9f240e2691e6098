/*
 * Renders loaded terrain on an offscreen device to check the drawn colour, where the skin lands on
 * screen, the texture matrix the block sets for the skin, and that rendering leaves device state
 * as it found it. GridRenderTest supplies CRecordingDevice through MakeDevice. Every
 * texture-stage, transform and vertex-shader call is then logged by name, with matrices kept in
 * order, before it reaches the real device. Prepare writes the textures, loads a flat terrain 64
 * units square and places the camera. Draw clears the screen, sets view and projection, renders
 * and reads back the 64 x 64 back buffer.
 */
#include "grid_file_fixture.h"

#include "COMMON/camera.h"
#include "DEVICE/rend_types.h"
#include "OS/app_services.h"
#include "platform/d3d8/d3d8_device.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// The device, counting what the terrain does to texture stages and transforms.
class CRecordingDevice : public CRendDeviceDX8 {
public:
    // One entry per call, its name and a number, such as "Save 0" or "SetTransform 3".
    std::vector<std::string> calls;
    std::vector<std::pair<int, std::array<float, 16>>> transforms;  // every matrix set, in order

    // Each override records the call and then forwards it unchanged, so rendering behaves as it
    // would on the plain device.
    int SetTextureStageState(int stage, int state, int value) override
    {
        Record("SetTextureStageState", stage);
        return CRendDeviceDX8::SetTextureStageState(stage, state, value);
    }
    int SetTransform(int type, const float *matrix) override
    {
        Record("SetTransform", type);
        std::array<float, 16> copy;
        // Copies the 16 floats so later assertions see the values as they were set, whatever the
        // caller then does with its array.
        std::copy(matrix, matrix + 16, copy.begin());
        transforms.push_back({type, copy});
        return CRendDeviceDX8::SetTransform(type, matrix);
    }
    int SetTextureStage(int stage, platform::CD3DBaseTexture *texture, int texCoordIndex) override
    {
        Record("SetTextureStage", stage);
        return CRendDeviceDX8::SetTextureStage(stage, texture, texCoordIndex);
    }
    int SetTextureStageOperation(int stage, int op) override
    {
        Record("SetTextureStageOperation", stage);
        return CRendDeviceDX8::SetTextureStageOperation(stage, op);
    }
    int SaveTextureStageState(int stage) override
    {
        Record("Save", stage);
        return CRendDeviceDX8::SaveTextureStageState(stage);
    }
    int RestoreTextureStageState(int stage) override
    {
        Record("Restore", stage);
        return CRendDeviceDX8::RestoreTextureStageState(stage);
    }
    int PushVertexShader(uint32_t shader) override
    {
        // The shader calls have no stage, so 0 is recorded to keep the "name number" form.
        Record("PushVertexShader", 0);
        return CRendDeviceDX8::PushVertexShader(shader);
    }
    int PopVertexShader() override
    {
        Record("PopVertexShader", 0);
        return CRendDeviceDX8::PopVertexShader();
    }

    // Counts entries that begin with the name. "SetTextureStage" also matches its -State and
    // -Operation forms, and "Save" matches both "Save 0" and "Save 1".
    int Count(const std::string &name)
    {
        int n = 0;
        for (const std::string &call : calls)
            n += call.rfind(name, 0) == 0;
        return n;
    }

private:
    void Record(const char *name, int value) { calls.push_back(std::string(name) + " " + std::to_string(value)); }
};

class FixTexGen : public IAppServices {
public:
    // Always reports the fixtexgen setting as on, for as long as this object is installed with
    // SetAppServices.
    int GetFixTexGen() override { return 1; }
};

// The back buffer's side, the same 64 that GridBlockTest's SetUp passes to Init.
constexpr int kSize = 64;

}  // namespace

class GridRenderTest : public GridFileTest {
protected:
    // SetUp calls this, so every test here runs on a recording device.
    std::unique_ptr<CRendDeviceDX8> MakeDevice() override { return std::make_unique<CRecordingDevice>(); }
    // The cast holds because MakeDevice above only ever makes a CRecordingDevice.
    CRecordingDevice *Recorder() { return static_cast<CRecordingDevice *>(m_device.get()); }

    // A 65 x 65 flat terrain from -32 to 32 with the skins and a detail texture of the
    // colours, and a camera 20 units above its centre looking down, x to the right and
    // z up the screen.
    void Prepare(uint32_t detail, std::vector<uint8_t> skin, int skinSize)
    {
        // An 8 x 8 detail texture filled with one colour, so its effect is the same at every
        // pixel.
        m_folder.Write("DATA/TEXTURES/FX/detail.tga",
                       fixtures::Tga32(8, 8, fixtures::Pattern(8, 8, [detail](int, int) { return detail; })));
        m_folder.Write("s0.tga", fixtures::Tga32(skinSize, skinSize, skin));
        m_folder.Write("s1.tga", fixtures::Tga32(skinSize, skinSize, skin));
        // 65 vertices at spacing 1 from -32 give a terrain spanning -32 to 32 on x and z, all at
        // height 0.
        t_terrain_file_header header = {65, 65, 1.0f, -1.0f, {-32.0f, 0.0f, -32.0f}};
        ASSERT_EQ(LoadBytes(TerrainFile(header, std::vector<float>(65 * 65, 0.0f))), 1);
        m_block->SetSkinScale(4.0f);
        const float position[3] = {0.0f, 20.0f, 0.0f};
        const float orientation[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
        m_camera.Set(position, orientation);
        // With 90 degrees each way and the ground 20 units below, the view spans x and z from -20
        // to 20. Pixel 16 of 64 then maps to -20 + 16 / 64 * 40 = -10, inside the terrain.
        m_camera.SetFovX(90.0f);
        m_camera.SetFovY(90.0f);
    }

    std::vector<uint32_t> Draw()
    {
        // Clears colour and depth to 0, so any pixel the terrain misses stays black.
        m_device->Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, 0, 0, 0);
        m_device->BeginScene();
        float view[16];
        m_camera.GetViewMatrix(view);
        m_device->SetTransform(TRANSFORM_VIEW, view);
        // The projection uses the camera's 90-degree fields of view, with near 1 and far 20000.
        m_device->SetPerspective(90.0f, 90.0f, 1.0f, 20000.0f);
        m_device->SetLighting(0);
        // The last argument 0 takes the textured path, whose state changes
        // RestoresEveryStateItChanges counts.
        EXPECT_EQ(m_block->Render(&m_camera, m_device.get(), 17000.0f, 0, 0), 1);
        m_device->EndScene();
        // Filled first with a fixed value, so a pixel the read-back leaves unwritten cannot pass
        // as black.
        std::vector<uint32_t> pixels(kSize * kSize, 0xDEADBEEF);
        EXPECT_EQ(m_device->GetD3DDevice()->ReadBackBuffer(pixels.data()), platform::D3D_OK);
        return pixels;
    }

    // Masks out alpha, so comparisons use only the colour.
    static uint32_t At(const std::vector<uint32_t> &pixels, int x, int y) { return pixels[y * kSize + x] & 0xFFFFFF; }

    // Each of the three colour channels may differ by up to 6, to allow for filtering and
    // rounding.
    static bool Near(uint32_t actual, uint32_t expected)
    {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 6)
                return false;
        return true;
    }

    CCamera m_camera;
};

TEST_F(GridRenderTest, DrawsDetailTimesSkin)
{
    Prepare(0xFF808080u, fixtures::Pattern(16, 16, [](int, int) { return 0xFFC08040u; }), 16);
    const std::vector<uint32_t> pixels = Draw();
    // The detail texture is half grey, so the colour is about the skin halved: 0xC0 * 0x80 / 0xFF
    // ≈ 0x60, 0x80 → 0x40, 0x40 → 0x20.
    EXPECT_TRUE(Near(At(pixels, 32, 32), 0x604020)) << std::hex << At(pixels, 32, 32);
}

TEST_F(GridRenderTest, SkinQuadrantsLieWhereTheTextureMatrixPutsThem)
{
    // Image top-left red, top-right green, bottom-left blue, bottom-right white: the
    // image's top row lies at the far z edge and its left column at the low x edge.
    auto quadrants = fixtures::Pattern(16, 16, [](int x, int y) {
        // Indexed by row, then column: row 0 is red then green, row 1 is blue then white.
        static const uint32_t colours[2][2] = {{0xFFFF0000u, 0xFF00FF00u}, {0xFF0000FFu, 0xFFFFFFFFu}};
        return colours[y / 8][x / 8];
    });
    Prepare(0xFFFFFFFFu, quadrants, 16);
    // Both settings must give the same quadrants, since the flip moves t by a whole skin.
    for (bool fix : {false, true}) {
        FixTexGen services;
        if (fix)
            SetAppServices(&services);
        const std::vector<uint32_t> pixels = Draw();
        // Cleared straight after drawing, before the local services object goes out of scope.
        SetAppServices(nullptr);
        // Pixel (16, 16) is world x -10, z 10. There s = 22 / 64 ≈ 0.34 and t = -42 / 64 ≈ -0.66,
        // which wraps to 0.34. That is the left column and the upper half of the image, so the
        // pixel is red.
        EXPECT_TRUE(Near(At(pixels, 16, 16), 0xFF0000)) << fix << std::hex << " " << At(pixels, 16, 16);
        EXPECT_TRUE(Near(At(pixels, 48, 16), 0x00FF00)) << fix << std::hex << " " << At(pixels, 48, 16);
        EXPECT_TRUE(Near(At(pixels, 16, 48), 0x0000FF)) << fix << std::hex << " " << At(pixels, 16, 48);
        EXPECT_TRUE(Near(At(pixels, 48, 48), 0xFFFFFF)) << fix << std::hex << " " << At(pixels, 48, 48);
    }
}

// The skin runs once across the terrain: s from 0 at x -32 to 1 at x 32, t from 0 at
// z -32 to -1 at z 32. The "fixtexgen" setting flips the sign of t's constant term,
// which moves t by a whole skin (1 at z -32, 0 at z 32): under wrap the pixels are the
// same, so the matrix the block sets is what tells them apart.
TEST_F(GridRenderTest, FixTexGenFlipsTheSkinsConstantTerm)
{
    // Skin and detail are both white, so the pixels cannot tell the cases apart and only the
    // recorded matrix is checked.
    Prepare(0xFFFFFFFFu, fixtures::Pattern(16, 16, [](int, int) { return 0xFFFFFFFFu; }), 16);
    struct Case {
        bool fix;
        float x, z;  // a corner of the terrain
        float s, t;
    };
    // Without the fix, corner (32, 32) gives s 1 and t -1. With it, t becomes 0 there and 1 at
    // (-32, -32).
    const Case cases[] = {
        {false, -32, -32, 0, 0}, {false, 32, 32, 1, -1}, {true, -32, -32, 0, 1}, {true, 32, 32, 1, 0},
    };
    float view[16];
    m_camera.GetViewMatrix(view);
    for (const Case &c : cases) {
        FixTexGen services;
        if (c.fix)
            SetAppServices(&services);
        // Cleared so that the search below finds only matrices set during this draw.
        Recorder()->transforms.clear();
        Draw();
        SetAppServices(nullptr);
        auto skin = std::find_if(Recorder()->transforms.begin(), Recorder()->transforms.end(),
                                 [](const auto &set) { return set.first == TRANSFORM_TEXTURE0 + 1; });
        ASSERT_NE(skin, Recorder()->transforms.end());
        // Texture coordinates come from the camera-space position; the engine's
        // matrices take column vectors and are stored row by row.
        const float world[4] = {c.x, 0.0f, c.z, 1.0f};
        float camera[4] = {};
        // camera = view × world, reading view[r * 4 + k] as row r, column k.
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                camera[r] += view[r * 4 + k] * world[k];
        float st[2] = {};
        // Only the first two rows of the texture matrix are applied, giving s and t.
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 4; ++k)
                st[r] += skin->second[static_cast<size_t>(r * 4 + k)] * camera[k];
        EXPECT_NEAR(st[0], c.s, 1e-4f) << c.fix << " " << c.x;
        EXPECT_NEAR(st[1], c.t, 1e-4f) << c.fix << " " << c.z;
    }
}

TEST_F(GridRenderTest, RestoresEveryStateItChanges)
{
    Prepare(0xFF808080u, fixtures::Pattern(16, 16, [](int, int) { return 0xFFC08040u; }), 16);
    // Gives stage 1 different flags from stage 0, so a restore that swapped the stages would fail
    // the check below.
    m_device->SetTextureStageState(1, TEXSTAGESTATE_TEXTURETRANSFORMFLAGS, TEXTRANSFORM_COUNT3);
    const int flags[2] = {m_device->GetTextureStageState(0, TEXSTAGESTATE_TEXTURETRANSFORMFLAGS),
                          m_device->GetTextureStageState(1, TEXSTAGESTATE_TEXTURETRANSFORMFLAGS)};
    Recorder()->calls.clear();
    // With last argument 1, the block touches no texture stage or transform and saves nothing. It
    // only pushes and pops one vertex shader.
    EXPECT_EQ(m_block->Render(&m_camera, m_device.get(), 17000.0f, 0, 1), 1);
    // "SetTextureStage" also counts its -State and -Operation forms.
    for (const char *name : {"SetTextureStage", "SetTransform", "Save", "Restore"})
        EXPECT_EQ(Recorder()->Count(name), 0) << name;
    EXPECT_EQ(Recorder()->Count("PushVertexShader"), 1);
    EXPECT_EQ(Recorder()->Count("PopVertexShader"), 1);

    Recorder()->calls.clear();
    EXPECT_EQ(m_block->Render(&m_camera, m_device.get(), 17000.0f, 0, 0), 1);
    // With last argument 0, each of stages 0 and 1 is saved and restored exactly once, around one
    // shader push and one pop.
    for (const char *name : {"Save 0", "Save 1", "Restore 0", "Restore 1", "PushVertexShader", "PopVertexShader"})
        EXPECT_EQ(Recorder()->Count(name), 1) << name;
    float matrix[16];
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int type : {3, 4}) {  // the texture transforms of stages 0 and 1
        ASSERT_EQ(m_device->GetTransform(type, matrix), 1);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(matrix[i], identity[i]) << type << " " << i;
    }
    // The texture-transform flags of both stages are back to their values from before the render.
    EXPECT_EQ(m_device->GetTextureStageState(0, TEXSTAGESTATE_TEXTURETRANSFORMFLAGS), flags[0]);
    EXPECT_EQ(m_device->GetTextureStageState(1, TEXSTAGESTATE_TEXTURETRANSFORMFLAGS), flags[1]);
    // Keeps the two checks above meaningful: if the flags were equal, swapped values would go
    // unnoticed.
    EXPECT_NE(flags[1], flags[0]);
}

TEST_F(GridRenderTest, EmptyBlockDrawsNothing)
{
    Recorder()->calls.clear();
    // Nothing was loaded in this test, and Render still returns 1 but makes no recorded device
    // call.
    EXPECT_EQ(m_block->Render(&m_camera, m_device.get(), 17000.0f, 0, 0), 1);
    EXPECT_TRUE(Recorder()->calls.empty());
}
