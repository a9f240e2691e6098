// A catalogue the segments cannot be built from, and what the editor draws.

#include "ext_track_fixture.h"

#include "DEVICE/d3d8_render.h"
#include "DEVICE/rend_types.h"
#include "EDITOR/ext_track_draw.h"
#include "support/captured_log.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The editor's draws as it makes them: lines with their colours, fans with their
// coloured vertices, and texts with their places.
class CExtRecordingDevice : public CRendDeviceDX8 {
public:
    struct t_line {
        float from[3], to[3];
        uint32_t colour;
    };
    struct t_fan_vertex {
        float position[3];
        uint32_t colour;
    };
    struct t_text {
        int x, y;
        std::string text;
    };

    int AddLine3D(const float *point1, const float *point2, uint32_t color) override
    {
        lines.push_back({{point1[0], point1[1], point1[2]}, {point2[0], point2[1], point2[2]}, color});
        return CRendDeviceDX8::AddLine3D(point1, point2, color);
    }
    int DrawPrimitive(int type, uint32_t fvf, const void *vertices, int count) override
    {
        if (type == PRIMITIVE_TRIANGLEFAN) {
            const auto *first = static_cast<const t_fan_vertex *>(vertices);
            fans.emplace_back(first, first + count);
        }
        return CRendDeviceDX8::DrawPrimitive(type, fvf, vertices, count);
    }
    int DrawText(int x, int y, int r, int g, int b, const char *text) override
    {
        texts.push_back({x, y, text});
        return CRendDeviceDX8::DrawText(x, y, r, g, b, text);
    }

    std::vector<t_line> lines;
    std::vector<std::vector<t_fan_vertex>> fans;
    std::vector<t_text> texts;
};

bool HasColour(const std::vector<CExtRecordingDevice::t_line> &lines, uint32_t colour)
{
    for (const auto &line : lines)
        if (line.colour == colour)
            return true;
    return false;
}

}  // namespace

TEST_F(ExtTrackEditorTest, ACatalogueWithoutExpandableOrChainPiecesMakesNoSegment)
{
    const struct {
        std::vector<int> kinds;  // 0 straight 100, 1 curve, 16 expandable
        const char *message;
    } cases[] = {
        {{TRACK_STRAIGHT, TRACK_CURVED}, "Track catalogue has no expandable piece"},
        {{TRACK_EXPANDABLE}, "Track catalogue has no straight or curved piece"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.message);
        std::vector<CCatalogTrack *> entries;
        for (int kind : row.kinds)
            entries.push_back(kind == TRACK_STRAIGHT ? NewEntry(TRACK_STRAIGHT, 100)
                              : kind == TRACK_CURVED ? NewEntry(TRACK_CURVED, 360, 15 * kDegree)
                                                     : NewEntry(TRACK_EXPANDABLE));
        UseCatalogue(entries);
        m_host.messages.clear();
        Down(0, 0);
        MoveTo(500, 200);
        Up();
        EXPECT_TRUE(Segments().empty());
        EXPECT_EQ(Editor().DragSegment(), nullptr);
        EXPECT_EQ(Pieces(), 0);
        ASSERT_FALSE(m_host.messages.empty());
        EXPECT_EQ(m_host.messages.back(), row.message);
        ExpectSettled();
    }
}

TEST_F(ExtTrackEditorTest, AZeroLengthPieceEndsTheChainInsteadOfLoopingForEver)
{
    // Only a straight of length 0 to follow the arcs with: every chain ends at once,
    // and the expandable piece spans the whole gap.
    UseCatalogue({NewEntry(TRACK_STRAIGHT, 0), NewEntry(TRACK_EXPANDABLE)});
    CExtTrackSegment *segment = Draw(0, 0, 600, 300);
    ASSERT_NE(segment, nullptr);
    ASSERT_EQ(segment->Shadows().size(), 1u);
    EXPECT_EQ(segment->Shadows()[0].entry->GetKind(), TRACK_EXPANDABLE);
    EXPECT_EQ(Pieces(), 1);
    // Beside real pieces the zero-length one is never chosen.
    Key(14);  // no piece may outlive its catalogue entry
    ASSERT_EQ(Pieces(), 0);
    CCatalogTrack *straight = NewEntry(TRACK_STRAIGHT, 100);
    UseCatalogue({NewEntry(TRACK_STRAIGHT, 0), straight, NewEntry(TRACK_CURVED, 360, 15 * kDegree),
                  NewEntry(TRACK_CURVED, -360, 15 * kDegree), NewEntry(TRACK_EXPANDABLE)});
    // Leaving a track end along +x for a point well to the side: an S of two arcs.
    const float position[3] = {-100, 10, -600}, along[3] = {1, 0, 0}, side[3] = {0, 0, -1};
    ASSERT_TRUE(Graph()->CreateTrack(straight, -1, position, along, side, -1, 0, 0.0));
    CExtTrackSegment *curved = Draw(25, -590, 900, -100);  // 27 beyond the end
    ASSERT_NE(curved, nullptr);
    EXPECT_GT(curved->Shadows().size(), 1u);
    for (const CShadowTrack &shadow : curved->Shadows())
        EXPECT_GT(CatalogLength(shadow.entry), 0.0);
}

