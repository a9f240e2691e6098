/*
 * Tests how CRendDeviceDX8 turns engine vertex flags into Direct3D vertex formats and how its draw
 * calls fill the DrawTest fixture's back buffer, checked by reading pixels back and by comparing
 * the render statistics. Vertex and index buffers go through the same order each time: create,
 * lock, fill, unlock, bind, draw, unbind, release. Draws from caller memory check the format, the
 * index range and the primitive type before anything is read. Batched 2D and 3D lines, polygon
 * fans and texture stages are covered too, and a few arguments that trip the device's assertions
 * are run as death checks.
 */
#include "draw_fixture.h"

#include "support/captured_log.h"

#include <cstring>

using namespace platform;

namespace {

using DeviceDraw = DrawTest;

// A pre-transformed screen vertex (x, y, z, reciprocal w) followed by a packed ARGB colour; five
// four-byte fields give the 20-byte stride the vertex buffer test expects.
struct t_rhw_color_vertex {
    float x, y, z, rhw;
    uint32_t color;
};
// The same layout written twice, as engine flags and as the Direct3D format, so the tests can
// check that the device maps the first onto the second.
constexpr uint32_t kRhwColorFlags = VERTEXFLAG_XYZRHW | VERTEXFLAG_DIFFUSE;
constexpr uint32_t kRhwColorFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// A device that was never initialised is enough here, since these conversions need no window or
// Direct3D device.
TEST(DeviceVertexFormats, EngineFlagsBecomeDirect3DFormats)
{
    CRendDeviceDX8 device;
    const struct {
        uint32_t flags;
        uint32_t fvf;
    } kRows[] = {
        {VERTEXFLAG_XYZ | VERTEXFLAG_DIFFUSE | 0x400, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1},
        {VERTEXFLAG_XYZ | 0x400 | 0x800, D3DFVF_XYZ | D3DFVF_TEX2},
        {VERTEXFLAG_XYZ | 0x400 | 0x20000, D3DFVF_XYZ | D3DFVF_TEX2},  // whatever the bits' places
        {VERTEXFLAG_XYZRHW | VERTEXFLAG_SPECULAR | VERTEXFLAG_NORMAL, D3DFVF_XYZRHW | D3DFVF_SPECULAR | D3DFVF_NORMAL},
        {VERTEXFLAG_TEXSETS, 8u << D3DFVF_TEXCOUNT_SHIFT},
        // Weights OR-ed with the position code, as the table says.
        {VERTEXFLAG_XYZ | 0x20, D3DFVF_XYZB1},
        {VERTEXFLAG_XYZ | VERTEXFLAG_WEIGHTS, D3DFVF_XYZB5},
        {0, 0},
    };
    // The flags are printed in hex so that a failing row can be told apart from the others.
    for (const auto &row : kRows)
        EXPECT_EQ(device.ConvertVertexFlags(row.flags), row.fvf) << std::hex << row.flags;

    // From these four expectations, each texture set owns two bits starting at bit 16 + 2 * set
    // (set 1 gives bit 18, set 7 gives bit 30), and sizes 1, 2, 3 and 4 are encoded as 3, 0, 1 and
    // 2.
    EXPECT_EQ(device.TexCoordSizeFlag(0, 1), 3u << 16);
    EXPECT_EQ(device.TexCoordSizeFlag(3, 2), 0u);
    EXPECT_EQ(device.TexCoordSizeFlag(1, 3), 1u << 18);
    EXPECT_EQ(device.TexCoordSizeFlag(7, 4), 2u << 30);
    // Sizes outside 1..4 trip the device's assertion, and the process exits with code 255.
    EXPECT_EXIT(device.TexCoordSizeFlag(0, 0), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(device.TexCoordSizeFlag(0, 5), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

// Rect names its left, top, right and bottom edges; the right and bottom edges are exclusive, and
// row 0 is the top of the buffer. The alpha byte is masked off.
TEST_F(DeviceDraw, ScreenQuadCoversExactlyThePixelsItNamesCountedFromTheTop)
{
    ASSERT_EQ(Rect(10, 20, 30, 40, 0.5f, 0xFFFFFFFF), 1);
    std::vector<uint32_t> pixels = Pixels();
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            bool inside = x >= 10 && x < 30 && y >= 20 && y < 40;
            ASSERT_EQ(pixels[y * kSize + x] & 0xFFFFFF, inside ? 0xFFFFFFu : 0u) << x << ", " << y;
        }
    }
}

TEST_F(DeviceDraw, TrianglesFromABufferAndFromMemoryKeepTheirColourBytes)
{
    // Lighting is on: pre-transformed vertices are never lit.
    const t_rhw_color_vertex triangle[3] = {
        {0, 0, 0.5f, 1, 0xFFFF0000}, {64, 0, 0.5f, 1, 0xFFFF0000}, {0, 64, 0.5f, 1, 0xFFFF0000}};
    // The stride is 20: four floats plus one 32-bit colour.
    t_dx8_vbuffer *buffer = m_device->InitVertexBuffer(3, kRhwColorFlags, BUFFERFLAG_WRITEONLY);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->count, 3);
    EXPECT_EQ(buffer->stride, 20);
    EXPECT_EQ(buffer->fvf, kRhwColorFormat);
    void *data = m_device->LockVertexBuffer(buffer, 1);
    ASSERT_NE(data, nullptr);
    std::memcpy(data, triangle, sizeof triangle);
    ASSERT_EQ(m_device->UnlockVertexBuffer(buffer), 1);
    // The buffer is bound to stream 0 and its format is set as the vertex shader before DrawStream
    // reads from it.
    ASSERT_EQ(m_device->SetVertexBuffer(0, buffer), 1);
    ASSERT_EQ(m_device->SetVertexShader(buffer->fvf), 1);
    ASSERT_EQ(m_device->DrawStream(PRIMITIVE_TRIANGLELIST, 1, 0, 3), 1);
    // The triangle covers the top-left half up to x + y = 64. Pixel (10, 10) lies inside it, while
    // (50, 50) sums to 100 and lies outside.
    EXPECT_EQ(Pixel(10, 10), 0xFF0000u);
    EXPECT_EQ(Pixel(50, 50), 0u);

    t_rhw_color_vertex green[3];
    std::memcpy(green, triangle, sizeof green);
    for (t_rhw_color_vertex &vertex : green)
        vertex.color = 0xFF00FF00;
    // The same triangle is drawn from memory in green over the red one, which shows that the
    // memory path keeps each vertex's own colour.
    ASSERT_EQ(m_device->DrawPrimitive(PRIMITIVE_TRIANGLELIST, kRhwColorFormat, green, 3), 1);
    EXPECT_EQ(Pixel(10, 10), 0x00FF00u);

    // The stream is unbound before the buffer is released, so the device keeps no binding to a
    // released buffer.
    ASSERT_EQ(m_device->SetVertexBuffer(0, nullptr), 1);
    EXPECT_EQ(m_device->ReleaseVertexBuffer(buffer), 1);
}

TEST_F(DeviceDraw, WorldTrianglesThroughIdentityTransformsFillTheirClipArea)
{
    // Untextured, unlit, in clip space: the default stage gives the vertex colour.
    ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_LIGHTING, 0), 1);
    // In clip space, (-1, 1), (1, 1) and (-1, -1) map to the top-left, top-right and bottom-left
    // corners. Pixel (5, 5) falls inside that half and (58, 58) falls outside it.
    const t_world_vertex triangle[3] = {{-1, 1, 0.5f, 0, 0, 0, 0xFFFF0000},
                                        {1, 1, 0.5f, 0, 0, 0, 0xFFFF0000},
                                        {-1, -1, 0.5f, 0, 0, 0, 0xFFFF0000}};
    ASSERT_EQ(m_device->SetVertexShader(kWorldFormat), 1);
    ASSERT_EQ(m_device->DrawPrimitive(PRIMITIVE_TRIANGLELIST, kWorldFormat, triangle, 3), 1);
    EXPECT_EQ(Pixel(5, 5), 0xFF0000u);
    EXPECT_EQ(Pixel(58, 58), 0u);
}

