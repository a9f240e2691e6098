/*
 * Fills a shared vertex buffer in batches: Begin locks the stretch at m_offset, AddVertex writes
 * positions and colours into it, and End unlocks it, draws the written triangles from m_offset and
 * moves m_offset past them. RestoreDeviceObjects must run before any batch, since Begin fails
 * without a buffer.
 */
#include "DEVICE/particle_renderer.h"

#include "COMMON/reporters.h"
#include "platform/d3d8/d3d8_device.h"

#include <cstring>

using namespace platform;

namespace {

// Every triangle's corners in the texture, the same for every particle: an equilateral
// triangle around the picture's centre.
const float kCornerUV[3][2] = {{0.5f, 0.134f}, {1.0f, 1.0f}, {0.0f, 1.0f}};

}  // namespace

CParticleRenderer::~CParticleRenderer()
{
    ReleaseBuffer();
}

int CParticleRenderer::Initialize(CD3DDevice *device, int particles)
{
    ASSERT(device);
    // 3 x particles vertices must fit the buffer, so there can be at most CAPACITY / 3 = 15000
    // particles.
    ASSERT(particles > 0 && 3 * particles <= CAPACITY);
    m_device = device;
    m_batchSize = 3 * particles;
    return 1;
}

void CParticleRenderer::ReleaseBuffer()
{
    if (m_pVertexBuffer) {
        m_pVertexBuffer->Release();
        m_pVertexBuffer = nullptr;
    }
    m_pWrite = nullptr;
    m_written = 0;
}

int CParticleRenderer::RestoreDeviceObjects(CD3DDevice *device)
{
    // Any earlier buffer is released first, so a second restore does not keep two.
    ReleaseBuffer();
    m_device = device;
    m_offset = 0;
    if (m_device->CreateVertexBuffer(CAPACITY * VERTEX_SIZE, 0, PARTICLE_VERTEX_FORMAT, D3DPOOL_MANAGED,
                                     &m_pVertexBuffer) != D3D_OK) {
        m_pVertexBuffer = nullptr;
        return 0;
    }
    uint8_t *vertices = nullptr;
    ASSERT(m_pVertexBuffer->Lock(0, 0, &vertices, 0) == D3D_OK);
    for (int i = 0; i < CAPACITY; ++i)
        std::memcpy(vertices + i * VERTEX_SIZE + 4 * sizeof(float), kCornerUV[i % 3], sizeof kCornerUV[0]);
    ASSERT(m_pVertexBuffer->Unlock() == D3D_OK);
    return 1;
}

int CParticleRenderer::InvalidateDeviceObjects()
{
    ReleaseBuffer();
    return 1;
}

int CParticleRenderer::Begin()
{
    m_written = 0;
    m_pWrite = nullptr;
    if (!m_pVertexBuffer)
        return 0;
    uint32_t offset = 0, size = 0;  // the whole buffer when the batch has no room left
    // The comparison is strict: with a batch of 3000, offset 42000 gives 45000, which is not below
    // CAPACITY, so the batch restarts at 0 and locks the whole buffer.
    if (m_offset + m_batchSize < CAPACITY) {
        offset = static_cast<uint32_t>(m_offset * VERTEX_SIZE);
        size = static_cast<uint32_t>(m_batchSize * VERTEX_SIZE);
    } else {
        m_offset = 0;
    }
    uint8_t *data = nullptr;
    if (m_pVertexBuffer->Lock(offset, size, &data, 0) != D3D_OK)
        return 0;
    m_pWrite = data;
    return 1;
}

int CParticleRenderer::End()
{
    if (!m_pWrite)
        return 0;
    // Cleared before the unlock, so a failed unlock still leaves no batch open.
    m_pWrite = nullptr;
    if (m_pVertexBuffer->Unlock() != D3D_OK)
        return 0;
    if (m_written == 0)
        return 1;
    // Draws m_written / 3 triangles starting at m_offset, the first vertex of this batch.
    int drawn = m_device->SetStreamSource(0, m_pVertexBuffer, VERTEX_SIZE) == D3D_OK &&
                m_device->DrawPrimitive(D3DPT_TRIANGLELIST, static_cast<uint32_t>(m_offset),
                                        static_cast<uint32_t>(m_written / 3)) == D3D_OK;
    // Advanced even when the draw failed, so the next batch starts after the vertices just
    // written.
    m_offset += m_written;
    m_written = 0;
    return drawn;
}
