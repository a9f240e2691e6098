/*
 * Builds the back buffer's framebuffer objects and moves its image out of them. Create makes a
 * draw target and, when samples is above 0, a single-sampled target to resolve into. Resolve blits
 * the multisampled image into that copy, and BindForReading and CopyToWindow take whichever
 * framebuffer Resolve returns, then bind the draw target for drawing again. Every blit runs with
 * the scissor test pushed off and restored afterwards.
 */
#include "platform/d3d8/d3d8_framebuffer.h"

namespace platform {

namespace {

// Blits honour the scissor test; the device's scissor state must not clip them.
class CScissorOff {
public:
    // The scissor bit is pushed and restored at scope end, so the device's own scissor state
    // survives the blit.
    CScissorOff()
    {
        glPushAttrib(GL_SCISSOR_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    ~CScissorOff() { glPopAttrib(); }
    CScissorOff(const CScissorOff &) = delete;
    CScissorOff &operator=(const CScissorOff &) = delete;
};

}  // namespace

CGLFramebuffer::~CGLFramebuffer()
{
    Release();
}

bool CGLFramebuffer::Create(int width, int height, D3DFORMAT depthFormat, int samples)
{
    Release();
    m_width = width;
    m_height = height;
    m_depthFormat = depthFormat;
    m_samples = samples;
    // The resolve target exists only for multisampling. If either target fails, both are released.
    bool made = MakeTarget(&m_draw, samples) && (samples == 0 || MakeTarget(&m_resolved, 0));
    if (!made) {
        Release();
        return false;
    }
    // MakeTarget leaves the last target it made bound, so the draw target is bound again here.
    BindForDrawing();
    return true;
}

void CGLFramebuffer::Release()
{
    FreeTarget(&m_draw);
    FreeTarget(&m_resolved);
    m_width = 0;
    m_height = 0;
    m_samples = 0;
    m_depthFormat = D3DFMT_UNKNOWN;
}

bool CGLFramebuffer::MakeTarget(t_target *target, int samples)
{
    g_GL.GenFramebuffers(1, &target->framebuffer);
    g_GL.BindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);

    g_GL.GenRenderbuffers(1, &target->colour);
    g_GL.BindRenderbuffer(GL_RENDERBUFFER, target->colour);
    // With samples 0, this gives ordinary single-sampled storage.
    g_GL.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, m_width, m_height);
    g_GL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target->colour);

    if (m_depthFormat != D3DFMT_UNKNOWN) {
        // D24S8 gets one combined depth-stencil buffer; any other depth format gets depth only.
        bool stencil = m_depthFormat == D3DFMT_D24S8;
        g_GL.GenRenderbuffers(1, &target->depth);
        g_GL.BindRenderbuffer(GL_RENDERBUFFER, target->depth);
        g_GL.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples,
                                            stencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24, m_width,
                                            m_height);
        g_GL.FramebufferRenderbuffer(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                     GL_RENDERBUFFER, target->depth);
    }
    g_GL.BindRenderbuffer(GL_RENDERBUFFER, 0);
    // A refused storage (too large, out of memory) leaves an empty attachment, which
    // makes the framebuffer incomplete.
    return g_GL.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void CGLFramebuffer::FreeTarget(t_target *target)
{
    if (target->framebuffer) {
        // The framebuffer is unbound first, so no deleted name stays bound.
        g_GL.BindFramebuffer(GL_FRAMEBUFFER, 0);
        g_GL.DeleteFramebuffers(1, &target->framebuffer);
    }
    if (target->colour)
        g_GL.DeleteRenderbuffers(1, &target->colour);
    if (target->depth)
        g_GL.DeleteRenderbuffers(1, &target->depth);
    *target = t_target();
}

void CGLFramebuffer::BindForDrawing() const
{
    g_GL.BindFramebuffer(GL_FRAMEBUFFER, m_draw.framebuffer);
}

GLbitfield CGLFramebuffer::ImageBits() const
{
    // A resolve copies depth and stencil as well, when they exist.
    GLbitfield bits = GL_COLOR_BUFFER_BIT;
    if (m_depthFormat != D3DFMT_UNKNOWN)
        bits |= GL_DEPTH_BUFFER_BIT;
    if (m_depthFormat == D3DFMT_D24S8)
        bits |= GL_STENCIL_BUFFER_BIT;
    return bits;
}

GLuint CGLFramebuffer::Resolve()
{
    if (m_samples == 0)
        return m_draw.framebuffer;
    CScissorOff scissorOff;
    g_GL.BindFramebuffer(GL_READ_FRAMEBUFFER, m_draw.framebuffer);
    g_GL.BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolved.framebuffer);
    // Blits that include depth or stencil must use GL_NEAREST, and this one is the same size
    // anyway.
    g_GL.BlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, ImageBits(), GL_NEAREST);
    return m_resolved.framebuffer;
}

void CGLFramebuffer::BindForReading()
{
    GLuint image = Resolve();
    BindForDrawing();
    g_GL.BindFramebuffer(GL_READ_FRAMEBUFFER, image);
}

void CGLFramebuffer::CopyToWindow(int windowWidth, int windowHeight)
{
    GLuint image = Resolve();
    {
        CScissorOff scissorOff;
        g_GL.BindFramebuffer(GL_READ_FRAMEBUFFER, image);
        g_GL.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        bool sameSize = windowWidth == m_width && windowHeight == m_height;
        // Only colour reaches the window. Scaling to a different window size uses linear
        // filtering.
        g_GL.BlitFramebuffer(0, 0, m_width, m_height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                             sameSize ? GL_NEAREST : GL_LINEAR);
    }
    BindForDrawing();
}

}  // namespace platform
