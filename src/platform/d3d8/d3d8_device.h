#pragma once

#include "platform/d3d8/d3d8_buffers.h"
#include "platform/d3d8/d3d8_caps.h"
#include "platform/d3d8/d3d8_combiners.h"
#include "platform/d3d8/d3d8_fvf.h"
#include "platform/d3d8/d3d8_framebuffer.h"
#include "platform/d3d8/d3d8_state_block.h"
#include "platform/d3d8/d3d8_texture.h"
#include "platform/d3d8/d3d8_types.h"
#include "platform/d3d8/gl_handover.h"

#include <memory>
#include <vector>

struct SDL_Window;

namespace platform {

// Our Direct3D 8 device on an OpenGL 2.1 compatibility context with framebuffer
// objects. It owns the context of one window and draws into its own back buffer, which
// Present copies to the window. Every state lives in a copy here, so no Get call asks
// GL; a new or reset device has Direct3D's default states, not GL's. Results are
// Direct3D's codes. Main thread only; each call makes the device's context current.
//
// Vertex processing is GL's fixed function: the world, view and projection (with
// Direct3D's clip depth 0..w turned into GL's -w..w and Direct3D's pixel centres)
// transform XYZ vertices; XYZRHW vertices are in pixels from the top-left with depth
// 0..1 and are neither lit nor clipped by the user planes. Lights and clip planes are
// in world space. Texture stages become GL texture units with combiners; a stage
// without a texture reads opaque white.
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

