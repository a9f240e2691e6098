/*
 * Draws primitives from bound streams and from the caller's memory, turning the engine's primitive
 * codes into Direct3D's. Primitives and vertices are added to the render statistics only after a
 * draw succeeds. Draws from memory take their stride from a one-entry cache keyed by vertex
 * format. Stream draws use whatever SetStreamSource and SetIndices last bound. DrawIndexedBuffers
 * is the exception: it binds its own buffers and unbinds them afterwards. DrawPolygon copies its
 * vertices into a member array, adds the colour and draws them as a fan.
 */
#include "DEVICE/d3d8_render.h"

#include "platform/d3d8/d3d8_device.h"
#include "platform/d3d8/d3d8_errors.h"
#include "platform/d3dx/d3dx_fvf.h"

// Drawing from bound buffers and from the caller's memory, with the statistics.

using namespace platform;

namespace {

// The format as drawn: the input format plus a diffuse colour, matching the 24-byte
// t_polygon_vertex.
constexpr uint32_t kPolygonFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// What DrawPolygon accepts: five floats per vertex, a position followed by one texture-coordinate
// pair.
constexpr uint32_t kPolygonInput = D3DFVF_XYZ | D3DFVF_TEX1;

}  // namespace

int CRendDeviceDX8::PrimitiveType(int type, D3DPRIMITIVETYPE *d3dType)
{
    static const D3DPRIMITIVETYPE kTypes[] = {D3DPT_TRIANGLELIST, D3DPT_TRIANGLESTRIP, D3DPT_TRIANGLEFAN,
                                              D3DPT_POINTLIST,    D3DPT_LINELIST,      D3DPT_LINESTRIP};
    // Codes outside the triangle-list to line-strip range give 0, and every caller then returns 0
    // without drawing; the table is indexed by the code itself, in the same order.
    if (type < PRIMITIVE_TRIANGLELIST || type > PRIMITIVE_LINESTRIP)
        return 0;
    *d3dType = kTypes[type];
    return 1;
}

int CRendDeviceDX8::PrimitiveCount(int type, int count)
{
    switch (type) {
    case PRIMITIVE_TRIANGLELIST:
        // For example, 9 list vertices make 3 triangles, a 5-vertex strip or fan makes 3, 6
        // line-list vertices make 3 lines, and a 4-vertex line strip, the default case, makes 3.
        return count / 3;
    case PRIMITIVE_TRIANGLESTRIP:
    case PRIMITIVE_TRIANGLEFAN:
        return count - 2;
    case PRIMITIVE_POINTLIST:
        return count;
    case PRIMITIVE_LINELIST:
        return count / 2;
    default:
        return count - 1;
    }
}

void CRendDeviceDX8::CountDraw(int type, int primitives, int vertices)
{
    // Only the triangle types, whose codes run up to the fan, add to the primitive count; vertices
    // count for every type.
    if (type <= PRIMITIVE_TRIANGLEFAN)
        m_renderStats.primitives += primitives;
    m_renderStats.vertices += vertices;
}

int CRendDeviceDX8::VertexSize(uint32_t fvf)
{
    // m_cachedFVF starts as ~0u, so the first call always computes; ResetStateCache clears it
    // again.
    if (fvf != m_cachedFVF) {
        m_cachedFVF = fvf;
        // A format that cannot be drawn (blend weights, no position) would make the
        // draw read the caller's vertices with a wrong stride.
        m_cachedVertexSize = IsDrawableFVF(fvf) ? static_cast<int>(D3DXGetFVFVertexSize(fvf)) : 0;
    }
    return m_cachedVertexSize;
}

int CRendDeviceDX8::DrawStream(int type, int primitiveCount, int startVertex, int vertexCount)
{
    D3DPRIMITIVETYPE d3dType;
    if (!PrimitiveType(type, &d3dType))
        return 0;
    ASSERT(device);
    // vertexCount feeds only the statistics; the device draws from whatever stream is bound.
    if (!Succeeded(device->DrawPrimitive(d3dType, static_cast<uint32_t>(startVertex),
                                         static_cast<uint32_t>(primitiveCount))))
        return 0;
    CountDraw(type, primitiveCount, vertexCount);
    return 1;
}

