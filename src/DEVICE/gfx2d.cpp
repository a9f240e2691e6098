/*
 * Draws 2D rectangles and bitmap quads through the render device, scaling virtual coordinates to
 * the screen by dxratio and dyratio. Each quad is four pretransformed vertices drawn as a triangle
 * fan, with the depth state pushed around the draw and restored after it. A clip rectangle is made
 * by writing kClipZ into its area and drawing with an EQUAL depth test until EndClipRect writes
 * kPlainZ back. PushBlendMode saves texture and blend state on a fixed stack and PopBlendMode
 * restores it. SetVirtualSize and then UpdateScale must run before drawing, since the ratios come
 * from them.
 */
#include "DEVICE/gfx2d.h"

#include "DEVICE/font_widths.h"
#include "DEVICE/rend_device.h"
#include "DEVICE/texture_flags.h"
#include "platform/d3d8/d3d8_texture.h"

#include <new>

// Construction, scaling, the blend stack, rectangles and the clip rectangle.

namespace {

constexpr uint32_t kOneTextureSet = 0x400;
constexpr uint32_t kTexturedFlags = VERTEXFLAG_XYZRHW | VERTEXFLAG_DIFFUSE | kOneTextureSet;
constexpr uint32_t kPlainFlags = VERTEXFLAG_XYZRHW | VERTEXFLAG_DIFFUSE;
constexpr uint32_t kFontBitmapFlags = BITMAP_NOLIMIT | BITMAP_NOCOMPRESS;
constexpr const char *kFontFile = "DATA\\TEXTURES\\font.tga";

// Depths of 2D drawing: the plain draws, and the marked clip rectangle.
constexpr float kPlainZ = 0.0f;
// This must differ from kPlainZ so that the EQUAL test passes only inside the marked area.
constexpr float kClipZ = 0.25f;

}  // namespace

CGFX2D::CGFX2D(CRendDevice *device) : m_device(device)
{
    ASSERT(m_device);
    // Both vertex formats are converted once here and reused by every draw.
    m_texturedFormat = m_device->ConvertVertexFlags(kTexturedFlags);
    m_plainFormat = m_device->ConvertVertexFlags(kPlainFlags);
    FontVB = new (std::nothrow) t_textured_vertex[MAX_FONTVB_VERTS];
    ASSERT(FontVB);
    FontIB = new (std::nothrow) uint16_t[MAX_FONTIB_INDICES];
    ASSERT(FontIB);
    ASSERT(SetupFontIB());
    ASSERT(PreInitFontVB());
    h_font_tex = m_device->GetBitmap(kFontFile, kFontBitmapFlags);
    // The width table is pre-scaled: a stored 73 becomes 1.05 cells.
    for (int c = 0; c < 256; ++c)
        m_widths[c] = g_FontWidths[c] * FONT_WIDTH_SCALE / FONT_WIDTH_UNITS;
}

CGFX2D::~CGFX2D()
{
    EmptyBlendStack();
    // The font bitmap is handed back to the device's cache.
    m_device->ReleaseBitmap(h_font_tex);
    delete[] FontVB;
    delete[] FontIB;
}

void CGFX2D::SetVirtualSize(float width, float height)
{
    m_virtualWidth = width;
    m_virtualHeight = height;
}

int CGFX2D::UpdateScale()
{
    int width = 0, height = 0;
    m_device->GetScreenSize(&width, &height);
    // Leftover blend entries are emptied, releasing their saved textures.
    EmptyBlendStack();
    m_screenWidth = static_cast<float>(width);
    m_screenHeight = static_cast<float>(height);
    // The virtual size must be nonzero. For example, a 1024-pixel screen over a 640-unit virtual
    // width gives dxratio 1.6.
    m_invVirtualWidth = 1.0f / m_virtualWidth;
    m_invVirtualHeight = 1.0f / m_virtualHeight;
    dxratio = m_screenWidth * m_invVirtualWidth;
    dyratio = m_screenHeight * m_invVirtualHeight;
    return 1;
}

int CGFX2D::Init()
{
    return 1;
}

int CGFX2D::FlushLines()
{
    m_device->FlushLines2D();
    m_device->FlushLines3D();
    return 1;
}

float CGFX2D::GetVirtualWidth()
{
    return m_virtualWidth;
}

float CGFX2D::GetVirtualHeight()
{
    return m_virtualHeight;
}