    // Render states (d3d8_states.cpp). A state this layer does not have, or a value it
    // cannot draw (such as the "both" blend factors or SRCALPHASAT as destination), is
    // refused with D3DERR_INVALIDCALL. CLIPPING, RANGEFOGENABLE and PATCHSEGMENTS are
    // kept with no effect; z-enable D3DZB_USEW acts as D3DZB_TRUE.
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value);
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t *value);

    // Texture-stage states and textures (d3d8_stage_states.cpp). Operations and
    // arguments the layer cannot draw are refused with D3DERR_INVALIDCALL; an argument
    // is the diffuse, current, texture or factor (opaque white) source with modifiers.
    HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value);
    HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t *value);
    // The stage holds a reference to its texture until another replaces it.
    HRESULT SetTexture(uint32_t stage, CD3DBaseTexture *texture);
    // Adds a reference to what it returns (null for none).
    HRESULT GetTexture(uint32_t stage, CD3DBaseTexture **texture);

    // Transforms (d3d8_transforms.cpp): D3DTS_WORLD, VIEW, PROJECTION, TEXTURE0-7.
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const t_d3d_matrix &matrix);
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE type, t_d3d_matrix *matrix);

    // Material, lights and user clip planes (d3d8_lights.cpp). Lights 0-7 and planes
    // 0-5; a light's range has no GL form and is only kept. Enabling a light that was
    // never set makes it Direct3D's default white directional light along +z.
    HRESULT SetMaterial(const t_d3d_material &material);
    HRESULT GetMaterial(t_d3d_material *material);
    HRESULT SetLight(uint32_t index, const t_d3d_light &light);
    // D3DERR_INVALIDCALL for a light never set.
    HRESULT GetLight(uint32_t index, t_d3d_light *light);
    HRESULT LightEnable(uint32_t index, int enable);
    HRESULT GetLightEnable(uint32_t index, int *enable);
    // Plane a x + b y + c z + d: points where it is negative are clipped.
    HRESULT SetClipPlane(uint32_t index, const float *plane);
    HRESULT GetClipPlane(uint32_t index, float *plane);

    // State blocks (d3d8_state_block.cpp). Between Begin and End, render and stage
    // states are recorded into the new block instead of being set; handles are never 0.
    HRESULT BeginStateBlock();
    HRESULT EndStateBlock(uint32_t *handle);
    // A pixel-state block holding the current values.
    HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE type, uint32_t *handle);
    HRESULT ApplyStateBlock(uint32_t handle);
    HRESULT CaptureStateBlock(uint32_t handle);
    HRESULT DeleteStateBlock(uint32_t handle);

    // Buffers and drawing (d3d8_draw.cpp). The new buffer has one reference.
    HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                               CD3DVertexBuffer **buffer);
    HRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                              CD3DIndexBuffer **buffer);
    // Stream 0 only (the vertex format says the rest); null unbinds. The device holds a
    // reference to what is bound.
    HRESULT SetStreamSource(uint32_t stream, CD3DVertexBuffer *buffer, uint32_t stride);
    // Indices of later indexed draws count from baseVertex in the stream.
    HRESULT SetIndices(CD3DIndexBuffer *buffer, uint32_t baseVertex);
    // The vertex format of later draws; a format with blend weights is refused.
    HRESULT SetVertexShader(uint32_t fvf);
    HRESULT GetVertexShader(uint32_t *fvf);
    // Draws from the bound stream (and indices). D3DERR_INVALIDCALL without a vertex
    // format or a buffer, or for a range past the buffers' ends.
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount);
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, uint32_t minIndex, uint32_t vertexCount,
                                 uint32_t startIndex, uint32_t primitiveCount);
    // Draws from the caller's memory; the bound stream and indices stay.
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void *vertices,
                            uint32_t stride);
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minIndex, uint32_t vertexCount,
                                   uint32_t primitiveCount, const void *indices, D3DFORMAT indexFormat,
                                   const void *vertices, uint32_t stride);

    // The display's gamma ramp (d3d8_gamma.cpp), through SDL where the window system
    // lets it; the device keeps the ramp either way.
    void SetGammaRamp(uint32_t flags, const t_gamma_ramp &ramp);
    void GetGammaRamp(t_gamma_ramp *ramp);

    // Makes the device's context current. Every call above does it itself; the
    // resources made on the device do it before touching GL.
    void MakeCurrent();

    // Test hooks, since GL never loses a device: the next presentFailures calls to
    // Present fail with presentResult, and the next resetFailures calls to Reset fail
    // with D3DERR_DEVICELOST, each without changing anything. The next drawFailures
    // draws fail with D3DERR_INVALIDCALL without drawing.
    void SimulateFailures(int presentFailures, HRESULT presentResult, int resetFailures);
    void SimulateDrawFailures(int drawFailures);

    // The draws given to GL since the device was made, for those who count them.
    uint64_t GetDrawCount() const { return m_drawCount; }
    // The queued draws are handed to the renderer before a draw once the interval has
    // passed since the last handover or Present (gl_handover.h says why).
    void SetHandoverInterval(CGLHandover::Clock::duration interval) { m_handover.SetInterval(interval); }
    uint64_t GetHandoverCount() const { return m_handover.Count(); }

    // For code that draws on the device's context with GL of its own: the texture
    // units' bindings and the vertex arrays are given to GL again at the next draw.
    void ForgetSentBindings();

