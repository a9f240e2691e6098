/*
 * Creates vertex and index buffers, holds the current stream, index buffer and vertex format, and
 * turns Direct3D 8 draw calls into GL fixed-function array draws. Each draw first checks the
 * primitive count and, where it can, that every vertex and index it reads lies inside its buffer.
 * BeginDraw must run before SetArrays, because SetArrays reads the stage states that BeginDraw has
 * just applied. Both steps cache what they last sent and return early when it is unchanged.
 * ForgetSentBindings clears those caches so that the next draw sends everything again.
 */
#include "platform/d3d8/d3d8_device.h"

#include <algorithm>
#include <limits>
#include <new>

// Buffers, the vertex format and draws. A draw first brings GL up to date with what
// changed since the last one (matrices, vertex processing, texture units), then points
// GL's arrays at the vertices in the current format.

namespace platform {

namespace {

// GL's primitive mode and the number of vertices (or indices) that a draw of that many primitives
// reads.
struct t_primitives {
    GLenum mode;
    uint32_t vertices;
};

// GL's mode and the vertex or index count of primitiveCount primitives; false for an
// unknown type or a count GL cannot take.
bool Primitives(D3DPRIMITIVETYPE type, uint32_t primitiveCount, t_primitives *out)
{
    // The count is widened to 64 bits so the multiply cannot wrap before the range check:
    // 0xFFFFFFFF triangles gives about 12.9 billion, which is refused.
    uint64_t n = primitiveCount;
    // Lists use a fixed number of vertices per primitive, while strips and fans share vertices: 4
    // strip triangles read 6 vertices, and 10 strip lines read 11.
    switch (type) {
    case D3DPT_POINTLIST:
        *out = {GL_POINTS, 0};
        break;
    case D3DPT_LINELIST:
        *out = {GL_LINES, 0};
        n *= 2;
        break;
    case D3DPT_LINESTRIP:
        *out = {GL_LINE_STRIP, 0};
        n += 1;
        break;
    case D3DPT_TRIANGLELIST:
        *out = {GL_TRIANGLES, 0};
        n *= 3;
        break;
    case D3DPT_TRIANGLESTRIP:
        *out = {GL_TRIANGLE_STRIP, 0};
        n += 2;
        break;
    case D3DPT_TRIANGLEFAN:
        *out = {GL_TRIANGLE_FAN, 0};
        n += 2;
        break;
    default:
        return false;
    }
    // GLsizei is signed, so anything above its maximum cannot be passed to glDrawArrays or
    // glDrawRangeElements.
    if (n > static_cast<uint64_t>(std::numeric_limits<GLsizei>::max()))
        return false;
    out->vertices = static_cast<uint32_t>(n);
    return true;
}

// The largest index, or -1 when one lies outside [minIndex, minIndex + vertexCount).
int64_t CheckIndices(const void *indices, bool wide, uint32_t count, uint32_t minIndex, uint32_t vertexCount)
{
    // 64 bits keep minIndex + vertexCount from wrapping; minIndex 10 and vertexCount 5 accept
    // indices 10 to 14.
    uint64_t end = static_cast<uint64_t>(minIndex) + vertexCount;
    uint32_t largest = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t index = wide ? static_cast<const uint32_t *>(indices)[i] : static_cast<const uint16_t *>(indices)[i];
        if (index < minIndex || index >= end)
            return -1;
        largest = index > largest ? index : largest;
    }
    // With count 0 the loop never runs, so the result is 0 rather than -1.
    return largest;
}

GLenum IndexType(D3DFORMAT format)
{
    // Any format other than INDEX32 is read as 16-bit; the callers accept only INDEX16 and
    // INDEX32.
    return format == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
}

const void *At(uintptr_t base, int offset)
{
    // With a buffer bound, base is a byte offset into that buffer; with buffer 0 it is the address
    // of the caller's vertices.
    return reinterpret_cast<const void *>(base + static_cast<uintptr_t>(offset));
}

void EnableArray(GLenum array, bool on)
{
    if (on)
        glEnableClientState(array);
    else
        glDisableClientState(array);
}

}  // namespace

HRESULT CD3DDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                                       CD3DVertexBuffer **buffer)
{
    *buffer = nullptr;
    // fvf 0 is accepted, giving a buffer with no declared format. Any other code must decode to a
    // drawable layout.
    if (!m_context || length == 0 || (fvf != 0 && !IsDrawableFVF(fvf)))
        return D3DERR_INVALIDCALL;
    // If the allocation fails, made is null, and AllocateBuffer turns that into E_OUTOFMEMORY.
    CD3DVertexBuffer *made = new (std::nothrow) CD3DVertexBuffer(this, usage, fvf, pool);
    HRESULT result = AllocateBuffer(made, length);
    *buffer = result == D3D_OK ? made : nullptr;
    return result;
}

