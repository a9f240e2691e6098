/*
 * Manages the device's life on one SDL window's OpenGL context. Create makes the context, and
 * requires GL 2.1, framebuffer objects and every loadable function. It then records the optional
 * extensions and the unit count, and makes the white texture, the gamma copy and the back buffer.
 * Any failure releases everything again. Release tears down in order: bindings, state blocks,
 * tracked resources, the white texture, the back buffer and finally the context. Present, Clear
 * and the read-backs work on the off-screen back buffer. Resources join an intrusive doubly linked
 * list headed by m_resources through Track and Untrack.
 */
#include "platform/d3d8/d3d8_device.h"

#include "COMMON/reporters.h"
#include "platform/win/window_sdl.h"

#include <SDL_video.h>

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

const char *const kCreatePrefix = "CD3DDevice::Create():";

// A null or unparseable version string counts as too old. "3.0 ..." passes on its major, while
// "2.0" fails on its minor.
bool HasVersion21()
{
    const char *version = reinterpret_cast<const char *>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2)
        return false;
    return major > 2 || (major == 2 && minor >= 1);
}

// GL keeps the bottom row first; the device's callers read the top row first.
void FlipRows(uint32_t *words, int width, int height)
{
    // Swaps rows from the outside in. With height 3, rows 0 and 2 swap and row 1 stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(words + top * width, words + (top + 1) * width, words + bottom * width);
}

}  // namespace

CD3DDevice::CD3DDevice() = default;

CD3DDevice::~CD3DDevice()
{
    Release();
}

void CD3DDevice::MakeCurrent()
{
    // Switches only when another context, or none, is current.
    if (SDL_GL_GetCurrentContext() != m_context)
        SDL_GL_MakeCurrent(m_window, m_context);
}

void CD3DDevice::Release()
{
    // A null context means nothing is made, so a second call does nothing.
    if (!m_context)
        return;
    // The GL deletions below must act on this device's context.
    MakeCurrent();
    ReleaseBindings();
    m_recording.reset();
    m_stateBlocks.clear();
    // What callers still hold keeps its memory copy; its GL objects go with the context.
    while (m_resources) {
        CD3DResource *resource = m_resources;
        Untrack(resource);
        resource->ForgetGLObjects();
        resource->m_device = nullptr;
    }
    glDeleteTextures(1, &m_whiteTexture);
    m_whiteTexture = 0;
    m_backBuffer.Release();
    // The context is made not current before it is deleted.
    SDL_GL_MakeCurrent(m_window, nullptr);
    SDL_GL_DeleteContext(m_context);
    m_context = nullptr;
    m_window = nullptr;
}

HRESULT CD3DDevice::Create(const t_present_params &params)
{
    // Any earlier context and its resources go first.
    Release();
    m_window = GetSDLWindow(params.window);
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        DebugLog("%s OpenGL context: %s", kCreatePrefix, SDL_GetError());
        return D3DERR_NOTAVAILABLE;
    }
    // LoadGLFunctions sets this to the name of a function it could not find.
    const char *missing = nullptr;
    if (!HasVersion21()) {
        DebugLog("%s OpenGL 2.1 is needed, the driver offers %s", kCreatePrefix,
                 reinterpret_cast<const char *>(glGetString(GL_VERSION)));
    } else if (!SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object")) {
        DebugLog("%s GL_ARB_framebuffer_object is needed", kCreatePrefix);
    } else if (!LoadGLFunctions(&missing)) {
        DebugLog("%s the driver has no %s", kCreatePrefix, missing);
    } else {
        m_combine3 = SDL_GL_ExtensionSupported("GL_ATI_texture_env_combine3");
        m_anisotropic = SDL_GL_ExtensionSupported("GL_EXT_texture_filter_anisotropic");
        GLint units = 0;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
        // Stages past the GL units' count get no unit. A query that leaves 0 gives none.
        m_textureUnits = std::min(static_cast<uint32_t>(units), kTextureStages);
        MakeWhiteTexture();
        ReadGammaRamp();
        HRESULT result = MakeBackBuffer(params);
        if (result == D3D_OK)
            return D3D_OK;
        DebugLog("%s no back buffer of %d x %d", kCreatePrefix, params.back_buffer_width,
                 params.back_buffer_height);
        // The back buffer's own result, such as E_OUTOFMEMORY, is returned after the teardown.
        Release();
        return result;
    }
    // Reached by each of the three failed checks above.
    Release();
    return D3DERR_NOTAVAILABLE;
}

HRESULT CD3DDevice::Reset(const t_present_params &params)
{
    // Simulated failures are counted before any other check and leave the device as it was.
    if (m_resetFailures > 0) {
        --m_resetFailures;
        return D3DERR_DEVICELOST;
    }
    if (!m_context)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    return MakeBackBuffer(params);
}

HRESULT CD3DDevice::MakeBackBuffer(const t_present_params &params)
{
    // A depth buffer is made only when auto_depth_stencil asks for one.
    D3DFORMAT depth = params.auto_depth_stencil ? params.depth_format : D3DFMT_UNKNOWN;
    if (!m_backBuffer.Create(params.back_buffer_width, params.back_buffer_height, depth,
                             params.multisample_samples))
        return E_OUTOFMEMORY;
    m_params = params;
    // The format is reported as X8R8G8B8 whatever was asked for.
    m_params.back_buffer_format = D3DFMT_X8R8G8B8;
    glViewport(0, 0, params.back_buffer_width, params.back_buffer_height);
    // Runs after the back buffer exists, so the default states apply to it.
    SetDefaultStates();
    return D3D_OK;
}

