// The triangulation's debug drawing, as the render device is asked for it.

#include "tri_probe.h"

#include "DEVICE/d3d8_render.h"
#include "platform/win/crt_rand.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// An offscreen device that also writes down the states, shaders, fills and outlines it is
// asked for: "push 22", "set 22 0", "pop 22", "shader+ <format>", "shader-", "draw",
// "flush".
class CTriangleRecordingDevice : public CRendDeviceDX8 {
public:
    struct t_vertex {
        float x, y, z;
        uint32_t colour;
    };
    struct t_line {
        std::array<float, 3> from, to;
        uint32_t colour;
    };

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
        if (m_depth == 0) {
            Note("draw " + std::to_string(type) + " " + std::to_string(fvf) + " " + std::to_string(count));
            const auto *first = static_cast<const t_vertex *>(vertices);
            fills.emplace_back(first, first + count);
        }
        CInner inner(this);
        return CRendDeviceDX8::DrawPrimitive(type, fvf, vertices, count);
    }
    int AddLine3D(const float *point1, const float *point2, uint32_t color) override
    {
        if (m_depth == 0)
            lines.push_back({{point1[0], point1[1], point1[2]}, {point2[0], point2[1], point2[2]}, color});
        CInner inner(this);
        return CRendDeviceDX8::AddLine3D(point1, point2, color);
    }
    int FlushLines3D() override
    {
        Note("flush");
        CInner inner(this);
        return CRendDeviceDX8::FlushLines3D();
    }

    std::vector<std::string> calls;
    std::vector<std::vector<t_vertex>> fills;
    std::vector<t_line> lines;

private:
    // What the device does inside a recorded call is its own.
    struct CInner {
        explicit CInner(CTriangleRecordingDevice *device) : m_device(device) { ++m_device->m_depth; }
        ~CInner() { --m_device->m_depth; }
        CTriangleRecordingDevice *m_device;
    };
    void Note(const std::string &call)
    {
        if (m_depth == 0)
            calls.push_back(call);
    }
    int m_depth = 0;
};

class TriangleDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_device = std::make_unique<CTriangleRecordingDevice>();
        ASSERT_EQ(m_device->Init(64, 64, 2, 0x88E, nullptr), 1);
        // At half scale, so that caller units are twice the stored ones.
        ASSERT_EQ(m_tri.Init(5, 0), 1);
        m_tri.SetScale(0.5);
        for (auto p : {std::make_pair(0, 0), {40, 0}, {40, 40}, {0, 40}, {12, 24}})
            m_tri.AddPoint(p.first, p.second, 1.0);
        ASSERT_EQ(m_tri.Triangulate(), 1);
    }

    std::array<float, 3> Corner(int point)
    {
        double xy[2];
        m_tri.InPointGet(point, xy);
        return {float(xy[0]), 0.0f, float(xy[1])};
    }

    std::unique_ptr<CTriangleRecordingDevice> m_device;
    CTriangleProbe m_tri;
};

TEST_F(TriangleDraw, FillsTheNumberedRegionsAndOutlinesEveryTriangle)
{
    std::vector<int> live = m_tri.LiveTriangles();
    ASSERT_GE(live.size(), 6u);
    for (int t : live)
        m_tri.m_tris[t].visit = 0;  // outside every region: outlined only
    // The visit word, then the part of the triangles filled.
    const struct {
        int32_t visit;
        int32_t part;
        uint32_t tint;
    } filled[] = {{1, 0, 0}, {2, 1, 0x7FFF00}, {3, 2, 0x2FFF00}, {7, 5, 0}};
    for (int i = 0; i < 4; ++i) {
        m_tri.m_tris[live[i]].visit = filled[i].visit;
        m_tri.m_tris[live[i]].part = filled[i].part;
    }
    m_tri.m_tris[live[4]].visit = -1;  // a free record: neither filled nor outlined

    platform::CrtSrand(1);
    const uint32_t colour = uint32_t(platform::CrtRand()) & 0xFFFFFF;
    platform::CrtSrand(1);
    m_tri.Draw(m_device.get());

    const std::string format = std::to_string(m_device->ConvertVertexFlags(9));
    const std::string fill = "draw 0 " + format + " 3";
    const std::vector<std::string> expected = {
        "push 22", "set 22 0", "push 27", "set 27 2", "push 1",  "set 1 0", "push 7", "set 7 2",
        "push 10", "set 10 1", "push 4",  "set 4 1",  "push 5",  "set 5 5", "shader+ " + format,
        fill,      fill,       fill,      fill,       "shader-", "pop 4",   "pop 5",  "pop 10",
        "pop 7",   "pop 1",    "pop 27",  "flush",    "pop 22",
    };
    EXPECT_EQ(m_device->calls, expected);

    ASSERT_EQ(m_device->fills.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const CTriangle::t_tri &tri = m_tri.m_tris[live[i]];
        ASSERT_EQ(m_device->fills[i].size(), 3u);
        for (int k = 0; k < 3; ++k) {
            const CTriangleRecordingDevice::t_vertex &v = m_device->fills[i][k];
            EXPECT_EQ((std::array<float, 3>{v.x, v.y, v.z}), Corner(tri.v[k])) << "fill " << i << " corner " << k;
            EXPECT_EQ(v.colour, colour | filled[i].tint) << "fill " << i;
        }
    }

    // Three black sides of every triangle but the free one, in record order.
    std::vector<CTriangleRecordingDevice::t_line> sides;
    for (int t = 0; t < m_tri.m_triCount; ++t)
        if (t != live[4] && m_tri.Live(t))
            for (int k = 0; k < 3; ++k)
                sides.push_back({Corner(m_tri.m_tris[t].v[k]), Corner(m_tri.m_tris[t].v[(k + 1) % 3]), 0xFF000000});
    ASSERT_EQ(m_device->lines.size(), sides.size());
    for (size_t i = 0; i < sides.size(); ++i) {
        EXPECT_EQ(m_device->lines[i].from, sides[i].from) << i;
        EXPECT_EQ(m_device->lines[i].to, sides[i].to) << i;
        EXPECT_EQ(m_device->lines[i].colour, sides[i].colour) << i;
    }
    // In caller units: point 1 lies at (40, 0) although it is stored at (20, 0).
    EXPECT_EQ(Corner(1), (std::array<float, 3>{40.0f, 0.0f, 0.0f}));

    // The colour is drawn once a run.
    m_device->fills.clear();
    m_tri.Draw(m_device.get());
    ASSERT_EQ(m_device->fills.size(), 4u);
    EXPECT_EQ(m_device->fills[0][0].colour, colour);
}

}  // namespace
