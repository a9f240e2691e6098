#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

// OpenGL entry points beyond 1.1, which the system library does not export on every
// platform: loaded through SDL once a context is current. Add an entry point by adding
// one line to the list.

#define JQX_GL_FUNCTIONS(X)                                                        \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                   \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                             \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                   \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                     \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                   \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                 \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                           \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                 \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample)     \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                   \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                       \
    X(PFNGLCOMPRESSEDTEXIMAGE2DPROC, CompressedTexImage2D)                         \
    X(PFNGLCOMPRESSEDTEXSUBIMAGE2DPROC, CompressedTexSubImage2D)                   \
    X(PFNGLCLIENTACTIVETEXTUREARBPROC, ClientActiveTexture)                        \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                             \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                       \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                             \
    X(PFNGLBUFFERDATAPROC, BufferData)                                             \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                       \
    X(PFNGLDRAWRANGEELEMENTSPROC, DrawRangeElements)                               \
    X(PFNGLSECONDARYCOLORPOINTERPROC, SecondaryColorPointer)

namespace platform {

struct t_gl_functions {
#define JQX_GL_DECLARE(type, name) type name;
    JQX_GL_FUNCTIONS(JQX_GL_DECLARE)
#undef JQX_GL_DECLARE
};

// The loaded entry points, the same for every context.
extern t_gl_functions g_GL;

// Needs a current context. 1 when every entry point was found; 0 leaves g_GL as it was
// and names the first missing one in *missing.
int LoadGLFunctions(const char **missing);

}  // namespace platform
