#pragma once

#include <cstdint>
#include <cstring>

namespace platform {
class CD3DDevice;
class CD3DVertexBuffer;
}  // namespace platform

// The one vertex buffer through which every particle system draws its triangles, in
// batches: each batch locks only its own stretch of the buffer and is drawn as one
// triangle list; when the buffer has no room left for a batch, drawing starts again at
// its beginning. Texture coordinates are written once, when the buffer is made, so a
// particle only writes positions and colours. It draws through the Direct3D device
// directly; the caller sets the vertex format (PARTICLE_VERTEX_FORMAT), texture and
// blending. Operations return 1 on success. Main thread only.
class CParticleRenderer {
public:
    // Direct3D's XYZ | DIFFUSE | TEX1: x, y, z, colour, u, v. A Direct3D code, given to
    // the device as it is: through ConvertVertexFlags it would mean other fields (the
    // engine's flags for this layout are 0x409).
    static constexpr uint32_t PARTICLE_VERTEX_FORMAT = 0x142;
    static constexpr int VERTEX_SIZE = 24;
    static constexpr int CAPACITY = 45000;  // vertices

    CParticleRenderer() = default;
    virtual ~CParticleRenderer();  // ReleaseBuffer
    CParticleRenderer(const CParticleRenderer &) = delete;
    CParticleRenderer &operator=(const CParticleRenderer &) = delete;

    // Batches of 3 x particles vertices (particles triangles, at most CAPACITY / 3) on
    // the device, which must not be null. 1.
    virtual int Initialize(platform::CD3DDevice *device, int particles);
    virtual void ReleaseBuffer();
    // Makes the buffer and its texture coordinates; 0 when the buffer cannot be made.
    virtual int RestoreDeviceObjects(platform::CD3DDevice *device);
    // Releases the buffer, before a reset of the device. 1.
    virtual int InvalidateDeviceObjects();
    // Opens a batch; 0, with nothing open, when there is no buffer or it cannot be locked.
    virtual int Begin();
    // Draws what the batch holds; 1 when nothing was written or the draw succeeded.
    virtual int End();

    // One vertex of the open batch; a full batch is drawn and the next opened. 0 when
    // no batch is open, and the vertex is dropped.
    int AddVertex(const float position[3], uint32_t color)
    {
        if (!m_pWrite)
            return 0;
        // u and v, the vertex's last 8 bytes, stay as written at creation.
        std::memcpy(m_pWrite, position, 3 * sizeof(float));
        std::memcpy(m_pWrite + 3 * sizeof(float), &color, sizeof color);
        m_pWrite += VERTEX_SIZE;
        if (++m_written == m_batchSize) {
            End();
            Begin();
        }
        return 1;
    }

protected:
    platform::CD3DDevice *m_device = nullptr;
    platform::CD3DVertexBuffer *m_pVertexBuffer = nullptr;
    int m_batchSize = 0;  // vertices
    int m_offset = 0;     // the open batch's first vertex
    uint8_t *m_pWrite = nullptr;  // the next vertex of the open batch; null when none is open
    int m_written = 0;    // vertices in the open batch
};
