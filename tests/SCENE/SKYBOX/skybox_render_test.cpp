// What the sky box asks of the device: its states, pushed and popped, and its faces.

#include "sky_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A real device that also writes down the calls the sky box makes, one line each
// ("push 22", "set 22 0", "stage push 0 3", "matrix+", "shader+ <format>", ...), and
// keeps every polygon with the texture bound when it was drawn.
class CSkyRecordingDevice : public CRendDeviceDX8 {
public:
    // One quad drawn at top level: the texture last bound, the vertex format and colour passed,
    // and the first four vertices read as five floats each (x, y, z, then u and v as the tests
    // read them).
    struct t_polygon {
        platform::CD3DBaseTexture *texture;
        uint32_t fvf;
        uint32_t color;
        std::array<std::array<float, 5>, 4> vertices;
    };

    // Calls made by the base device from inside a recorded call are left out, so the list holds
    // only what the sky box itself asked for.
    std::vector<std::string> calls;
    std::vector<t_polygon> polygons;
    std::vector<std::array<float, 16>> matrices;

    // The multiply flag and a copy of the 16 floats are recorded before the call is passed to the
    // base device.
    int PushMatrix(const float *matrix, int multiply) override
    {
        Note("matrix+ " + std::to_string(multiply));
        std::array<float, 16> copy;
        std::memcpy(copy.data(), matrix, sizeof copy);
        matrices.push_back(copy);
        Inner inner(this);
        return CRendDeviceDX8::PushMatrix(matrix, multiply);
    }
    int PopMatrix() override
    {
        Note("matrix-");
        Inner inner(this);
        return CRendDeviceDX8::PopMatrix();
    }
    int PushRenderState(int state) override
    {
        Note("push " + std::to_string(state));
        Inner inner(this);
        return CRendDeviceDX8::PushRenderState(state);
    }
    int SetRenderState(int state, intptr_t value) override
    {
        Note("set " + std::to_string(state) + " " + std::to_string(value));
        Inner inner(this);
        return CRendDeviceDX8::SetRenderState(state, value);
    }
    int PopRenderState(int state) override
    {
        Note("pop " + std::to_string(state));
        Inner inner(this);
        return CRendDeviceDX8::PopRenderState(state);
    }
    int PushTextureStageState(int stage, int state) override
    {
        Note("stage push " + std::to_string(stage) + " " + std::to_string(state));
        Inner inner(this);
        return CRendDeviceDX8::PushTextureStageState(stage, state);
    }
    int SetTextureStageState(int stage, int state, int value) override
    {
        Note("stage set " + std::to_string(stage) + " " + std::to_string(state) + " " + std::to_string(value));
        Inner inner(this);
        return CRendDeviceDX8::SetTextureStageState(stage, state, value);
    }
    int PopTextureStageState(int stage, int state) override
    {
        Note("stage pop " + std::to_string(stage) + " " + std::to_string(state));
        Inner inner(this);
        return CRendDeviceDX8::PopTextureStageState(stage, state);
    }
    int PushVertexShader(uint32_t shader) override
    {
        Note("shader+ " + std::to_string(shader));
        Inner inner(this);
        return CRendDeviceDX8::PushVertexShader(shader);
    }
    int PopVertexShader() override
    {
        Note("shader-");
        Inner inner(this);
        return CRendDeviceDX8::PopVertexShader();
    }
    int SetStageTexture(int stage, platform::CD3DBaseTexture *texture) override
    {
        Note("texture " + std::to_string(stage));
        // The texture is remembered at any depth, so a recorded polygon carries whatever texture
        // was bound last, including by the base device's own calls.
        m_bound = texture;
        Inner inner(this);
        return CRendDeviceDX8::SetStageTexture(stage, texture);
    }
    int DrawPolygon(int n, const float *vertices, uint32_t fvf, uint32_t color) override
    {
        Note("polygon " + std::to_string(n));
        // Only top-level quads are kept; other vertex counts and nested draws show in calls alone.
        if (m_depth == 0 && n == 4) {
            t_polygon polygon = {m_bound, fvf, color, {}};
            std::memcpy(polygon.vertices.data(), vertices, sizeof polygon.vertices);
            polygons.push_back(polygon);
        }
        Inner inner(this);
        return CRendDeviceDX8::DrawPolygon(n, vertices, fvf, color);
    }

private:
    // What the device does inside a recorded call is its own business.
    struct Inner {
        // Raising depth for the whole base call, and lowering it on scope exit, lets nested
        // recorded calls see that they are not at top level.
        explicit Inner(CSkyRecordingDevice *device) : m_device(device) { ++m_device->m_depth; }
        ~Inner() { --m_device->m_depth; }
        CSkyRecordingDevice *m_device;
    };
    void Note(const std::string &call)
    {
        if (m_depth == 0)
            calls.push_back(call);
    }

    int m_depth = 0;
    platform::CD3DBaseTexture *m_bound = nullptr;
};

// The recording device stands in for the device, so each test reads calls, polygons and matrices
// after driving the sky box.
class SkyRender : public SkyTest<CSkyRecordingDevice> {
protected:
    // Six faces of their own, named by their list position.
    void LoadSky()
    {
        std::string list;
        for (int face = 1; face <= 6; ++face) {
            WriteFace("face" + std::to_string(face) + ".tga");
            list += "face" + std::to_string(face) + ".tga\n";
        }
        WriteBlack();
        m_folder.Write("sky.txt", list);
        ASSERT_EQ(m_sky->Load("sky.txt"), 1);
    }