int CGFX2D::PushBlendMode(int mode, t_bitmap *texture)
{
    // Checked before anything is written.
    ASSERT(texop_stk_top + 1 < BLEND_STACK_DEPTH);
    // Stage 0's texture and the three blend states are saved in the new top entry.
    t_blend_entry &entry = texop_stk[++texop_stk_top];
    entry.texture = m_device->GetStageTexture(0);
    entry.alphaBlend = m_device->GetRenderState(RENDERSTATE_ALPHABLENDENABLE);
    entry.sourceBlend = m_device->GetRenderState(RENDERSTATE_SRCBLEND);
    entry.destBlend = m_device->GetRenderState(RENDERSTATE_DESTBLEND);

    static const int kFactors[][2] = {
        {BLENDMODE_ONE, BLENDMODE_ONE},              // BLEND2D_ADD
        {BLENDMODE_SRCCOLOR, BLENDMODE_DESTCOLOR},   // BLEND2D_SQUARE
        {BLENDMODE_DESTCOLOR, BLENDMODE_ZERO},       // BLEND2D_MODULATE
        {BLENDMODE_DESTCOLOR, BLENDMODE_SRCCOLOR},   // BLEND2D_MODULATE2X
        {BLENDMODE_SRCALPHA, BLENDMODE_INVSRCALPHA},  // BLEND2D_ALPHA
    };
    // Rows are indexed by mode itself, so the BLEND2D_ values must run 0 to 4 in the table's
    // order. A mode outside that range leaves blending as it is but still binds the texture.
    if (mode >= BLEND2D_ADD && mode <= BLEND2D_ALPHA) {
        m_device->SetRenderState(RENDERSTATE_ALPHABLENDENABLE, 1);
        m_device->SetRenderState(RENDERSTATE_SRCBLEND, kFactors[mode][0]);
        m_device->SetRenderState(RENDERSTATE_DESTBLEND, kFactors[mode][1]);
    }
    // A null handle gives a null texture, which leaves stage 0 with no texture.
    m_device->SetStageTexture(0, m_device->GetCachedBitmap(texture));
    return 1;
}

int CGFX2D::PopBlendMode()
{
    ASSERT(texop_stk_top >= 0);
    t_blend_entry &entry = texop_stk[texop_stk_top--];
    m_device->SetStageTexture(0, entry.texture);
    // Each saved texture is handed to ReleaseBuffer once, either here or in EmptyBlendStack.
    if (entry.texture)
        m_device->ReleaseBuffer(entry.texture);
    m_device->SetRenderState(RENDERSTATE_ALPHABLENDENABLE, entry.alphaBlend);
    m_device->SetRenderState(RENDERSTATE_SRCBLEND, entry.sourceBlend);
    m_device->SetRenderState(RENDERSTATE_DESTBLEND, entry.destBlend);
    return 1;
}

void CGFX2D::EmptyBlendStack()
{
    // The textures saved by pushes that were never popped.
    for (; texop_stk_top >= 0; --texop_stk_top) {
        if (texop_stk[texop_stk_top].texture)
            m_device->ReleaseBuffer(texop_stk[texop_stk_top].texture);
    }
}

void CGFX2D::PushAlphaBlend()
{
    // PopAlphaBlend pops these three in reverse, matching the device's push order.
    m_device->PushRenderState(RENDERSTATE_ALPHABLENDENABLE);
    m_device->PushRenderState(RENDERSTATE_SRCBLEND);
    m_device->PushRenderState(RENDERSTATE_DESTBLEND);
    m_device->SetRenderState(RENDERSTATE_ALPHABLENDENABLE, 1);
    m_device->SetRenderState(RENDERSTATE_SRCBLEND, BLENDMODE_SRCALPHA);
    m_device->SetRenderState(RENDERSTATE_DESTBLEND, BLENDMODE_INVSRCALPHA);
}

void CGFX2D::PopAlphaBlend()
{
    m_device->PopRenderState(RENDERSTATE_DESTBLEND);
    m_device->PopRenderState(RENDERSTATE_SRCBLEND);
    m_device->PopRenderState(RENDERSTATE_ALPHABLENDENABLE);
}

int CGFX2D::PushClipDepth()
{
    // In clip mode only the marked pixels pass. Otherwise depth writes are off and z 0
    // passes the default compare everywhere, so the depth buffer keeps the 3D scene's.
    if (m_clipMode) {
        m_device->PushRenderState(RENDERSTATE_ZFUNC);
        m_device->SetRenderState(RENDERSTATE_ZFUNC, CMPFUNC_EQUAL);
        // The state that was pushed is returned so that DrawQuad pops the right one.
        return RENDERSTATE_ZFUNC;
    }
    m_device->PushRenderState(RENDERSTATE_ZWRITEENABLE);
    m_device->SetRenderState(RENDERSTATE_ZWRITEENABLE, 0);
    return RENDERSTATE_ZWRITEENABLE;
}

float CGFX2D::ClipZ() const
{
    // In clip mode quads are drawn at the marked depth, so the EQUAL test passes only there.
    return m_clipMode ? kClipZ : kPlainZ;
}

void CGFX2D::Corners(float x0, float y0, float x1, float y1, float corners[4][2]) const
{
    // Virtual units are scaled to pixels: x0=10 at dxratio 1.6 gives 16. The corners run clockwise
    // from top-left, in triangle-fan order.
    float left = x0 * dxratio, right = x1 * dxratio;
    float top = y0 * dyratio, bottom = y1 * dyratio;
    corners[0][0] = left;
    corners[0][1] = top;
    corners[1][0] = right;
    corners[1][1] = top;
    corners[2][0] = right;
    corners[2][1] = bottom;
    corners[3][0] = left;
    corners[3][1] = bottom;
}

