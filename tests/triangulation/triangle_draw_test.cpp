// The triangulation's debug drawing, as the render device is asked for it.

#include "tri_probe.h"

#include "DEVICE/gfx2d_fixture.h"
#include "platform/win/crt_rand.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// The 2D drawing's recording device, also writing down the outlines and their flush.
class CTriangleRecordingDevice : public CRecordingDevice {
public:
    struct t_vertex {
        float x, y, z;
        uint32_t colour;
    };
    struct t_line {
        std::array<float, 3> from, to;
        uint32_t colour;
    };

    int AddLine3D(const float *point1, const float *point2, uint32_t color) override
    {
        lines.push_back({{point1[0], point1[1], point1[2]}, {point2[0], point2[1], point2[2]}, color});
        return CRecordingDevice::AddLine3D(point1, point2, color);
    }
    int FlushLines3D() override
    {
        calls.push_back("flush");
        return CRecordingDevice::FlushLines3D();
    }

    // The vertices of recorded draw i.
    std::vector<t_vertex> Fill(size_t i) const
    {
        const auto *first = reinterpret_cast<const t_vertex *>(draws[i].vertices.data());
        return std::vector<t_vertex>(first, first + draws[i].vertices.size() / sizeof(t_vertex));
    }

    std::vector<t_line> lines;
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

    const uint32_t format = m_device->ConvertVertexFlags(9);
    const std::vector<std::string> expected = {
        "push 22", "set 22 0", "push 27", "set 27 2", "push 1", "set 1 0",
        "push 7",  "set 7 2",  "push 10", "set 10 1", "push 4", "set 4 1",
        "push 5",  "set 5 5",  "shader+ " + std::to_string(format),
        "draw",    "draw",     "draw",    "draw",     "shader-",
        "pop 4",   "pop 5",    "pop 10",  "pop 7",    "pop 1",  "pop 27",
        "flush",   "pop 22",
    };
    EXPECT_EQ(m_device->calls, expected);

    ASSERT_EQ(m_device->draws.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const CTriangle::t_tri &tri = m_tri.m_tris[live[i]];
        EXPECT_EQ(m_device->draws[i].type, 0) << "a triangle list";
        EXPECT_EQ(m_device->draws[i].fvf, format);
        const std::vector<CTriangleRecordingDevice::t_vertex> fill = m_device->Fill(i);
        ASSERT_EQ(fill.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            const CTriangleRecordingDevice::t_vertex &v = fill[k];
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
    m_device->Clear();
    m_tri.Draw(m_device.get());
    ASSERT_EQ(m_device->draws.size(), 4u);
    EXPECT_EQ(m_device->Fill(0)[0].colour, colour);
}

}  // namespace