HRESULT CD3DDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                      CD3DIndexBuffer **buffer)
{
    *buffer = nullptr;
    if (!m_context || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    CD3DIndexBuffer *made = new (std::nothrow) CD3DIndexBuffer(this, usage, format, pool);
    HRESULT result = AllocateBuffer(made, length);
    *buffer = result == D3D_OK ? made : nullptr;
    return result;
}

// On failure it releases the buffer, dropping the creator's reference, so the Create methods hand
// back null and keep nothing.
HRESULT CD3DDevice::AllocateBuffer(CD3DBuffer *buffer, uint32_t length)
{
    if (!buffer)
        return E_OUTOFMEMORY;
    HRESULT result = buffer->Allocate(length);
    if (result != D3D_OK)
        buffer->Release();
    return result;
}

HRESULT CD3DDevice::SetStreamSource(uint32_t stream, CD3DVertexBuffer *buffer, uint32_t stride)
{
    // Only stream 0 exists. A null buffer unbinds the stream and resets its stride to 0.
    if (!m_context || stream != 0 || (buffer && stride == 0))
        return D3DERR_INVALIDCALL;
    // The new buffer gets its reference before the old one loses its own, so setting the same
    // buffer twice never lets its count reach zero.
    if (buffer)
        buffer->AddRef();
    if (m_stream)
        m_stream->Release();
    m_stream = buffer;
    m_streamStride = buffer ? stride : 0;
    return D3D_OK;
}

HRESULT CD3DDevice::SetIndices(CD3DIndexBuffer *buffer, uint32_t baseVertex)
{
    if (!m_context)
        return D3DERR_INVALIDCALL;
    if (buffer)
        buffer->AddRef();
    if (m_indices)
        m_indices->Release();
    m_indices = buffer;
    // The base vertex is kept even when buffer is null. Only DrawIndexedPrimitive reads it.
    m_baseVertex = baseVertex;
    return D3D_OK;
}

HRESULT CD3DDevice::SetVertexShader(uint32_t fvf)
{
    if (!m_context || (fvf != 0 && !IsDrawableFVF(fvf)))
        return D3DERR_INVALIDCALL;
    // The layout is decoded again only on a change. fvf 0 leaves an empty layout, and BeginDraw
    // refuses to draw with it.
    if (fvf != m_fvf) {
        m_fvf = fvf;
        m_layout = DecodeFVF(fvf);
    }
    return D3D_OK;
}

HRESULT CD3DDevice::GetVertexShader(uint32_t *fvf)
{
    *fvf = m_fvf;
    return D3D_OK;
}

HRESULT CD3DDevice::DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount)
{
    t_primitives primitives;
    if (!m_stream || !m_stream->Name() || !Primitives(type, primitiveCount, &primitives))
        return D3DERR_INVALIDCALL;
    // The check covers the bytes up to the end of the last vertex, at the stream stride. For start
    // 10, 6 vertices and stride 32, that is 16 * 32 = 512 bytes, which must not exceed the buffer
    // length.
    uint64_t end = (static_cast<uint64_t>(startVertex) + primitives.vertices) * m_streamStride;
    if (end > m_stream->Length())
        return D3DERR_INVALIDCALL;
    HRESULT result = BeginDraw(m_streamStride);
    if (result != D3D_OK)
        return result;
    // The arrays start at offset 0, and glDrawArrays is given startVertex as the first vertex.
    SetArrays(m_stream->Name(), 0, m_streamStride);
    glDrawArrays(primitives.mode, static_cast<GLint>(startVertex), static_cast<GLsizei>(primitives.vertices));
    return D3D_OK;
}

