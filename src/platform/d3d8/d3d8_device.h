#pragma once

#include "platform/d3d8/d3d8_caps.h"
#include "platform/d3d8/d3d8_framebuffer.h"
#include "platform/d3d8/d3d8_types.h"

struct SDL_Window;

namespace platform {

// Our Direct3D 8 device on an OpenGL 2.1 compatibility context with framebuffer
// objects. It owns the context of one window and draws into its own back buffer, which
// Present copies to the window. Render states, the material and the capabilities live
// in files of their own beside this one, as will buffers and textures. Results are
// Direct3D's codes. Main thread only; each call makes the device's context current.
class CD3DDevice {
public:
    CD3DDevice();
    ~CD3DDevice();  // releases the back buffer and the context
    CD3DDevice(const CD3DDevice &) = delete;
    CD3DDevice &operator=(const CD3DDevice &) = delete;

    // Makes the context on the parameters' window and the back buffer they describe,
    // with every state at its default. D3DERR_NOTAVAILABLE, with the reason logged, when
    // the window gets no OpenGL 2.1 context with framebuffer objects.
    HRESULT Create(const t_present_params &params);

    // Rebuilds the back buffer as the parameters say and puts every state back to its
    // default. The context, and so everything made on it, stays.
    HRESULT Reset(const t_present_params &params);

    // Copies the back buffer onto the window, scaled to the window's size, and shows it.
    // The back buffer keeps its image.
    HRESULT Present();

    HRESULT BeginScene();
    HRESULT EndScene();

    // Clears the whole back buffer whatever the write masks and the scissor say, and
    // leaves them as they were. D3DERR_INVALIDCALL for D3DCLEAR_ZBUFFER without a depth
    // buffer or D3DCLEAR_STENCIL without stencil bits.
    HRESULT Clear(uint32_t flags, D3DCOLOR color, float z, uint32_t stencil);

    HRESULT GetRenderTargetFormat(D3DFORMAT *format);
    // D3DERR_NOTFOUND when the back buffer has no depth buffer.
    HRESULT GetDepthStencilFormat(D3DFORMAT *format);

    // The last drawn image, before or after Present: width x height words, top row
    // first, X8R8G8B8 (bytes B, G, R, X in memory).
    HRESULT ReadBackBuffer(uint32_t *pixels);
    // The depth buffer in the same layout: depth in the high 24 bits, the stencil (D24S8)
    // or 0 (D24X8) in the low 8. D3DERR_NOTFOUND without a depth buffer.
    HRESULT ReadDepthStencil(uint32_t *words);

    // What the device can do (d3d8_device_caps.cpp).
    HRESULT GetDeviceCaps(t_d3d_caps *caps);
    // D3D_OK when textures of the format can be made, else D3DERR_NOTAVAILABLE.
    HRESULT CheckTextureFormat(D3DFORMAT format);
    // The most samples a multisampled back buffer can have.
    int GetMaxSamples();

    // Render states, texture-stage states and the material (d3d8_states.cpp). A state
    // this layer does not map to GL yet is refused with D3DERR_INVALIDCALL.
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value);
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t *value);
    HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value);
    HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t *value);
    HRESULT SetMaterial(const t_d3d_material &material);

    // Test hook, since GL never loses a device: the next presentFailures calls to
    // Present fail with presentResult, and the next resetFailures calls to Reset fail
    // with D3DERR_DEVICELOST, each without changing anything.
    void SimulateFailures(int presentFailures, HRESULT presentResult, int resetFailures);

private:
    void MakeCurrent();
    void Release();
    HRESULT MakeBackBuffer(const t_present_params &params);
    // Every state as a new device has it (d3d8_states.cpp).
    void SetDefaultStates();

    SDL_Window *m_window = nullptr;
    void *m_context = nullptr;  // SDL_GLContext
    t_present_params m_params = {};
    CGLFramebuffer m_backBuffer;

    uint32_t m_renderStates[kRenderStateCount] = {};
    uint32_t m_stageStates[kTextureStages][kStageStateCount] = {};

    int m_presentFailures = 0;
    HRESULT m_presentResult = D3D_OK;
    int m_resetFailures = 0;
};

}  // namespace platform