// Primitive counts follow the type: a list of 7 gives 7 / 3 = 2, a strip of 5 gives 5 - 2 = 3 and
// a fan of 6 gives 6 - 2 = 4. Points and lines add no primitives, and every draw adds all the
// vertices it was given.
TEST_F(DeviceDraw, DrawsCountTheirPrimitivesAndVertices)
{
    ASSERT_EQ(m_device->BeginScene(), 1);
    t_render_stats *stats = m_device->GetRenderStats();
    // Eight zeroed vertices cover the largest count, 7. They are all degenerate, so only the
    // statistics matter here.
    t_rhw_color_vertex vertices[8] = {};
    ASSERT_EQ(m_device->SetVertexShader(kRhwColorFormat), 1);
    const struct {
        int type;
        int count;
        int primitives;
    } kRows[] = {
        {PRIMITIVE_TRIANGLELIST, 7, 2}, {PRIMITIVE_TRIANGLESTRIP, 5, 3}, {PRIMITIVE_TRIANGLEFAN, 6, 4},
        {PRIMITIVE_POINTLIST, 4, 0},    {PRIMITIVE_LINELIST, 6, 0},      {PRIMITIVE_LINESTRIP, 5, 0},
    };
    for (const auto &row : kRows) {
        // The counters keep growing across rows, so each row compares what its own draw added.
        int primitives = stats->primitives, count = stats->vertices;
        ASSERT_EQ(m_device->DrawPrimitive(row.type, kRhwColorFormat, vertices, row.count), 1) << row.type;
        EXPECT_EQ(stats->primitives - primitives, row.primitives) << row.type;
        EXPECT_EQ(stats->vertices - count, row.count) << row.type;
    }
    // Type 6 and type -1 are outside the known primitive types, and both draw paths refuse them by
    // returning 0.
    EXPECT_EQ(m_device->DrawPrimitive(6, kRhwColorFormat, vertices, 3), 0);
    EXPECT_EQ(m_device->DrawPrimitive(-1, kRhwColorFormat, vertices, 3), 0);
    EXPECT_EQ(m_device->DrawStream(6, 1, 0, 3), 0);

    int primitives = stats->primitives, count = stats->vertices;
    ASSERT_EQ(m_device->DrawTriangleFan(5, vertices, kRhwColorFormat), 1);
    EXPECT_EQ(stats->primitives - primitives, 3);
    EXPECT_EQ(stats->vertices - count, 5);
    // A second BeginScene sets the primitive and vertex counters back to zero.
    ASSERT_EQ(m_device->BeginScene(), 1);
    EXPECT_EQ(stats->primitives, 0);
    EXPECT_EQ(stats->vertices, 0);
}

