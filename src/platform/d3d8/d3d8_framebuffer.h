#pragma once

#include "platform/d3d8/d3d8_types.h"
#include "platform/d3d8/gl_functions.h"

namespace platform {

// The device's back buffer: a framebuffer object with X8R8G8B8 colour and an optional
// D24S8 or D24X8 depth buffer, drawn into instead of the window, so its size and
// formats do not depend on what the window system offers. A multisampled back buffer
// is resolved into a single-sampled copy whenever it is read or shown. Rows are kept as
// GL keeps them (bottom row first). Every call needs the owning context current.
class CGLFramebuffer {
public:
    CGLFramebuffer() = default;
    ~CGLFramebuffer();
    CGLFramebuffer(const CGLFramebuffer &) = delete;
    CGLFramebuffer &operator=(const CGLFramebuffer &) = delete;

    // Replaces the buffers. depthFormat D3DFMT_UNKNOWN makes none; samples 0 makes a
    // single-sampled buffer. False, holding nothing, when GL refuses.
    bool Create(int width, int height, D3DFORMAT depthFormat, int samples);
    void Release();

    // Later drawing goes into the back buffer.
    void BindForDrawing() const;

    // glReadPixels then reads the last drawn image (resolved when multisampled).
    void BindForReading();

    // Copies the image onto the window's own framebuffer, scaled to its size, then binds
    // the back buffer for drawing again.
    void CopyToWindow(int windowWidth, int windowHeight);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    D3DFORMAT DepthFormat() const { return m_depthFormat; }

private:
    struct t_target {
        GLuint framebuffer = 0;
        GLuint colour = 0;
        GLuint depth = 0;
    };

    bool MakeTarget(t_target *target, int samples);
    static void FreeTarget(t_target *target);
    GLbitfield ImageBits() const;
    // The single-sampled framebuffer holding the last drawn image.
    GLuint Resolve();

    t_target m_draw;
    t_target m_resolved;  // only for a multisampled back buffer
    int m_width = 0;
    int m_height = 0;
    int m_samples = 0;
    D3DFORMAT m_depthFormat = D3DFMT_UNKNOWN;
};

}  // namespace platform
