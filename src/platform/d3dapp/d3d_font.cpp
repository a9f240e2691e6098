/*
 * Draws debug text straight through GL. AtlasOfHeight builds a glyph atlas for each point height
 * once and keeps it for the rest of the process. InitDeviceObjects uploads the font's atlas as an
 * alpha texture on the device's context. DrawText lays the text out into quads and draws them in
 * immediate mode inside a CTextGLState scope, which pushes the attributes and matrices and pops
 * them on exit. DeleteDeviceObjects also runs from InitDeviceObjects and the destructor, and frees
 * the texture on the device that made it.
 */
#include "platform/d3dapp/d3d_font.h"

#include "COMMON/reporters.h"

#include <map>
#include <memory>

namespace platform {

namespace {

// The glyphs of each height, rasterised once per run (devices are made again on every
// reset); null when the typeface is missing.
const t_font_atlas *AtlasOfHeight(int points)
{
    static std::map<int, std::unique_ptr<t_font_atlas>> atlases;
    auto found = atlases.find(points);
    if (found != atlases.end())
        return found->second.get();
    std::unique_ptr<t_font_atlas> atlas;
    std::string file = FindBoldSansFont();
    // This reason covers an empty path, and BuildFontAtlas replaces it when the file is found but
    // cannot be rasterised.
    std::string reason = "DejaVu Sans Bold is not installed (package fonts-dejavu-core)";
    if (!file.empty()) {
        atlas = std::make_unique<t_font_atlas>();
        if (!BuildFontAtlas(file, points, *atlas, reason))
            atlas.reset();
    }
    if (!atlas)
        DebugLog("CD3DFont: no text: %s", reason.c_str());
    // A null atlas is stored as well, so a missing typeface is looked up and logged only once for
    // each height.
    return (atlases[points] = std::move(atlas)).get();
}

// Everything the text drawing changes in GL, kept and put back.
class CTextGLState {
public:
    explicit CTextGLState(GLint textureUnits) : m_textureUnits(textureUnits)
    {
        // All attribute groups are pushed before anything is changed, so the destructor's pop
        // brings back the enables, blending and texture environment.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        // GL_TEXTURE matrix stacks are kept per texture unit, so unit 0 is selected before the
        // push here and before the pop in the destructor, which keeps the push and pop on the same
        // stack.
        g_GL.ActiveTexture(GL_TEXTURE0);
        for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW, GL_TEXTURE}) {
            glMatrixMode(mode);
            glPushMatrix();
            glLoadIdentity();
        }
    }
    ~CTextGLState()
    {
        g_GL.ActiveTexture(GL_TEXTURE0);
        for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW, GL_TEXTURE}) {
            glMatrixMode(mode);
            glPopMatrix();
        }
        glPopAttrib();
    }
    CTextGLState(const CTextGLState &) = delete;
    CTextGLState &operator=(const CTextGLState &) = delete;

    // Plain fixed-function drawing with one texture, blended by its alpha.
    void SetUp() const
    {
        // The loop counts down, so it ends with unit 0 active. That is the unit the text texture
        // is then enabled and bound on.
        for (GLint unit = m_textureUnits - 1; unit >= 0; --unit) {
            g_GL.ActiveTexture(GL_TEXTURE0 + unit);
            glDisable(GL_TEXTURE_2D);
            glDisable(GL_TEXTURE_CUBE_MAP);
            for (GLenum coordinate : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
                glDisable(coordinate);
        }
        for (GLenum capability : {GL_LIGHTING, GL_DEPTH_TEST, GL_CULL_FACE, GL_FOG, GL_ALPHA_TEST, GL_STENCIL_TEST,
                                  GL_SCISSOR_TEST, GL_COLOR_SUM, GL_COLOR_LOGIC_OP, GL_COLOR_MATERIAL})
            glDisable(capability);
        // Six is the number of user clip planes that GL guarantees.
        for (int plane = 0; plane < 6; ++plane)
            glDisable(GL_CLIP_PLANE0 + plane);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        // MODULATE multiplies the glColor4ub colour by the texel. With an alpha-only texture, the
        // RGB comes from the colour and the alpha is the colour's alpha times the coverage.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }

private:
    GLint m_textureUnits;
};

}  // namespace