TEST_F(DeviceDraw, IndexedDrawsFromMemoryReadOnlyTheIndicesGiven)
{
    // Six vertices: a strip over the left half, then two more to the right half.
    const t_rhw_color_vertex strip[6] = {
        {0, 0, 0.5f, 1, 0xFFFFFFFF},  {0, 64, 0.5f, 1, 0xFFFFFFFF},  {32, 0, 0.5f, 1, 0xFFFFFFFF},
        {32, 64, 0.5f, 1, 0xFFFFFFFF}, {64, 0, 0.5f, 1, 0xFFFFFFFF}, {64, 64, 0.5f, 1, 0xFFFFFFFF}};
    const uint16_t indices[4] = {0, 1, 2, 3};
    // Culling is turned off so that the strip's triangles are drawn whatever their winding.
    ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_CULLMODE, CULLMODE_NONE), 1);
    ASSERT_EQ(m_device->SetVertexShader(kRhwColorFormat), 1);
    ASSERT_EQ(m_device->BeginScene(), 1);
    // Indices 0 to 3 make two strip triangles over x 0..32, so (48, 32) stays black. The vertex
    // counter records all 6 vertices passed in, not the 4 indices.
    ASSERT_EQ(m_device->DrawIndexedPrimitive(PRIMITIVE_TRIANGLESTRIP, kRhwColorFormat, strip, 6, indices, 4), 1);
    EXPECT_EQ(Pixel(16, 32), 0xFFFFFFu);
    EXPECT_EQ(Pixel(48, 32), 0u);
    EXPECT_EQ(m_device->GetRenderStats()->primitives, 2);
    EXPECT_EQ(m_device->GetRenderStats()->vertices, 6);

    // An index past the vertices given is refused, not read.
    CapturedLog log;
    // Index 6 equals the vertex count, one past the last valid index 5. The call returns 0 and
    // logs one line.
    const uint16_t beyond[3] = {0, 1, 6};
    EXPECT_EQ(m_device->DrawIndexedPrimitive(PRIMITIVE_TRIANGLELIST, kRhwColorFormat, strip, 6, beyond, 3), 0);
    EXPECT_EQ(log.str(), "D3D_error: D3DERR_INVALIDCALL\n");
}