HRESULT CD3DDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, uint32_t minIndex, uint32_t vertexCount,
                                         uint32_t startIndex, uint32_t primitiveCount)
{
    t_primitives primitives;
    if (!m_stream || !m_stream->Name() || !m_indices || !m_indices->Name() || vertexCount == 0 ||
        !Primitives(type, primitiveCount, &primitives))
        return D3DERR_INVALIDCALL;
    uint32_t indexSize = static_cast<uint32_t>(m_indices->IndexSize());
    // The indices this draw reads must lie inside the index buffer. For example, startIndex 30
    // with 12 16-bit indices needs 84 bytes.
    if ((static_cast<uint64_t>(startIndex) + primitives.vertices) * indexSize > m_indices->Length())
        return D3DERR_INVALIDCALL;
    // GL would read past the vertex buffer for an index beyond it; Direct3D leaves
    // that undefined, this layer refuses it.
    const uint8_t *indices = m_indices->m_memory.get() + static_cast<uint64_t>(startIndex) * indexSize;
    // The indices are checked in the buffer's memory copy before GL reads them. largest is tested
    // for -1 first, so the overflowing end is never relied on.
    int64_t largest = CheckIndices(indices, indexSize == 4, primitives.vertices, minIndex, vertexCount);
    // The last vertex read is baseVertex + largest: base 100, largest 19 and stride 24 need 120 *
    // 24 = 2880 bytes.
    uint64_t end = (static_cast<uint64_t>(m_baseVertex) + static_cast<uint64_t>(largest) + 1) * m_streamStride;
    if (largest < 0 || end > m_stream->Length())
        return D3DERR_INVALIDCALL;
    HRESULT result = BeginDraw(m_streamStride);
    if (result != D3D_OK)
        return result;
    // GL 2.1 has no base vertex: the arrays start at it instead.
    SetArrays(m_stream->Name(), static_cast<uintptr_t>(m_baseVertex) * m_streamStride, m_streamStride);
    // The element buffer stays bound only for this call. Afterwards it is unbound so that a later
    // DrawIndexedPrimitiveUP's index pointer is read as client memory.
    g_GL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices->Name());
    // The index range given to GL is inclusive. The last argument is a byte offset into the bound
    // element buffer, not a pointer.
    g_GL.DrawRangeElements(primitives.mode, minIndex, minIndex + vertexCount - 1,
                           static_cast<GLsizei>(primitives.vertices), IndexType(m_indices->Format()),
                           reinterpret_cast<const void *>(static_cast<uintptr_t>(startIndex) * indexSize));
    g_GL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return D3D_OK;
}

HRESULT CD3DDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void *vertices,
                                    uint32_t stride)
{
    t_primitives primitives;
    // Caller memory has no known size, so it must hold primitives.vertices * stride bytes.
    if (!vertices || stride == 0 || !Primitives(type, primitiveCount, &primitives))
        return D3DERR_INVALIDCALL;
    HRESULT result = BeginDraw(stride);
    if (result != D3D_OK)
        return result;
    // Buffer 0 makes GL read the arrays straight from the caller's pointer.
    SetArrays(0, reinterpret_cast<uintptr_t>(vertices), stride);
    glDrawArrays(primitives.mode, 0, static_cast<GLsizei>(primitives.vertices));
    return D3D_OK;
}

HRESULT CD3DDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minIndex, uint32_t vertexCount,
                                           uint32_t primitiveCount, const void *indices, D3DFORMAT indexFormat,
                                           const void *vertices, uint32_t stride)
{
    t_primitives primitives;
    if (!vertices || !indices || stride == 0 || vertexCount == 0 ||
        (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32) ||
        !Primitives(type, primitiveCount, &primitives))
        return D3DERR_INVALIDCALL;
    // The caller's vertices end at minIndex + vertexCount; GL must not read past them.
    if (CheckIndices(indices, indexFormat == D3DFMT_INDEX32, primitives.vertices, minIndex, vertexCount) < 0)
        return D3DERR_INVALIDCALL;
    HRESULT result = BeginDraw(stride);
    if (result != D3D_OK)
        return result;
    SetArrays(0, reinterpret_cast<uintptr_t>(vertices), stride);
    // No element buffer is bound here, so GL reads the indices from the caller's pointer.
    g_GL.DrawRangeElements(primitives.mode, minIndex, minIndex + vertexCount - 1,
                           static_cast<GLsizei>(primitives.vertices), IndexType(indexFormat), indices);
    return D3D_OK;
}