// The face name and the flags are ignored, and only the height is kept.
CD3DFont::CD3DFont(const char *, int height, uint32_t) : m_height(height) {}

CD3DFont::~CD3DFont()
{
    DeleteDeviceObjects();
}

HRESULT CD3DFont::InitDeviceObjects(CD3DDevice *device)
{
    // Any texture from an earlier device is freed first, so calling this again after a reset does
    // not leave the old texture behind.
    DeleteDeviceObjects();
    m_device = device;
    m_atlas = AtlasOfHeight(m_height);
    // Without an atlas or a device no texture is made, so DrawText later returns E_FAIL even
    // though this call reports success.
    if (!m_atlas || !m_device)
        return D3D_OK;
    m_device->MakeCurrent();
    GLint previous = 0;
    // The caller's 2D texture binding is saved here and bound again at the end, so creating the
    // texture does not change what the device has bound.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Byte alignment and a row length of 0 read the coverage as tightly packed rows of the atlas
    // width. The pushed client pixel-store state restores the caller's settings afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, m_atlas->width, m_atlas->height, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 m_atlas->coverage.data());
    // With a max level of 0, the single level is complete without mipmaps. DrawText sets the
    // filters at each draw.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPopClientAttrib();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return D3D_OK;
}

HRESULT CD3DFont::RestoreDeviceObjects()
{
    return D3D_OK;
}

HRESULT CD3DFont::InvalidateDeviceObjects()
{
    return D3D_OK;
}

HRESULT CD3DFont::DeleteDeviceObjects()
{
    if (m_texture && m_device) {
        m_device->MakeCurrent();
        glDeleteTextures(1, &m_texture);
    }
    m_texture = 0;
    m_device = nullptr;
    return D3D_OK;
}

HRESULT CD3DFont::DrawText(float x, float y, D3DCOLOR color, const char *text, uint32_t flags)
{
    // m_texture is nonzero only after InitDeviceObjects found both an atlas and a device, so
    // m_atlas and m_device are usable past this check.
    if (!m_texture)
        return E_FAIL;
    std::vector<t_glyph_quad> quads = LayoutText(*m_atlas, x, y, text);
    if (quads.empty())
        return D3D_OK;
    m_device->MakeCurrent();
    GLint viewport[4], textureUnits = 1;
    glGetIntegerv(GL_VIEWPORT, viewport);
    // textureUnits starts at 1 in case this query leaves it unwritten.
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &textureUnits);
    CTextGLState state(textureUnits);
    state.SetUp();
    glMatrixMode(GL_PROJECTION);
    // Top and bottom are swapped so that y grows downward from the viewport's top-left, matching
    // LayoutText's pixels. With an 800x600 viewport, y 0 is the top edge and 600 is the bottom.
    glOrtho(0, viewport[2], viewport[3], 0, -1, 1);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // The filter is set on every draw because each call can ask for a different one.
    GLint filter = (flags & D3DFONT_FILTERED) ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // The shifts by 16, 8, 0 and 24 pick out red, green, blue and alpha. For example, 0x80FFFF00
    // gives 255, 255, 0, 128, a half-transparent yellow.
    glColor4ub(static_cast<GLubyte>(color >> 16), static_cast<GLubyte>(color >> 8), static_cast<GLubyte>(color),
               static_cast<GLubyte>(color >> 24));
    // Each quad's corners go top-left, top-right, bottom-right, bottom-left. After glEnd, the
    // state destructor restores the GL state when DrawText returns.
    glBegin(GL_QUADS);
    for (const t_glyph_quad &quad : quads) {
        glTexCoord2f(quad.u0, quad.v0);
        glVertex2f(quad.x0, quad.y0);
        glTexCoord2f(quad.u1, quad.v0);
        glVertex2f(quad.x1, quad.y0);
        glTexCoord2f(quad.u1, quad.v1);
        glVertex2f(quad.x1, quad.y1);
        glTexCoord2f(quad.u0, quad.v1);
        glVertex2f(quad.x0, quad.y1);
    }
    glEnd();
    return D3D_OK;
}

}  // namespace platform
