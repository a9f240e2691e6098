#include "platform/d3d8/d3d8_device.h"

#include <cstring>

// Transforms. Direct3D transforms row vectors (p' = p M) and GL column vectors
// (p' = M p) from the same 16 floats, so a matrix loads unchanged and GL's products
// run in the opposite order: the modelview is view times world in GL's order.

namespace platform {

namespace {

// Direct3D puts pixel centres on whole coordinates, GL half a pixel further. The shift
// is a little less than half a pixel, so that an edge through pixel centres falls as
// Direct3D's top-left rule has it: the top and left edges are in, the others out.
constexpr float kCentreShift = 0.5f - 1.0f / 64;

// Turns Direct3D's clip space into GL's: depth 0..w becomes -w..w, and points move by
// the centre shift in pixels. Column-major.
void ClipAdjustment(int width, int height, GLfloat out[16])
{
    const GLfloat adjustment[16] = {
        1, 0, 0, 0,  //
        0, 1, 0, 0,  //
        0, 0, 2, 0,  //
        2 * kCentreShift / width, -2 * kCentreShift / height, -1, 1,
    };
    for (int i = 0; i < 16; ++i)
        out[i] = adjustment[i];
}

// Pre-transformed vertices: x and y in pixels from the top-left, z the window depth
// 0..1, with the centre shift. Column-major.
void PixelProjection(int width, int height, GLfloat out[16])
{
    const GLfloat projection[16] = {
        2.0f / width, 0, 0, 0,  //
        0, -2.0f / height, 0, 0,  //
        0, 0, 2, 0,  //
        2 * kCentreShift / width - 1, 1 - 2 * kCentreShift / height, -1, 1,
    };
    for (int i = 0; i < 16; ++i)
        out[i] = projection[i];
}

}  // namespace

HRESULT CD3DDevice::SetTransform(D3DTRANSFORMSTATETYPE type, const t_d3d_matrix &matrix)
{
    if (!m_context)
        return D3DERR_INVALIDCALL;
    // Many draws in a row set the matrix they already have.
    auto same = [&matrix](const t_d3d_matrix &current) {
        return std::memcmp(&current, &matrix, sizeof matrix) == 0;
    };
    switch (type) {
    case D3DTS_WORLD:
        if (!same(m_world)) {
            m_world = matrix;
            m_modelviewSent = false;
        }
        break;
    case D3DTS_PROJECTION:
        if (!same(m_projection)) {
            m_projection = matrix;
            m_projectionSent = false;
        }
        break;
    case D3DTS_VIEW:
        m_view = matrix;
        MakeCurrent();
        SendLightsAndPlanes();
        m_modelviewSent = false;
        break;
    default:
        if (type < D3DTS_TEXTURE0 || type >= D3DTS_TEXTURE0 + kTextureStages)
            return D3DERR_INVALIDCALL;
        m_textureMatrices[type - D3DTS_TEXTURE0] = matrix;
        m_textureMatrixKey[type - D3DTS_TEXTURE0] = ~0u;
        break;
    }
    return D3D_OK;
}

HRESULT CD3DDevice::GetTransform(D3DTRANSFORMSTATETYPE type, t_d3d_matrix *matrix)
{
    switch (type) {
    case D3DTS_WORLD:
        *matrix = m_world;
        return D3D_OK;
    case D3DTS_PROJECTION:
        *matrix = m_projection;
        return D3D_OK;
    case D3DTS_VIEW:
        *matrix = m_view;
        return D3D_OK;
    default:
        if (type < D3DTS_TEXTURE0 || type >= D3DTS_TEXTURE0 + kTextureStages)
            return D3DERR_INVALIDCALL;
        *matrix = m_textureMatrices[type - D3DTS_TEXTURE0];
        return D3D_OK;
    }
}

void CD3DDevice::ApplyMatrices(bool pretransformed)
{
    if (pretransformed != m_pretransformedSent)
        m_projectionSent = m_modelviewSent = false;
    // Only what changed: a new world must not make GL take the projection again.
    if (!m_projectionSent) {
        GLfloat matrix[16];
        glMatrixMode(GL_PROJECTION);
        if (pretransformed) {
            PixelProjection(m_params.back_buffer_width, m_params.back_buffer_height, matrix);
            glLoadMatrixf(matrix);
        } else {
            ClipAdjustment(m_params.back_buffer_width, m_params.back_buffer_height, matrix);
            glLoadMatrixf(matrix);
            glMultMatrixf(&m_projection.m[0][0]);
        }
        glMatrixMode(GL_MODELVIEW);
    }
    if (!m_modelviewSent) {
        if (pretransformed) {
            glLoadIdentity();
        } else {
            glLoadMatrixf(&m_view.m[0][0]);
            glMultMatrixf(&m_world.m[0][0]);
        }
    }
    m_projectionSent = m_modelviewSent = true;
    m_pretransformedSent = pretransformed;
}

void CD3DDevice::ApplyTextureMatrix(uint32_t stage, int inputSize)
{
    uint32_t flags = m_stageStates[stage][D3DTSS_TEXTURETRANSFORMFLAGS];
    uint32_t key = flags == D3DTTFF_DISABLE ? 0 : (flags + 1) | (static_cast<uint32_t>(inputSize) << 16);
    if (key == m_textureMatrixKey[stage])
        return;
    m_textureMatrixKey[stage] = key;
    g_GL.ActiveTexture(GL_TEXTURE0 + stage);
    glMatrixMode(GL_TEXTURE);
    if (key == 0) {
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        return;
    }
    t_d3d_matrix m = m_textureMatrices[stage];
    // Direct3D extends a set of one or two coordinates with a 1 right after them, GL
    // with a 1 in the fourth place: the row that the 1 selects moves to row 3.
    if (inputSize < 3) {
        for (int column = 0; column < 4; ++column) {
            m.m[3][column] = m.m[inputSize][column];
            m.m[inputSize][column] = 0;
        }
    }
    // GL always divides by the fourth output; Direct3D divides by the last counted one
    // when the coordinates are projected, and not at all otherwise.
    uint32_t count = flags & ~D3DTTFF_PROJECTED;
    bool projected = (flags & D3DTTFF_PROJECTED) && count >= 2;
    for (int row = 0; row < 4; ++row)
        m.m[row][3] = projected ? m.m[row][count - 1] : (row == 3 ? 1.0f : 0.0f);
    glLoadMatrixf(&m.m[0][0]);
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace platform
