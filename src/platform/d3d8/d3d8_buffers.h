#pragma once

#include "platform/d3d8/d3d8_resource.h"
#include "platform/d3d8/d3d8_types.h"
#include "platform/d3d8/gl_functions.h"

#include <memory>

namespace platform {

// A vertex or index buffer: a copy in memory, which Lock hands out, and a GL buffer
// object, which Unlock fills from the locked range. A DISCARD lock (alone or with
// NOOVERWRITE) gives GL a fresh buffer at Unlock instead of waiting for draws still
// reading the old one. Made by the device (CreateVertexBuffer, CreateIndexBuffer).
class CD3DBuffer : public CD3DResource {
public:
    // offset and size 0 lock the whole buffer. One lock at a time: D3DERR_INVALIDCALL
    // for a second one, a range past the end, or an Unlock without a Lock.
    HRESULT Lock(uint32_t offset, uint32_t size, uint8_t **data, uint32_t flags);
    HRESULT Unlock();

    uint32_t Length() const { return m_length; }
    uint32_t Usage() const { return m_usage; }
    D3DPOOL Pool() const { return m_pool; }
    // The GL buffer object, 0 once the device is gone.
    GLuint Name() const { return m_name; }

protected:
    CD3DBuffer(CD3DDevice *device, GLenum target, uint32_t usage, D3DPOOL pool);
    ~CD3DBuffer() override;
    // The memory copy and the GL buffer of length bytes (contents undefined until
    // written); E_OUTOFMEMORY when either cannot be made.
    HRESULT Allocate(uint32_t length);

private:
    friend class CD3DDevice;
    void ForgetGLObjects() override;

    GLenum m_target;
    uint32_t m_usage;
    D3DPOOL m_pool;
    uint32_t m_length = 0;
    std::unique_ptr<uint8_t[]> m_memory;
    GLuint m_name = 0;
    bool m_locked = false;
    uint32_t m_lockOffset = 0;
    uint32_t m_lockSize = 0;
    uint32_t m_lockFlags = 0;
};

class CD3DVertexBuffer : public CD3DBuffer {
public:
    uint32_t FVF() const { return m_fvf; }

private:
    friend class CD3DDevice;
    CD3DVertexBuffer(CD3DDevice *device, uint32_t usage, uint32_t fvf, D3DPOOL pool);

    uint32_t m_fvf;
};

class CD3DIndexBuffer : public CD3DBuffer {
public:
    // D3DFMT_INDEX16 or D3DFMT_INDEX32.
    D3DFORMAT Format() const { return m_format; }
    int IndexSize() const { return m_format == D3DFMT_INDEX32 ? 4 : 2; }

private:
    friend class CD3DDevice;
    CD3DIndexBuffer(CD3DDevice *device, uint32_t usage, D3DFORMAT format, D3DPOOL pool);

    D3DFORMAT m_format;
};

}  // namespace platform