void CGFX2D::DrawQuad(const void *vertices, uint32_t format)
{
    int depthState = PushClipDepth();
    // The vertex format is set only for this draw and restored afterwards.
    m_device->PushVertexShader(format);
    m_device->DrawPrimitive(PRIMITIVE_TRIANGLEFAN, format, vertices, 4);
    m_device->PopVertexShader();
    m_device->PopRenderState(depthState);
}

void CGFX2D::FillQuad(float x, float y, float w, float h, const uint32_t colors[4])
{
    float corners[4][2];
    Corners(x, y, x + w, y + h, corners);
    t_plain_vertex quad[4];
    for (int i = 0; i < 4; ++i)
        quad[i] = {corners[i][0], corners[i][1], ClipZ(), 1.0f, colors[i]};
    // An untextured quad's alpha is its colours', so that a shading fill blends over
    // what is drawn; stage 0 would otherwise take it from a texture that is not there.
    m_device->PushTextureStageState(0, TEXSTAGESTATE_ALPHAARG1);
    m_device->SetTextureStageState(0, TEXSTAGESTATE_ALPHAARG1, TEXARG_DIFFUSE);
    DrawQuad(quad, m_plainFormat);
    m_device->PopTextureStageState(0, TEXSTAGESTATE_ALPHAARG1);
}

void CGFX2D::FillRect(float x, float y, float w, float h, uint32_t color)
{
    const uint32_t colors[4] = {color, color, color, color};
    FillQuad(x, y, w, h, colors);
}

void CGFX2D::FillRectGradient(float x, float y, float w, float h, uint32_t topLeft, uint32_t topRight,
                              uint32_t bottomRight, uint32_t bottomLeft)
{
    const uint32_t colors[4] = {topLeft, topRight, bottomRight, bottomLeft};
    FillQuad(x, y, w, h, colors);
}

void CGFX2D::DrawBitmap(float x, float y, float u0, float v0, float u1, float v1, float w, float h,
                        uint32_t color, int blend)
{
    float corners[4][2];
    Corners(x, y, x + w, y + h, corners);
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    t_textured_vertex quad[4];
    for (int i = 0; i < 4; ++i)
        quad[i] = {corners[i][0], corners[i][1], ClipZ(), 1.0f, color, uv[i][0], uv[i][1]};
    if (blend)
        PushAlphaBlend();
    DrawQuad(quad, m_texturedFormat);
    if (blend)
        PopAlphaBlend();
}

void CGFX2D::MarkDepth(float x0, float y0, float x1, float y1, float z)
{
    // Writes depth whatever is there, and leaves the colours as they are.
    static const int kStates[] = {RENDERSTATE_ZWRITEENABLE, RENDERSTATE_ZFUNC, RENDERSTATE_ALPHABLENDENABLE,
                                  RENDERSTATE_SRCBLEND, RENDERSTATE_DESTBLEND};
    for (int state : kStates)
        m_device->PushRenderState(state);
    m_device->SetRenderState(RENDERSTATE_ZWRITEENABLE, 1);
    m_device->SetRenderState(RENDERSTATE_ZFUNC, CMPFUNC_ALWAYS);
    m_device->SetRenderState(RENDERSTATE_ALPHABLENDENABLE, 1);
    // With a source factor of zero and a destination factor of one, the colour buffer keeps its
    // pixels while depth is written.
    m_device->SetRenderState(RENDERSTATE_SRCBLEND, BLENDMODE_ZERO);
    m_device->SetRenderState(RENDERSTATE_DESTBLEND, BLENDMODE_ONE);
    float corners[4][2];
    Corners(x0, y0, x1, y1, corners);
    t_plain_vertex quad[4];
    for (int i = 0; i < 4; ++i)
        quad[i] = {corners[i][0], corners[i][1], z, 1.0f, 0};
    m_device->PushVertexShader(m_plainFormat);
    m_device->DrawPrimitive(PRIMITIVE_TRIANGLEFAN, m_plainFormat, quad, 4);
    m_device->PopVertexShader();
    // The states are popped from index 4 down to 0, the reverse of their pushes.
    for (int i = 4; i >= 0; --i)
        m_device->PopRenderState(kStates[i]);
}

void CGFX2D::BeginClipRect(float x0, float y0, float x1, float y1)
{
    // The rectangle's depth is marked first, then clip mode is turned on so later quads use the
    // EQUAL test.
    MarkDepth(x0, y0, x1, y1, kClipZ);
    m_clipMode = 1;
}

void CGFX2D::EndClipRect(float x0, float y0, float x1, float y1)
{
    // This must be given the same rectangle as BeginClipRect to reset its depth. Any area marked
    // outside it keeps kClipZ.
    MarkDepth(x0, y0, x1, y1, kPlainZ);
    m_clipMode = 0;
}

int CGFX2D::Begin2D()
{
    // Begin2D and End2D do nothing and report success.
    return 1;
}

int CGFX2D::End2D()
{
    return 1;
}