TEST_F(DeviceDraw, IndexBuffersDrawWithTheirVertexBuffer)
{
    // A 32-bit index buffer of 100 indices takes 100 * 4 = 400 bytes, and the 16-bit buffer below
    // takes 6 * 2 = 12.
    t_dx8_ibuffer *indices = m_device->CreateIndexBuffer(100, BUFFERFLAG_INDEX32);
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(indices->is32, 1);
    EXPECT_EQ(indices->count, 100);
    EXPECT_EQ(indices->ibuffer->Length(), 400u);
    EXPECT_EQ(m_device->ReleaseIndexBuffer(indices), 1);

    t_dx8_vbuffer *vertices = m_device->InitVertexBuffer(4, kRhwColorFlags, BUFFERFLAG_MANAGED);
    indices = m_device->CreateIndexBuffer(6, BUFFERFLAG_DYNAMIC);
    ASSERT_NE(vertices, nullptr);
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(indices->is32, 0);
    EXPECT_EQ(indices->ibuffer->Length(), 12u);
    // Lock returns the raw vertex memory; the test writes it through the vertex struct.
    auto *quad = static_cast<t_rhw_color_vertex *>(m_device->LockVertexBuffer(vertices, 0));
    ASSERT_NE(quad, nullptr);
    // The quad spans 16..48 on both axes and is split into triangles (0, 1, 2) and (0, 2, 3).
    quad[0] = {16, 16, 0.5f, 1, 0xFF0000FF};
    quad[1] = {48, 16, 0.5f, 1, 0xFF0000FF};
    quad[2] = {48, 48, 0.5f, 1, 0xFF0000FF};
    quad[3] = {16, 48, 0.5f, 1, 0xFF0000FF};
    ASSERT_EQ(m_device->UnlockVertexBuffer(vertices), 1);
    auto *list = static_cast<uint16_t *>(m_device->LockIndexBuffer(indices, 1));
    ASSERT_NE(list, nullptr);
    const uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(list, triangles, sizeof triangles);
    ASSERT_EQ(m_device->UnlockIndexBuffer(indices), 1);

    ASSERT_EQ(m_device->SetVertexShader(vertices->fvf), 1);
    ASSERT_EQ(m_device->BeginScene(), 1);
    t_render_stats *stats = m_device->GetRenderStats();
    // DrawIndexedBuffers binds both buffers itself. Each bind counter reaches 2, consistent with
    // the bind before the draw and the unbind that the next check relies on.
    ASSERT_EQ(m_device->DrawIndexedBuffers(PRIMITIVE_TRIANGLELIST, vertices, indices, 2), 1);
    EXPECT_EQ(stats->stream_binds, 2);
    EXPECT_EQ(stats->index_buffer_binds, 2);
    EXPECT_EQ(stats->primitives, 2);
    EXPECT_EQ(stats->vertices, 4);
    EXPECT_EQ(Pixel(32, 32), 0x0000FFu);
    EXPECT_EQ(Pixel(8, 8), 0u);

    // Both were unbound after the draw.
    CapturedLog log;
    // Nothing is bound any more, so the indexed stream draw fails and logs.
    EXPECT_EQ(m_device->DrawIndexedStream(PRIMITIVE_TRIANGLELIST, 0, 4, 0, 2), 0);
    EXPECT_EQ(log.str(), "D3D_error: D3DERR_INVALIDCALL\n");

    // Bound by hand with a base vertex: index 0 names vertex 1 onwards.
    ASSERT_EQ(m_device->Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, 0, 0, 0), 1);
    ASSERT_EQ(m_device->SetVertexBuffer(0, vertices), 1);
    // The second argument is the base vertex, so indices 0, 1, 2 name vertices 1, 2, 3: (48, 16),
    // (48, 48) and (16, 48).
    ASSERT_EQ(m_device->SetIndexBuffer(indices, 1), 1);
    ASSERT_EQ(m_device->DrawIndexedStream(PRIMITIVE_TRIANGLELIST, 0, 3, 0, 1), 1);
    // That triangle holds the points with x + y >= 64, so (40, 40) is blue and (40, 20) is not.
    EXPECT_EQ(Pixel(40, 40), 0x0000FFu);
    EXPECT_EQ(Pixel(40, 20), 0u);
    // Index 2 of the second triangle would be vertex 4, past the buffer.
    EXPECT_EQ(m_device->DrawIndexedStream(PRIMITIVE_TRIANGLELIST, 0, 3, 3, 1), 0);
    // Both buffers are unbound before release, as in the earlier tests.
    ASSERT_EQ(m_device->SetIndexBuffer(nullptr, 0), 1);
    ASSERT_EQ(m_device->SetVertexBuffer(0, nullptr), 1);

    EXPECT_EQ(m_device->ReleaseIndexBuffer(indices), 1);
    EXPECT_EQ(m_device->ReleaseVertexBuffer(vertices), 1);
}