// It fails with INVALIDCALL when a simulated failure is pending, when there is no context or
// format, or when the stride is shorter than one vertex of the format. Otherwise it applies
// matrices, vertex processing and the dirty texture stages.
HRESULT CD3DDevice::BeginDraw(uint32_t stride)
{
    // A simulated failure is used up before any other check, one per draw.
    if (m_drawFailures > 0) {
        --m_drawFailures;
        return D3DERR_INVALIDCALL;
    }
    if (!m_context || m_fvf == 0 || stride < static_cast<uint32_t>(m_layout.stride))
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    if (m_handover.IsDue(CGLHandover::Clock::now()))
        glFlush();
    bool pretransformed = (m_fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
    // Matrices are sent again when they have not been sent yet, or when the vertices switch
    // between pretransformed and transformed.
    if (!m_projectionSent || !m_modelviewSent || pretransformed != m_pretransformedSent)
        ApplyMatrices(pretransformed);
    ApplyVertexProcessing(pretransformed);

    // Direct3D stops at the first stage whose colour operation is DISABLE.
    bool enabled = true;
    // Once one stage is DISABLE, enabled stays false for every later stage. Those stages are still
    // applied when dirty, but get no texture or texture matrix.
    for (uint32_t stage = 0; stage < m_textureUnits; ++stage) {
        enabled = enabled && m_stageStates[stage][D3DTSS_COLOROP] != D3DTOP_DISABLE;
        if (m_dirtyStages & (1u << stage))
            ApplyStage(stage, enabled);
        if (!enabled)
            continue;
        // The stage's texture may have changed without a change of its states.
        BindStageTexture(stage);
        uint32_t index = m_stageStates[stage][D3DTSS_TEXCOORDINDEX];
        int generated = (index & D3DTSS_TCI_MODEMASK) != D3DTSS_TCI_PASSTHRU;
        int set = static_cast<int>(index & ~D3DTSS_TCI_MODEMASK);
        // Generated coordinates, or a set the format does not have, use a 3-component matrix.
        // Otherwise the matrix matches the set's size; with sets of sizes 2 and 3 and index 1, it
        // uses 3.
        ApplyTextureMatrix(stage, generated || set >= m_layout.tex_sets ? 3 : m_layout.tex_size[set]);
    }
    // If BeginDraw returns early, the dirty mask is left as it is, so the stages are applied on
    // the next successful draw.
    m_dirtyStages = 0;
    ++m_drawCount;
    return D3D_OK;
}

void CD3DDevice::ApplyVertexProcessing(bool pretransformed)
{
    // Pretransformed vertices are never lit or clipped.
    bool lit = !pretransformed && m_renderStates[D3DRS_LIGHTING];
    uint32_t clipPlanes = pretransformed ? 0 : m_renderStates[D3DRS_CLIPPLANEENABLE];
    uint32_t parts = m_fvf & (D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR);
    // These five values decide every GL call below. The specular enable is shifted into bits above
    // the specular source so both fit in one entry.
    const uint32_t key[5] = {lit ? 1u : 0u, clipPlanes, parts, m_renderStates[D3DRS_DIFFUSEMATERIALSOURCE],
                             m_renderStates[D3DRS_SPECULARMATERIALSOURCE] | (m_renderStates[D3DRS_SPECULARENABLE] << 8)};
    // m_vertexSent false forces a resend even when the key matches.
    if (m_vertexSent && std::equal(key, key + 5, m_vertexKey))
        return;
    std::copy(key, key + 5, m_vertexKey);
    m_vertexSent = true;

    if (lit)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
    // Bit n of CLIPPLANEENABLE drives plane n. Planes not set are disabled explicitly, so planes
    // left on by earlier state turn off.
    for (uint32_t plane = 0; plane < kMaxClipPlanes; ++plane) {
        if (clipPlanes & (1u << plane))
            glEnable(GL_CLIP_PLANE0 + plane);
        else
            glDisable(GL_CLIP_PLANE0 + plane);
    }

    // GL's material can follow only the primary colour, which is Direct3D's first
    // vertex colour (diffuse); a source that names the second (specular) colour takes
    // the material instead.
    bool hasDiffuse = (parts & D3DFVF_DIFFUSE) != 0;
    // Only lit vertices that carry a diffuse colour can track it. When both sources name COLOR1,
    // diffuse wins.
    GLenum tracked = 0;
    if (lit && hasDiffuse && m_renderStates[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1)
        tracked = GL_DIFFUSE;
    else if (lit && hasDiffuse && m_renderStates[D3DRS_SPECULARMATERIALSOURCE] == D3DMCS_COLOR1)
        tracked = GL_SPECULAR;
    // Earlier tracking wrote vertex colours into GL's material.
    glDisable(GL_COLOR_MATERIAL);
    ApplyMaterial();
    // The tracked property is set before tracking is enabled.
    if (tracked) {
        glColorMaterial(GL_FRONT_AND_BACK, tracked);
        glEnable(GL_COLOR_MATERIAL);
    }
    // Direct3D's defaults for what the format lacks: opaque white, no normal.
    if (!hasDiffuse)
        glColor4f(1, 1, 1, 1);
    // Without a normal array, GL uses this current normal for every vertex.
    if (!(parts & D3DFVF_NORMAL))
        glNormal3f(0, 0, 0);
    // Unlit vertices get their specular colour added when specular is enabled; lit
    // ones get the computed highlight through GL's separate specular colour.
    if (!lit && (parts & D3DFVF_SPECULAR) && m_renderStates[D3DRS_SPECULARENABLE])
        glEnable(GL_COLOR_SUM);
    else
        glDisable(GL_COLOR_SUM);
}

// The sent flag is compared too, so a cache cleared by ForgetSentBindings never matches a wanted
// binding.
bool CD3DDevice::t_array_binding::operator==(const t_array_binding &other) const
{
    return sent == other.sent && buffer == other.buffer && base == other.base && stride == other.stride &&
           fvf == other.fvf && std::equal(coordinateSets, coordinateSets + kTextureStages, other.coordinateSets);
}

// It works out which vertex set each texture unit reads, compares the whole binding with the last
// one sent, and only on a difference rebinds the buffer and sets every client array.
void CD3DDevice::SetArrays(GLuint buffer, uintptr_t base, uint32_t stride)
{
    // Which coordinate set each unit reads from the vertices, if any.
    t_array_binding wanted = {true, buffer, base, stride, m_fvf, {}};
    bool enabled = true;
    // All kTextureStages entries are filled, with -1 beyond m_textureUnits, so the comparison sees
    // a stable value for every entry.
    for (uint32_t stage = 0; stage < kTextureStages; ++stage) {
        enabled = enabled && stage < m_textureUnits && m_stageStates[stage][D3DTSS_COLOROP] != D3DTOP_DISABLE;
        uint32_t index = m_stageStates[stage][D3DTSS_TEXCOORDINDEX];
        int set = static_cast<int>(index & ~D3DTSS_TCI_MODEMASK);
        // Only an enabled stage in passthrough mode whose set exists reads vertex coordinates.
        // Index 1 with two sets gives set 1; with one set it gives -1.
        bool fromVertex = enabled && (index & D3DTSS_TCI_MODEMASK) == D3DTSS_TCI_PASSTHRU && set < m_layout.tex_sets;
        wanted.coordinateSets[stage] = static_cast<int8_t>(fromVertex ? set : -1);
    }
    // GL keeps the arrays, and the buffer they are in, from one draw to the next.
    if (wanted == m_arrays)
        return;
    m_arrays = wanted;

    // Each pointer call records the buffer bound at that moment, so the buffer must be bound
    // before the pointers are set.
    g_GL.BindBuffer(GL_ARRAY_BUFFER, buffer);
    GLsizei step = static_cast<GLsizei>(stride);
    glEnableClientState(GL_VERTEX_ARRAY);
    // Only x, y and z are read. An XYZRHW w, or blend weights, lie between this and the next
    // part's offset.
    glVertexPointer(3, GL_FLOAT, step, At(base, 0));
    EnableArray(GL_NORMAL_ARRAY, m_layout.normal >= 0);
    if (m_layout.normal >= 0)
        glNormalPointer(GL_FLOAT, step, At(base, m_layout.normal));
    // Direct3D's colours are bytes B, G, R, A.
    EnableArray(GL_COLOR_ARRAY, m_layout.diffuse >= 0);
    if (m_layout.diffuse >= 0)
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, step, At(base, m_layout.diffuse));
    EnableArray(GL_SECONDARY_COLOR_ARRAY, m_layout.specular >= 0);
    if (m_layout.specular >= 0)
        g_GL.SecondaryColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, step, At(base, m_layout.specular));

    // Each unit's coordinate array is chosen through the client-active unit, and the last unit
    // stays client-active afterwards.
    for (uint32_t stage = 0; stage < m_textureUnits; ++stage) {
        int set = wanted.coordinateSets[stage];
        g_GL.ClientActiveTexture(GL_TEXTURE0 + stage);
        EnableArray(GL_TEXTURE_COORD_ARRAY, set >= 0);
        if (set >= 0)
            glTexCoordPointer(m_layout.tex_size[set], GL_FLOAT, step, At(base, m_layout.tex_offset[set]));
    }
    // Unbinding is safe because each pointer keeps the buffer it was set with.
    g_GL.BindBuffer(GL_ARRAY_BUFFER, 0);
}

// After this call, the next draw sends its texture unit bindings and client arrays again instead
// of trusting the cache.
void CD3DDevice::ForgetSentBindings()
{
    for (t_unit_binding &binding : m_unitBindings)
        binding = {};
    m_arrays.sent = false;
}

// The next drawFailures draws fail in BeginDraw, one per draw; zero or a negative count makes none
// fail.
void CD3DDevice::SimulateDrawFailures(int drawFailures)
{
    m_drawFailures = drawFailures;
}

}  // namespace platform
