/*
 * Turns the engine's vertex-flag words into Direct3D flexible vertex formats, and creates, locks,
 * binds and releases vertex and index buffers through small heap handles. Each create function
 * maps creation flags to a usage and a pool, sizes the buffer from the count and item size, and
 * returns a handle. The matching release function frees that handle together with the device
 * buffer. Lock and unlock always cover the whole buffer. Every bind goes through SetStreamSource
 * or SetIndices, which count each call in the render statistics.
 */
#include "DEVICE/d3d8_render.h"

#include "platform/d3d8/d3d8_device.h"
#include "platform/d3d8/d3d8_errors.h"
#include "platform/d3dx/d3dx_fvf.h"

#include <bitset>
#include <cstdint>

// Vertex formats, vertex and index buffers and their binding.

using namespace platform;

namespace {

// Dynamic and write-only map one to one; any other creation bit adds no usage.
uint32_t BufferUsage(unsigned flags)
{
    uint32_t usage = 0;
    if (flags & BUFFERFLAG_DYNAMIC)
        usage |= D3DUSAGE_DYNAMIC;
    if (flags & BUFFERFLAG_WRITEONLY)
        usage |= D3DUSAGE_WRITEONLY;
    return usage;
}

// Only BUFFERFLAG_MANAGED chooses the managed pool; every other buffer goes to the default pool.
D3DPOOL BufferPool(unsigned flags)
{
    return (flags & BUFFERFLAG_MANAGED) ? D3DPOOL_MANAGED : D3DPOOL_DEFAULT;
}

uint32_t LockFlags(int discard)
{
    // Without discard only NOSYSLOCK is passed; with it, DISCARD and NOOVERWRITE are both added.
    return D3DLOCK_NOSYSLOCK | (discard ? D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE : 0);
}

// The byte length of count items, 0 when it is no length a buffer can have.
uint32_t BufferLength(int count, int itemSize)
{
    // Multiplies in 64 bits so the range check sees the true product: 1000 items of 24 bytes give
    // 24000, while 200000000 items of 32 bytes give 6400000000, above UINT32_MAX, and so 0, as
    // does any count of 0 or less.
    uint64_t length = static_cast<uint64_t>(count) * static_cast<uint64_t>(itemSize);
    return count > 0 && length <= UINT32_MAX ? static_cast<uint32_t>(length) : 0;
}

}  // namespace

uint32_t CRendDeviceDX8::ConvertVertexFlags(uint32_t vertexFlags)
{
    uint32_t fvf = 0;
    if (vertexFlags & VERTEXFLAG_DIFFUSE)
        fvf |= D3DFVF_DIFFUSE;
    if (vertexFlags & VERTEXFLAG_NORMAL)
        fvf |= D3DFVF_NORMAL;
    if (vertexFlags & VERTEXFLAG_SPECULAR)
        fvf |= D3DFVF_SPECULAR;
    if (vertexFlags & VERTEXFLAG_XYZ)
        fvf |= D3DFVF_XYZ;
    if (vertexFlags & VERTEXFLAG_XYZRHW)
        fvf |= D3DFVF_XYZRHW;
    // The weight code is OR-ed with the position code, as the table has it.
    size_t weights = std::bitset<32>(vertexFlags & VERTEXFLAG_WEIGHTS).count();
    // Each set weight bit counts once, and the codes XYZB1 to XYZB5 are 2 apart, so two weight
    // bits give XYZB1 + 2, which is XYZB2.
    if (weights)
        fvf |= D3DFVF_XYZB1 + 2 * static_cast<uint32_t>(weights - 1);
    // The texture-set count is the number of set bits, whichever bits they are: two set-flag bits
    // store 2 in the TEXCOUNT field.
    size_t sets = std::bitset<32>(vertexFlags & VERTEXFLAG_TEXSETS).count();
    return fvf | static_cast<uint32_t>(sets) << D3DFVF_TEXCOUNT_SHIFT;
}

uint32_t CRendDeviceDX8::TexCoordSizeFlag(int set, int components)
{
    ASSERT(set >= 0 && set < 8);
    // Each set has a 2-bit size field starting at bit 16, so set 1 uses bits 18 and 19.
    int shift = 2 * set + 16;
    switch (components) {
    case 1:
        return D3DFVF_TEXTUREFORMAT1 << shift;
    case 2:
        // Two components is the default size, which is encoded as no bits at all.
        return 0;
    case 3:
        return D3DFVF_TEXTUREFORMAT3 << shift;
    case 4:
        return D3DFVF_TEXTUREFORMAT4 << shift;
    default:
        ASSERT(0);
    }
}