    // The list position of the face whose texture this is, or 0.
    int FaceOf(platform::CD3DBaseTexture *texture)
    {
        // A face matches when the device's cached texture for its bitmap is the recorded pointer.
        // A null texture gives 0, since the test short-circuits before any lookup.
        for (int face = 1; face <= 6; ++face)
            if (texture && m_device->GetCachedBitmap(HeldFace("face" + std::to_string(face) + ".tga")) == texture)
                return face;
        return 0;
    }
};

TEST_F(SkyRender, DrawsTheSixFacesAroundTheEyeAndPopsEveryState)
{
    LoadSky();
    const float eye[3] = {1200.0f, -35.5f, 80.0f};
    // Both formats come from the device's own conversion: the faces must be drawn in the first,
    // while the vertex shader pushed is the second.
    const uint32_t faceFormat = m_device->ConvertVertexFlags(0x408);
    const uint32_t colouredFormat = m_device->ConvertVertexFlags(0x409);
    // States 22 and 29 are set to 1, and the log cleared, so the test can show that the sky box's
    // pushes and pops leave them at 1.
    m_device->SetRenderState(22, 1);
    m_device->SetRenderState(29, 1);
    m_device->calls.clear();

    EXPECT_EQ(m_sky->Render(m_device.get(), eye), 1);

    // Each state pushed is set, and the pops come in reverse order of the pushes, with the matrix
    // pushed first and popped last.
    std::vector<std::string> expected = {
        "matrix+ 0",       "push 22", "set 22 0",
        "stage push 0 3",  "stage set 0 3 2",
        "push 29",         "set 29 0",
        "shader+ " + std::to_string(colouredFormat),
    };
    for (int face = 0; face < 6; ++face) {
        expected.push_back("texture 0");
        expected.push_back("polygon 4");
    }
    for (const char *pop : {"shader-", "stage pop 0 3", "pop 29", "pop 22", "matrix-"})
        expected.push_back(pop);
    EXPECT_EQ(m_device->calls, expected);
    EXPECT_EQ(m_device->GetRenderState(22), 1);
    EXPECT_EQ(m_device->GetRenderState(29), 1);

    // The world matrix puts the model-space cube at the eye.
    ASSERT_EQ(m_device->matrices.size(), 1u);
    // Rows of the matrix, with the eye as the last column of the first three rows; the comparison
    // is exact.
    const std::array<float, 16> atEye = {1, 0, 0, eye[0], 0, 1, 0, eye[1], 0, 0, 1, eye[2], 0, 0, 0, 1};
    EXPECT_EQ(m_device->matrices[0], atEye);

    // Faces in list positions 1, 2, 5, 6, 3, 4, each on its plane: the axis and side
    // of the plane, then the corners at +-9,500 on the other two axes.
    const int order[6] = {1, 2, 5, 6, 3, 4};
    // Indexed by list position 1 to 6, with index 0 unused: face 2 lies on x = +9500 and face 3 on
    // y = +9500.
    const int planeAxis[7] = {0, 0, 0, 1, 1, 2, 2};
    const float planeSide[7] = {0, -9500.0f, 9500.0f, 9500.0f, -9500.0f, 9500.0f, -9500.0f};
    ASSERT_EQ(m_device->polygons.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const CSkyRecordingDevice::t_polygon &polygon = m_device->polygons[i];
        const int face = order[i];
        SCOPED_TRACE(face);
        EXPECT_EQ(FaceOf(polygon.texture), face);
        EXPECT_EQ(polygon.fvf, faceFormat);
        EXPECT_EQ(polygon.color, 0xFFFFFFFFu);
        std::vector<std::array<int, 5>> corners;  // signs of x, y, z; u, v as 0 or 1
        for (const std::array<float, 5> &vertex : polygon.vertices) {
            std::array<int, 5> corner;
            for (int k = 0; k < 3; ++k) {
                // Every corner sits at exactly 9,500 on each axis, so the cube has a side of
                // 19,000 around the eye.
                EXPECT_EQ(std::abs(vertex[k]), 9500.0f) << k;
                corner[k] = vertex[k] > 0 ? 1 : -1;
            }
            EXPECT_EQ(vertex[planeAxis[face]], planeSide[face]);
            for (int k = 3; k < 5; ++k) {
                // Each texture coordinate takes one of two values, so a threshold of 0.5 turns it
                // into 0 or 1.
                EXPECT_TRUE(vertex[k] == 0.00075f || std::abs(vertex[k] - 0.99925f) < 1e-6f) << vertex[k];
                corner[k] = vertex[k] > 0.5f;
            }
            corners.push_back(corner);
        }
        // Four different corners of the face, in fan order (neighbours differ in one
        // coordinate), and four different (u, v), the same way.
        for (int a = 0; a < 4; ++a) {
            const std::array<int, 5> &p = corners[a], &q = corners[(a + 1) % 4];
            // Neighbours around the quad must differ in exactly one of the two free axes, e.g.
            // (-,-), (+,-), (+,+), (-,+).
            EXPECT_EQ((p[0] != q[0]) + (p[1] != q[1]) + (p[2] != q[2]), 1) << a;
            EXPECT_EQ((p[3] != q[3]) + (p[4] != q[4]), 1) << a;
        }
        // This rules out a quad that steps back and forth, such as p, q, p, q, which passes the
        // neighbour test.
        EXPECT_NE(corners[0], corners[2]);
    }
}

TEST_F(SkyRender, WithoutTexturesTheFacesStillDraw)
{
    // No Load comes first, so the box holds no textures.
    const float eye[3] = {0, 0, 0};
    EXPECT_EQ(m_sky->Render(m_device.get(), eye), 1);
    // All six faces are still drawn, each with a null texture bound.
    ASSERT_EQ(m_device->polygons.size(), 6u);
    for (const CSkyRecordingDevice::t_polygon &polygon : m_device->polygons)
        EXPECT_EQ(polygon.texture, nullptr);
}

}  // namespace
