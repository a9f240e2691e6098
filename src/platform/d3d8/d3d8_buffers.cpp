/*
 * Keeps a full copy of each buffer in memory and a GL buffer object. Lock hands out a pointer into
 * the copy and records the range and flags; Unlock uploads from it. GL calls are skipped when
 * Device() is null, and ForgetGLObjects zeroes the name so the destructor does not delete a GL
 * object that is already gone.
 */
#include "platform/d3d8/d3d8_buffers.h"

#include "platform/d3d8/d3d8_device.h"

#include <new>

namespace platform {

CD3DBuffer::CD3DBuffer(CD3DDevice *device, GLenum target, uint32_t usage, D3DPOOL pool)
    : CD3DResource(device), m_target(target), m_usage(usage), m_pool(pool)
{
}

CD3DBuffer::~CD3DBuffer()
{
    if (m_name && Device())
        g_GL.DeleteBuffers(1, &m_name);
}

void CD3DBuffer::ForgetGLObjects()
{
    m_name = 0;
}

HRESULT CD3DBuffer::Allocate(uint32_t length)
{
    // The nothrow new leaves the pointer null on failure, which gives E_OUTOFMEMORY; m_length is
    // set only after this succeeds.
    m_memory.reset(new (std::nothrow) uint8_t[length]);
    if (!m_memory || !Device())
        return E_OUTOFMEMORY;
    m_length = length;
    // Older errors are drained, so the check after BufferData sees only this allocation.
    while (glGetError() != GL_NO_ERROR) {
    }
    g_GL.GenBuffers(1, &m_name);
    g_GL.BindBuffer(m_target, m_name);
    // Null data reserves the storage and leaves its contents undefined.
    g_GL.BufferData(m_target, length, nullptr, (m_usage & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    bool made = glGetError() == GL_NO_ERROR;
    g_GL.BindBuffer(m_target, 0);
    return made ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT CD3DBuffer::Lock(uint32_t offset, uint32_t size, uint8_t **data, uint32_t flags)
{
    // Checking offset against m_length first keeps m_length - offset from wrapping below.
    if (m_locked || !data || offset > m_length)
        return D3DERR_INVALIDCALL;
    if (size == 0)
        size = m_length - offset;
    // With length 100 and offset 40, size 0 becomes 60, while size 70 exceeds 60 and is refused.
    if (size > m_length - offset)
        return D3DERR_INVALIDCALL;
    m_locked = true;
    m_lockOffset = offset;
    m_lockSize = size;
    m_lockFlags = flags;
    *data = m_memory.get() + offset;
    return D3D_OK;
}

HRESULT CD3DBuffer::Unlock()
{
    if (!m_locked)
        return D3DERR_INVALIDCALL;
    m_locked = false;
    // A read-only lock uploads nothing; without a GL buffer only the memory copy changes.
    if ((m_lockFlags & D3DLOCK_READONLY) || !m_name || !Device())
        return D3D_OK;
    g_GL.BindBuffer(m_target, m_name);
    if (m_lockFlags & D3DLOCK_DISCARD) {
        // DISCARD gives GL the whole buffer from the memory copy, whatever range was locked.
        g_GL.BufferData(m_target, m_length, m_memory.get(),
                        (m_usage & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    } else {
        // Otherwise only the locked range is copied into the existing storage.
        g_GL.BufferSubData(m_target, m_lockOffset, m_lockSize, m_memory.get() + m_lockOffset);
    }
    g_GL.BindBuffer(m_target, 0);
    return D3D_OK;
}

CD3DVertexBuffer::CD3DVertexBuffer(CD3DDevice *device, uint32_t usage, uint32_t fvf, D3DPOOL pool)
    : CD3DBuffer(device, GL_ARRAY_BUFFER, usage, pool), m_fvf(fvf)
{
}

CD3DIndexBuffer::CD3DIndexBuffer(CD3DDevice *device, uint32_t usage, D3DFORMAT format, D3DPOOL pool)
    : CD3DBuffer(device, GL_ELEMENT_ARRAY_BUFFER, usage, pool), m_format(format)
{
}

}  // namespace platform
