#include "DEVICE/d3d8_render.h"

#include "platform/d3d8/d3d8_device.h"

// The 2D and 3D line batches: lines are collected in the device and drawn as one line
// list when a batch is full or flushed.

using namespace platform;

namespace {

constexpr uint32_t kLine2DFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
constexpr uint32_t kLine3DFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE;

}  // namespace

int CRendDeviceDX8::FlushLines(const void *batch, int *count, uint32_t fvf, int stride)
{
    if (*count == 0)
        return 1;
    ASSERT(device);
    HRESULT result = device->SetVertexShader(fvf);
    if (result == D3D_OK)
        result = device->DrawPrimitiveUP(D3DPT_LINELIST, static_cast<uint32_t>(*count / 2), batch,
                                         static_cast<uint32_t>(stride));
    int drawn = Succeeded(result);
    if (drawn)
        CountDraw(PRIMITIVE_LINELIST, *count / 2, *count);
    // A batch that failed to draw is lost for this frame; keeping it would leave no
    // room for the next line.
    *count = 0;
    return drawn;
}

int CRendDeviceDX8::FlushLines2D()
{
    return FlushLines(m_lines2D, &m_lines2DCount, kLine2DFormat, sizeof(t_line2d_vertex));
}

int CRendDeviceDX8::FlushLines3D()
{
    return FlushLines(m_lines3D, &m_lines3DCount, kLine3DFormat, sizeof(t_line3d_vertex));
}

int CRendDeviceDX8::AddLine2D(float x1, float y1, float x2, float y2, uint32_t color)
{
    if (m_lines2DCount + 2 >= kLineBatch)
        FlushLines2D();
    m_lines2D[m_lines2DCount++] = {x1, y1, 0, 0, color};
    m_lines2D[m_lines2DCount++] = {x2, y2, 0, 0, color};
    return m_lines2DCount;
}

int CRendDeviceDX8::AddLine3D(const float *point1, const float *point2, uint32_t color)
{
    if (m_lines3DCount + 2 >= kLineBatch)
        FlushLines3D();
    m_lines3D[m_lines3DCount++] = {point1[0], point1[1], point1[2], color};
    m_lines3D[m_lines3DCount++] = {point2[0], point2[1], point2[2], color};
    return m_lines3DCount;
}