HRESULT CD3DDevice::Present()
{
    if (m_presentFailures > 0) {
        --m_presentFailures;
        return m_presentResult;
    }
    if (!m_context)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    // A minimised window has nothing to show.
    if (width > 0 && height > 0)
        m_backBuffer.CopyToWindow(width, height);
    SDL_GL_SwapWindow(m_window);
    // A Present counts as a handover for the interval timing.
    m_handover.HandedOver(CGLHandover::Clock::now());
    return D3D_OK;
}

HRESULT CD3DDevice::BeginScene()
{
    if (!m_context)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    return D3D_OK;
}

HRESULT CD3DDevice::EndScene()
{
    return m_context ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT CD3DDevice::Clear(uint32_t flags, D3DCOLOR color, float z, uint32_t stencil)
{
    if (!m_context)
        return D3DERR_INVALIDCALL;
    D3DFORMAT depth = m_backBuffer.DepthFormat();
    // The format checks come before any GL call, so a refused Clear changes nothing.
    if ((flags & D3DCLEAR_ZBUFFER) && depth == D3DFMT_UNKNOWN)
        return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_STENCIL) && depth != D3DFMT_D24S8)
        return D3DERR_INVALIDCALL;
    MakeCurrent();

    // Direct3D's Clear ignores the write masks and the scissor; GL's obeys them.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // D3DCOLOR is ARGB. For example, 0x80FF0000 clears to red 1, green 0, blue 0 and alpha
        // 128/255.
        glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                     (color >> 24) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        glDepthMask(GL_TRUE);
        glClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
        glStencilMask(~0u);
        glClearStencil(static_cast<GLint>(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    // Restores the masks, the scissor and the clear values pushed above.
    glPopAttrib();
    return D3D_OK;
}

HRESULT CD3DDevice::GetRenderTargetFormat(D3DFORMAT *format)
{
    if (!m_context)
        return D3DERR_INVALIDCALL;
    *format = m_params.back_buffer_format;
    return D3D_OK;
}

HRESULT CD3DDevice::GetDepthStencilFormat(D3DFORMAT *format)
{
    if (!m_context)
        return D3DERR_INVALIDCALL;
    if (m_backBuffer.DepthFormat() == D3DFMT_UNKNOWN)
        return D3DERR_NOTFOUND;
    *format = m_backBuffer.DepthFormat();
    return D3D_OK;
}

HRESULT CD3DDevice::ReadBackBuffer(uint32_t *pixels)
{
    if (!m_context)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    m_backBuffer.BindForReading();
    // pixels must hold Width() x Height() words. BGRA bytes give the B, G, R, X order in memory.
    glReadPixels(0, 0, m_backBuffer.Width(), m_backBuffer.Height(), GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    m_backBuffer.BindForDrawing();
    FlipRows(pixels, m_backBuffer.Width(), m_backBuffer.Height());
    return D3D_OK;
}

HRESULT CD3DDevice::ReadDepthStencil(uint32_t *words)
{
    if (!m_context)
        return D3DERR_INVALIDCALL;
    D3DFORMAT depth = m_backBuffer.DepthFormat();
    if (depth == D3DFMT_UNKNOWN)
        return D3DERR_NOTFOUND;
    MakeCurrent();
    int width = m_backBuffer.Width(), height = m_backBuffer.Height();
    m_backBuffer.BindForReading();
    if (depth == D3DFMT_D24S8) {
        // The packed 24_8 form puts depth in the high 24 bits and stencil in the low 8.
        glReadPixels(0, 0, width, height, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, words);
    } else {
        glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, words);
        // A depth-only buffer is read as 32-bit depth, and its low 8 bits are zeroed to match the
        // D24X8 layout.
        for (int i = 0; i < width * height; ++i)
            words[i] &= 0xFFFFFF00u;
    }
    m_backBuffer.BindForDrawing();
    FlipRows(words, width, height);
    return D3D_OK;
}

// A 1x1 texture with every byte 0xFF. Nearest filtering means GL needs no mipmaps for it to be
// complete.
void CD3DDevice::MakeWhiteTexture()
{
    const uint32_t white = 0xFFFFFFFFu;
    glGenTextures(1, &m_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The unbind leaves unit bindings as the draw code expects to set them.
    glBindTexture(GL_TEXTURE_2D, 0);
}

void CD3DDevice::ReleaseBindings()
{
    // Drops the stages' references, then clears the slots.
    for (CD3DBaseTexture *&texture : m_textures) {
        if (texture)
            texture->Release();
        texture = nullptr;
    }
    // Drops the stream and index references through the usual setters.
    SetStreamSource(0, nullptr, 0);
    SetIndices(nullptr, 0);
    m_fvf = 0;
    m_layout = t_fvf_layout();
}

// A resource made or deleted may have changed a texture unit's binding or a buffer
// the arrays were in (GL unbinds what it deletes, and names come back): GL is given
// both again at the next draw.
void CD3DDevice::Track(CD3DResource *resource)
{
    ForgetSentBindings();
    resource->m_prev = nullptr;
    resource->m_next = m_resources;
    if (m_resources)
        m_resources->m_prev = resource;
    m_resources = resource;
}

void CD3DDevice::Untrack(CD3DResource *resource)
{
    // Either change can alter GL's bindings, as Track's comment says.
    ForgetSentBindings();
    if (resource->m_prev)
        resource->m_prev->m_next = resource->m_next;
    else
        m_resources = resource->m_next;
    if (resource->m_next)
        resource->m_next->m_prev = resource->m_prev;
    resource->m_prev = resource->m_next = nullptr;
}

void CD3DDevice::SimulateFailures(int presentFailures, HRESULT presentResult, int resetFailures)
{
    // Overwrites the counters rather than adding to them.
    m_presentFailures = presentFailures;
    m_presentResult = presentResult;
    m_resetFailures = resetFailures;
}

}  // namespace platform