// XYZ | 0x20 is the combination the conversion table maps to D3DFVF_XYZB1. A zero vertex count and
// a negative index count are refused as well, and each creation failure logs one line prefixed
// with its method.
TEST_F(DeviceDraw, FormatsWithBlendWeightsAreRefused)
{
    CapturedLog log;
    EXPECT_EQ(m_device->InitVertexBuffer(3, VERTEXFLAG_XYZ | 0x20, 0), nullptr);
    EXPECT_EQ(m_device->InitVertexBuffer(0, VERTEXFLAG_XYZ, 0), nullptr);
    EXPECT_EQ(m_device->CreateIndexBuffer(-5, 0), nullptr);
    EXPECT_EQ(log.str(), "CRendDeviceDX8::InitVertexBuffer():: D3D_error: D3DERR_INVALIDCALL\n"
                         "CRendDeviceDX8::InitVertexBuffer():: D3D_error: D3DERR_INVALIDCALL\n"
                         "CRendDeviceDX8::CreateIndexBuffer():: D3D_error: D3DERR_INVALIDCALL\n");

    // Drawn from memory, such a format's stride would read past the caller's vertices.
    log.Clear();
    ASSERT_EQ(m_device->SetVertexShader(kRhwColorFormat), 1);
    t_rhw_color_vertex triangle[3] = {};
    uint16_t indices[3] = {0, 1, 2};
    // The weighted format is taken from the device's own conversion, so all three memory draw
    // paths are tested with the exact format they would be given.
    uint32_t weighted = m_device->ConvertVertexFlags(VERTEXFLAG_XYZ | VERTEXFLAG_DIFFUSE | 0x20);
    EXPECT_EQ(m_device->DrawPrimitive(PRIMITIVE_TRIANGLELIST, weighted, triangle, 3), 0);
    EXPECT_EQ(m_device->DrawIndexedPrimitive(PRIMITIVE_TRIANGLELIST, weighted, triangle, 3, indices, 3), 0);
    EXPECT_EQ(m_device->DrawTriangleFan(3, triangle, weighted), 0);
    EXPECT_EQ(log.str(), "D3D_error: D3DERR_INVALIDCALL\nD3D_error: D3DERR_INVALIDCALL\n"
                         "D3D_error: D3DERR_INVALIDCALL\n");
    // The device still draws with the valid format after the three refusals.
    EXPECT_EQ(m_device->DrawPrimitive(PRIMITIVE_TRIANGLELIST, kRhwColorFormat, triangle, 3), 1);
}