TEST_F(ExtTrackEditorTest, DrawsOpaqueOutlinesFadingHalfDiscsAndItsBanner)
{
    CExtTrackSegment *other = Draw(-700, -300, -100, -200);
    CExtTrackSegment *selected = Draw(400, 400, 1000, 700);
    ASSERT_TRUE(other && selected);
    ASSERT_EQ(Editor().ActiveSegment(), selected);
    // The other segment's end handle, and the free end of its last piece there, lie 120
    // from the pointer's ray; everything else lies farther than 200.
    PointAt(-100, -200 + 120);

    CExtRecordingDevice device;
    ASSERT_EQ(device.Init(64, 64, 2, 0x88E, nullptr), 1);
    g_RendDevice = &device;
    Editor().Render(nullptr);
    g_RendDevice = &m_device;

    ASSERT_EQ(device.texts.size(), 1u);
    EXPECT_EQ(device.texts[0].x, 450);
    EXPECT_EQ(device.texts[0].y, 30);
    EXPECT_EQ(device.texts[0].text, "Extended Editor Activated");

    ASSERT_FALSE(device.lines.empty());
    for (const auto &line : device.lines)
        EXPECT_EQ(line.colour >> 24, 255u) << std::hex << line.colour;
    EXPECT_TRUE(HasColour(device.lines, 0xFF00F040)) << "handle lines";
    EXPECT_TRUE(HasColour(device.lines, 0xFF7F7F7F)) << "the selected outline";
    EXPECT_TRUE(HasColour(device.lines, 0xFF7F007F)) << "the other outline";
    // The selected segment's candidate circles, 17 inside its radius.
    const float r = selected->GetRadius() - 17;
    const t_segment_geometry &g = selected->Geometry();
    int onCircle = 0;
    for (const auto &line : device.lines)
        if (line.colour == 0xFF00FF00)
            for (const float *centre : {g.startCentre, g.endCentre, g.otherStartCentre, g.otherEndCentre})
                onCircle += std::fabs(std::hypot(line.from[0] - centre[0], line.from[2] - centre[2]) - r) < 0.1f;
    EXPECT_EQ(onCircle, 80) << "four circles of 20 steps";

    // A red half disc on the handle and a blue one on the track end, both of radius 35,
    // 1 above, with opacity 128 - 127 x 120 / 200.
    ASSERT_EQ(device.fans.size(), 2u) << "nothing else within 200";
    uint32_t colours = 0;
    for (const auto &fan : device.fans) {
        ASSERT_EQ(fan.size(), 17u) << "a centre and 16 rim points";
        const float *centre = fan[0].position;
        EXPECT_NEAR(centre[0], -100.0f, 0.01f);
        EXPECT_NEAR(centre[1], 11.0f, 0.001f);
        EXPECT_NEAR(centre[2], -200.0f, 0.01f);
        for (size_t i = 1; i < fan.size(); ++i) {
            EXPECT_NEAR(std::hypot(fan[i].position[0] - centre[0], fan[i].position[2] - centre[2]), 35.0f, 0.01f);
            EXPECT_EQ(fan[i].colour, fan[0].colour);
        }
        EXPECT_EQ(static_cast<int>(fan[0].colour >> 24), static_cast<int>(128 - 127 * 120 / 200.0f));
        colours |= fan[0].colour & 0xFFFFFF;
    }
    EXPECT_EQ(colours, 0xFF00FFu) << "one red, one blue";
}

// A half disc comes after whatever drew last, the 2D's quads among them: it draws in
// its own vertex format.
TEST_F(ExtTrackEditorTest, AHalfDiscDrawsInItsOwnVertexFormat)
{
    const uint32_t wide = m_device.ConvertVertexFlags(VERTEXFLAG_XYZ | VERTEXFLAG_NORMAL | VERTEXFLAG_DIFFUSE |
                                                      VERTEXFLAG_SPECULAR | VERTEXFLAG_TEXSETS);
    ASSERT_EQ(m_device.SetVertexShader(wide), 1);
    const float point[3] = {0, 0, 0}, direction[3] = {1, 0, 0};
    CapturedLog log;
    ASSERT_EQ(m_device.BeginScene(), 1);
    DrawHalfDisc(&m_device, point, direction, 0xFF0000, 128);
    m_device.EndScene();
    EXPECT_FALSE(log.Contains("D3D_error")) << log.str();
}