private:
    friend class CD3DResource;

    static constexpr uint32_t kMaxLights = 8;
    static constexpr uint32_t kMaxClipPlanes = 6;

    void Release();
    void MakeWhiteTexture();
    void ReadGammaRamp();
    HRESULT MakeBackBuffer(const t_present_params &params);
    // Every state as a new device has it, with nothing bound (d3d8_states.cpp).
    void SetDefaultStates();
    void ReleaseBindings();
    void Track(CD3DResource *resource);
    void Untrack(CD3DResource *resource);

    // GL's form of the render states that change more than one GL setting.
    void ApplyBlend();
    void ApplyFog();
    void ApplyStencil();
    void ApplyMaterial();
    static int IsStageState(uint32_t type);
    int IsStageValueValid(D3DTEXTURESTAGESTATETYPE type, uint32_t value);
    void SetDefaultStageStates();

    // Lights and clip planes go to GL under the view, as GL keeps them in eye space.
    void SendLight(uint32_t index);
    void SendClipPlane(uint32_t index);
    void SendLightsAndPlanes();

    // State blocks.
    uint32_t KeepStateBlock(std::unique_ptr<CStateBlock> block);
    CStateBlock *FindStateBlock(uint32_t handle);
    void CaptureInto(CStateBlock *block);

    // Gives a new buffer its memory, or deletes it (E_OUTOFMEMORY for a null one).
    HRESULT AllocateBuffer(CD3DBuffer *buffer, uint32_t length);

    // Drawing: GL's state for a draw in the current vertex format, then the arrays
    // from base (an offset in the bound GL buffer, or the caller's memory).
    HRESULT BeginDraw(uint32_t stride);
    void ApplyMatrices(bool pretransformed);
    void ApplyVertexProcessing(bool pretransformed);
    void ApplyStage(uint32_t stage, bool enabled);
    void BindStageTexture(uint32_t stage);
    // The stage's filters and addressing on the texture object, bound on its unit.
    void ApplySampler(uint32_t stage, CD3DBaseTexture *texture, const uint32_t *states);
    void ApplyTextureMatrix(uint32_t stage, int inputSize);
    // buffer: the GL buffer the arrays are in (base an offset into it), 0 for memory.
    void SetArrays(GLuint buffer, uintptr_t base, uint32_t stride);

    SDL_Window *m_window = nullptr;
    void *m_context = nullptr;  // SDL_GLContext
    t_present_params m_params = {};
    CGLFramebuffer m_backBuffer;
    bool m_combine3 = false;      // ATI_texture_env_combine3
    bool m_anisotropic = false;   // EXT_texture_filter_anisotropic
    uint32_t m_textureUnits = 0;  // the stages GL has units for
    GLuint m_whiteTexture = 0;    // read by stages without a texture

    // The Direct3D state.
    uint32_t m_renderStates[kRenderStateCount] = {};
    uint32_t m_stageStates[kTextureStages][kStageStateCount] = {};
    CD3DBaseTexture *m_textures[kTextureStages] = {};
    t_d3d_matrix m_world = {};
    t_d3d_matrix m_view = {};
    t_d3d_matrix m_projection = {};
    t_d3d_matrix m_textureMatrices[kTextureStages] = {};
    t_d3d_material m_material = {};
    t_d3d_light m_lights[kMaxLights] = {};
    bool m_lightSet[kMaxLights] = {};
    bool m_lightEnabled[kMaxLights] = {};
    float m_clipPlanes[kMaxClipPlanes][4] = {};
    uint32_t m_fvf = 0;
    t_fvf_layout m_layout = {};  // of m_fvf
    CD3DVertexBuffer *m_stream = nullptr;
    uint32_t m_streamStride = 0;
    CD3DIndexBuffer *m_indices = nullptr;
    uint32_t m_baseVertex = 0;
    std::vector<std::unique_ptr<CStateBlock>> m_stateBlocks;  // handle = index + 1
    std::unique_ptr<CStateBlock> m_recording;
    t_gamma_ramp m_gammaRamp = {};

    // What GL was last given, so that draws send only what changed.
    bool m_projectionSent = false;
    bool m_modelviewSent = false;
    bool m_pretransformedSent = false;
    // A texture unit's enabled target (0 when none is known) and bound texture.
    struct t_unit_binding {
        GLenum target;
        GLuint name;
    };
    t_unit_binding m_unitBindings[kTextureStages] = {};
    // The vertex arrays' source: buffer, offset or address, stride, format and, per
    // texture unit, the coordinate set it reads (-1 for none).
    struct t_array_binding {
        bool sent;
        GLuint buffer;
        uintptr_t base;
        uint32_t stride;
        uint32_t fvf;
        int8_t coordinateSets[kTextureStages];
        bool operator==(const t_array_binding &other) const;
    };
    t_array_binding m_arrays = {};
    uint32_t m_vertexKey[5] = {};  // the states ApplyVertexProcessing depends on
    bool m_vertexSent = false;
    uint32_t m_dirtyStages = 0;    // bit per stage whose unit GL must be given again
    t_gl_combiner m_combiners[kTextureStages] = {};
    bool m_combinerSent[kTextureStages] = {};
    uint32_t m_textureMatrixKey[kTextureStages] = {};  // 0: identity sent

    CD3DResource *m_resources = nullptr;  // the live resources made on the device

    int m_presentFailures = 0;
    HRESULT m_presentResult = D3D_OK;
    int m_resetFailures = 0;
    int m_drawFailures = 0;
    uint64_t m_drawCount = 0;
    CGLHandover m_handover;
};

}  // namespace platform