TEST_F(DeviceDraw, PolygonDrawsAFanInOneColour)
{
    // Each vertex has five floats for XYZ | TEX1: a position and two texture coordinates.
    const float square[4][5] = {{8, 8, 0.5f, 0, 0}, {56, 8, 0.5f, 1, 0}, {56, 56, 0.5f, 1, 1}, {8, 56, 0.5f, 0, 1}};
    // In clip space through identity transforms: scale to -1..1.
    float clip[4][5];
    for (int i = 0; i < 4; ++i) {
        // Pixels become clip space and y is flipped, so (8, 8) becomes (-0.75, 0.75) and (56, 56)
        // becomes (0.75, -0.75).
        clip[i][0] = square[i][0] / 32 - 1;
        clip[i][1] = 1 - square[i][1] / 32;
        clip[i][2] = square[i][2];
        clip[i][3] = square[i][3];
        clip[i][4] = square[i][4];
    }
    ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_LIGHTING, 0), 1);
    ASSERT_EQ(m_device->BeginScene(), 1);
    // The polygon is drawn as a fan in the one colour passed in. Four vertices give 2 triangles,
    // which cover pixels 8..56.
    ASSERT_EQ(m_device->DrawPolygon(4, clip[0], D3DFVF_XYZ | D3DFVF_TEX1, 0xFF00FF00), 1);
    EXPECT_EQ(Pixel(32, 32), 0x00FF00u);
    EXPECT_EQ(Pixel(4, 4), 0u);
    EXPECT_EQ(m_device->GetRenderStats()->primitives, 2);

    // The threadsafe style re-executes the test in a fresh process instead of forking the current
    // one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::vector<float> many(64 * 5, 0.0f);
    // 64 vertices trip an assertion, and so does a format with a diffuse colour.
    EXPECT_EXIT(m_device->DrawPolygon(64, many.data(), D3DFVF_XYZ | D3DFVF_TEX1, 0), ::testing::ExitedWithCode(255),
                "ASSERTION failed");
    EXPECT_EXIT(m_device->DrawPolygon(3, many.data(), D3DFVF_XYZ | D3DFVF_DIFFUSE, 0), ::testing::ExitedWithCode(255),
                "ASSERTION failed");
}

TEST_F(DeviceDraw, LineBatchesDrawInOneCallWhenFullOrFlushed)
{
    // A 2D line through the centres of row 10.
    ASSERT_EQ(m_device->BeginScene(), 1);
    // AddLine2D returns the number of vertices now queued. Nothing is drawn until FlushLines2D.
    EXPECT_EQ(m_device->AddLine2D(0, 10, 64, 10, 0xFFFFFFFF), 2);
    ASSERT_EQ(m_device->FlushLines2D(), 1);
    // The line colours row 10 only, leaving rows 9 and 11 black.
    EXPECT_EQ(Pixel(20, 10), 0xFFFFFFu);
    EXPECT_EQ(Pixel(20, 9), 0u);
    EXPECT_EQ(Pixel(20, 11), 0u);
    EXPECT_EQ(m_device->GetRenderStats()->vertices, 2);
    // Lines add vertices but no primitives, as in the line rows of the count test.
    EXPECT_EQ(m_device->GetRenderStats()->primitives, 0);

    // 3D lines in clip space.
    ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_LIGHTING, 0), 1);
    const float a[3] = {-1, 0, 0.5f}, b[3] = {1, 0, 0.5f};
    // Each added 3D line queues two more vertices, up to 2046 after 1023 lines.
    for (int line = 1; line <= 1023; ++line)
        ASSERT_EQ(m_device->AddLine3D(a, b, 0xFFFF0000), 2 * line);
    EXPECT_EQ(Pixel(20, 40), 0u);  // nothing drawn yet
    // The 1024th line first draws the 1023 queued lines, adding 2046 vertices to the counter, and
    // then starts a new batch with its own 2 vertices.
    EXPECT_EQ(m_device->AddLine3D(a, b, 0xFFFF0000), 2);
    EXPECT_EQ(m_device->GetRenderStats()->vertices, 2 + 2046);
    ASSERT_EQ(m_device->FlushLines3D(), 1);
    // The clip-space line at y = 0 lands on row 32.
    EXPECT_EQ(Pixel(20, 32), 0xFF0000u);
    // Flushing an empty batch returns 1 and leaves the counter at 2 + 2048.
    EXPECT_EQ(m_device->FlushLines3D(), 1);  // empty: nothing to do
    EXPECT_EQ(m_device->GetRenderStats()->vertices, 2 + 2048);
}