t_dx8_vbuffer *CRendDeviceDX8::InitVertexBuffer(int count, uint32_t vertexFlags, unsigned creationFlags)
{
    static const char *const kPrefix = "CRendDeviceDX8::InitVertexBuffer():";
    ASSERT(device);
    uint32_t fvf = ConvertVertexFlags(vertexFlags);
    // The stride comes from the converted format and is kept in the handle, so SetVertexBuffer can
    // bind with it later.
    int stride = static_cast<int>(D3DXGetFVFVertexSize(fvf));
    uint32_t usage = BufferUsage(creationFlags);
    CD3DVertexBuffer *buffer = nullptr;
    HRESULT result = device->CreateVertexBuffer(BufferLength(count, stride), usage, fvf, BufferPool(creationFlags),
                                                &buffer);
    // On failure the prefix and error are logged and no handle is made.
    if (!Succeeded(kPrefix, result))
        return nullptr;
    t_dx8_vbuffer *h_buffer;
    ASSERT((h_buffer = new t_dx8_vbuffer));
    *h_buffer = {buffer, count, stride, fvf, usage};
    return h_buffer;
}

int CRendDeviceDX8::ReleaseVertexBuffer(t_dx8_vbuffer *h_buffer)
{
    ASSERT((h_buffer));
    ASSERT((h_buffer->vbuffer));
    // The device buffer is released before the handle is freed; neither may be used afterwards.
    h_buffer->vbuffer->Release();
    delete h_buffer;
    return 1;
}

void *CRendDeviceDX8::LockVertexBuffer(t_dx8_vbuffer *buffer, int discard)
{
    uint8_t *data = nullptr;
    // Offset 0 with size 0 locks the whole buffer; a failed lock is logged and gives nullptr.
    HRESULT result = buffer->vbuffer->Lock(0, 0, &data, LockFlags(discard));
    return Succeeded("CRendDeviceDX8::LockVertexBuffer():", result) ? data : nullptr;
}

int CRendDeviceDX8::UnlockVertexBuffer(t_dx8_vbuffer *buffer)
{
    return Succeeded("CRendDeviceDX8::UnlockVertexBuffer():", buffer->vbuffer->Unlock());
}

t_dx8_ibuffer *CRendDeviceDX8::CreateIndexBuffer(int count, unsigned creationFlags)
{
    static const char *const kPrefix = "CRendDeviceDX8::CreateIndexBuffer():";
    ASSERT(device);
    // Indices are 16-bit unless BUFFERFLAG_INDEX32 is set: 300 indices take 600 bytes, or 1200 as
    // 32-bit.
    int is32 = (creationFlags & BUFFERFLAG_INDEX32) ? 1 : 0;
    uint32_t usage = BufferUsage(creationFlags);
    CD3DIndexBuffer *buffer = nullptr;
    HRESULT result = device->CreateIndexBuffer(BufferLength(count, is32 ? 4 : 2), usage,
                                               is32 ? D3DFMT_INDEX32 : D3DFMT_INDEX16, BufferPool(creationFlags),
                                               &buffer);
    if (!Succeeded(kPrefix, result))
        return nullptr;
    t_dx8_ibuffer *h_buffer;
    ASSERT((h_buffer = new t_dx8_ibuffer));
    *h_buffer = {buffer, count, is32, usage};
    return h_buffer;
}

int CRendDeviceDX8::ReleaseIndexBuffer(t_dx8_ibuffer *h_buffer)
{
    ASSERT((h_buffer));
    ASSERT((h_buffer->ibuffer));
    h_buffer->ibuffer->Release();
    delete h_buffer;
    return 1;
}

void *CRendDeviceDX8::LockIndexBuffer(t_dx8_ibuffer *buffer, int discard)
{
    uint8_t *data = nullptr;
    HRESULT result = buffer->ibuffer->Lock(0, 0, &data, LockFlags(discard));
    return Succeeded("CRendDeviceDX8::LockIndexBuffer():", result) ? data : nullptr;
}

int CRendDeviceDX8::UnlockIndexBuffer(t_dx8_ibuffer *buffer)
{
    return Succeeded("CRendDeviceDX8::UnlockIndexBuffer():", buffer->ibuffer->Unlock());
}

int CRendDeviceDX8::SetVertexBuffer(int stream, t_dx8_vbuffer *buffer)
{
    // A null handle always unbinds stream 0, whatever stream was asked for.
    if (!buffer)
        return SetStreamSource(0, nullptr, 0);
    return SetStreamSource(stream, buffer->vbuffer, buffer->stride);
}

int CRendDeviceDX8::SetIndexBuffer(t_dx8_ibuffer *buffer, int baseVertex)
{
    return SetIndices(buffer ? buffer->ibuffer : nullptr, baseVertex);
}

int CRendDeviceDX8::SetStreamSource(int stream, CD3DVertexBuffer *buffer, int stride)
{
    ASSERT(device);
    // The count goes up before the call, so failed binds are counted too.
    ++m_renderStats.stream_binds;
    return Succeeded(device->SetStreamSource(static_cast<uint32_t>(stream), buffer, static_cast<uint32_t>(stride)));
}

int CRendDeviceDX8::SetIndices(CD3DIndexBuffer *buffer, int baseVertex)
{
    ASSERT(device);
    ++m_renderStats.index_buffer_binds;
    return Succeeded(device->SetIndices(buffer, static_cast<uint32_t>(baseVertex)));
}

uint32_t CRendDeviceDX8::ReleaseBuffer(CD3DResource *object)
{
    // Gives whatever the resource's Release returns.
    return object->Release();
}