int CRendDeviceDX8::DrawIndexedStream(int type, int minIndex, int vertexCount, int startIndex, int primitiveCount)
{
    D3DPRIMITIVETYPE d3dType;
    if (!PrimitiveType(type, &d3dType))
        return 0;
    ASSERT(device);
    if (!Succeeded(device->DrawIndexedPrimitive(d3dType, static_cast<uint32_t>(minIndex),
                                                static_cast<uint32_t>(vertexCount), static_cast<uint32_t>(startIndex),
                                                static_cast<uint32_t>(primitiveCount))))
        return 0;
    CountDraw(type, primitiveCount, vertexCount);
    return 1;
}

int CRendDeviceDX8::DrawIndexedBuffers(int type, t_dx8_vbuffer *vertices, t_dx8_ibuffer *indices, int primitiveCount)
{
    // The draw's result is returned only after both unbinds have run, so the streams end up empty
    // whether or not it drew; each of the four binds is counted.
    SetStreamSource(0, vertices->vbuffer, vertices->stride);
    SetIndices(indices->ibuffer, 0);
    int drawn = DrawIndexedStream(type, 0, vertices->count, 0, primitiveCount);
    SetStreamSource(0, nullptr, 0);
    SetIndices(nullptr, 0);
    return drawn;
}

int CRendDeviceDX8::DrawPrimitive(int type, uint32_t fvf, const void *vertices, int count)
{
    D3DPRIMITIVETYPE d3dType;
    if (!PrimitiveType(type, &d3dType))
        return 0;
    ASSERT(device);
    // Primitives come from the vertex count: a 6-vertex fan draws 4 triangles.
    int primitives = PrimitiveCount(type, count);
    if (!Succeeded(device->DrawPrimitiveUP(d3dType, static_cast<uint32_t>(primitives), vertices,
                                           static_cast<uint32_t>(VertexSize(fvf)))))
        return 0;
    CountDraw(type, primitives, count);
    return 1;
}

int CRendDeviceDX8::DrawIndexedPrimitive(int type, uint32_t fvf, const void *vertices, int vertexCount,
                                         const uint16_t *indices, int indexCount)
{
    D3DPRIMITIVETYPE d3dType;
    if (!PrimitiveType(type, &d3dType))
        return 0;
    ASSERT(device);
    // From the index count for every type, so that the draw reads only the indices given.
    int primitives = PrimitiveCount(type, indexCount);
    // Indices are 16-bit, and the lowest vertex index is always 0.
    if (!Succeeded(device->DrawIndexedPrimitiveUP(d3dType, 0, static_cast<uint32_t>(vertexCount),
                                                  static_cast<uint32_t>(primitives), indices, D3DFMT_INDEX16, vertices,
                                                  static_cast<uint32_t>(VertexSize(fvf)))))
        return 0;
    CountDraw(type, primitives, vertexCount);
    return 1;
}

int CRendDeviceDX8::DrawTriangleFan(int count, const void *vertices, uint32_t fvf)
{
    return DrawPrimitive(PRIMITIVE_TRIANGLEFAN, fvf, vertices, count);
}

int CRendDeviceDX8::DrawPolygon(int n, const float *vertices, uint32_t fvf, uint32_t color)
{
    ASSERT(fvf == kPolygonInput);
    // One slot is kept spare beyond n, so at most 63 vertices are allowed.
    ASSERT((n + 1) <= kPolygonVertices);
    for (int i = 0; i < n; ++i) {
        const float *in = vertices + 5 * i;
        // The colour goes between position and texture coordinates, turning 20-byte input records
        // into 24-byte drawn ones.
        m_polygon[i] = {in[0], in[1], in[2], color, in[3], in[4]};
    }
    ASSERT(device);
    // The vertex shader is set to the polygon format before the draw and stays set afterwards.
    if (!Succeeded(device->SetVertexShader(kPolygonFormat)))
        return 0;
    return DrawPrimitive(PRIMITIVE_TRIANGLEFAN, kPolygonFormat, m_polygon, n);
}