TEST_F(DeviceDraw, AFailedFlushLosesItsLinesAndNeverOverrunsTheBatch)
{
    CapturedLog log;
    const float a[3] = {-1, 0, 0.5f}, b[3] = {1, 0, 0.5f};
    // The 1000 draw failures outlast every automatic flush in this test, so each batch that fills
    // up fails to draw.
    D3D()->SimulateDrawFailures(1000);
    for (int line = 0; line < 3000; ++line) {
        // Across 6000 additions the queue never passes 2046, so a batch whose draw failed is
        // emptied instead of growing.
        ASSERT_LE(m_device->AddLine3D(a, b, 0xFFFF0000), 2046);
        ASSERT_LE(m_device->AddLine2D(0, 0, 10, 10, 0xFFFF0000), 2046);
    }
    EXPECT_TRUE(log.Contains("D3D_error: D3DERR_INVALIDCALL\n"));
    // The explicit flush fails too, and the following add returns 2, which shows the queue was
    // emptied.
    EXPECT_EQ(m_device->FlushLines3D(), 0);
    EXPECT_EQ(m_device->AddLine3D(a, b, 0xFFFF0000), 2);
}

}  // namespace

// The device gives GL a texture unit's binding only when it changes; a texture made
// meanwhile may have bound its own object on the active unit, as the tests' textures do.
TEST_F(DeviceDraw, ATextureIsBoundAgainAfterAnotherIsMade)
{
    // The rectangle is drawn with white vertex colour, so each pixel shows the colour of the stage
    // texture.
    CTestTexture *red = Texel(0xFFFF0000);
    ASSERT_EQ(m_device->SetStageTexture(0, red), 1);
    ASSERT_EQ(Rect(0, 0, 64, 64, 0.5f, 0xFFFFFFFF), 1);
    EXPECT_EQ(Pixel(10, 10), 0xFF0000u);
    CTestTexture *blue = Texel(0xFF0000FF);
    ASSERT_EQ(m_device->SetStageTexture(0, blue), 1);
    ASSERT_EQ(Rect(0, 0, 64, 64, 0.5f, 0xFFFFFFFF), 1);
    EXPECT_EQ(Pixel(10, 10), 0x0000FFu) << "a new texture with no state change";

    // Making the green texture on unit 0 changes GL's binding behind the device; the pixel still
    // reading blue shows that the device draws with its stage's texture.
    g_GL.ActiveTexture(GL_TEXTURE0);
    CTestTexture *green = Texel(0xFF00FF00);
    ASSERT_EQ(Rect(0, 0, 64, 64, 0.5f, 0xFFFFFFFF), 1);
    EXPECT_EQ(Pixel(10, 10), 0x0000FFu) << "still the stage's texture";
    // The stage is cleared before the textures are released.
    ASSERT_EQ(m_device->SetStageTexture(0, nullptr), 1);
    for (CTestTexture *texture : {red, blue, green})
        m_device->ReleaseBuffer(texture);
}
