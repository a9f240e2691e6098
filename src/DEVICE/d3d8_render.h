#pragma once

#include "COMMON/tarray.h"
#include "COMMON/tglist.h"
#include "DEVICE/rend_device.h"
#include "platform/d3d8/d3d8_types.h"

#include <memory>
#include <vector>

namespace platform {
class CD3DApplication;
class CD3DFont;
}
class CTextureServer;
class CGFX2D;
class CMeshServer;
class CParticleRenderer;

// Init flags.
constexpr unsigned DEVICEINIT_FULLSCREEN = 0x1;     // refused: fullscreen at creation is not supported
constexpr unsigned DEVICEINIT_WINDOWED = 0x2;       // make the window and the device; without it Init makes nothing
constexpr unsigned DEVICEINIT_DEPTH = 0x4;          // a depth buffer (24 bits)
constexpr unsigned DEVICEINIT_STENCIL = 0x8;        // with 8 stencil bits
constexpr unsigned DEVICEINIT_WIREFRAME = 0x40;     // default state: wireframe fill, clipping and local viewer off
constexpr unsigned DEVICEINIT_FRAMEWINDOW = 0x800;  // WINDOWFLAG_OVERLAPPED for a device window made inside a parent

// The render device on our Direct3D 8 layer (OpenGL). The application passes
// DEVICEINIT_WINDOWED | DEPTH | STENCIL | FRAMEWINDOW and 0x80, which means nothing.
class CRendDeviceDX8 : public CRendDevice {
public:
    CRendDeviceDX8();
    ~CRendDeviceDX8() override;  // runs Done

    CGFX2D *GetGFX2D() override;
    int Init(int width, int height, int colorDepth, unsigned flags, platform::HWND parent) override;
    int SwitchFullscreen(int width, int height, int colorDepth) override;
    void SetAntialiasing(int enabled, int samples) override;
    int Done() override;
    int ShowWindow(int flag) override;

    platform::CD3DDevice *GetD3DDevice() override;
    CWindow *GetWindow() override;
    void SetEventCallback(t_device_event_proc callback, void *data) override;
    void SetUserPointer(int index, void *pointer) override;
    void *GetUserPointer(int index) override;
    int SetParentWindow(platform::HWND parent) override;
    void GetScreenSize(int *width, int *height) override;
    int GetDeviceColordepth() override;
    int GetBufferBits(int which) override;
    t_dev_caps *GetDevCaps() override;
    t_render_stats *GetRenderStats() override;

    int Clear(unsigned flags, int r, int g, int b) override;
    int Present() override;
    int BltBackbuffer() override;
    uint32_t MakeColor(int r, int g, int b) override;
    int BeginScene() override;
    int EndScene() override;

    int GetCapsEntry() override;
    int GetCapsLimit() override;

    t_dx8_vbuffer *InitVertexBuffer(int count, uint32_t vertexFlags, unsigned creationFlags) override;
    int ReleaseVertexBuffer(t_dx8_vbuffer *buffer) override;
    void *LockVertexBuffer(t_dx8_vbuffer *buffer, int discard) override;
    int UnlockVertexBuffer(t_dx8_vbuffer *buffer) override;
    uint32_t ConvertVertexFlags(uint32_t vertexFlags) override;
    uint32_t TexCoordSizeFlag(int set, int components) override;

    int FlushLines2D() override;
    int FlushLines3D() override;
    int AddLine2D(float x1, float y1, float x2, float y2, uint32_t color) override;
    int AddLine3D(const float *point1, const float *point2, uint32_t color) override;

    int SetPerspective(float horizontalFov, float verticalFov, float zNear, float zFar) override;
    int SetPerspectiveFov(float zNear, float zFar, float fov) override;
    int SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar) override;
    int PushMatrix(const float *matrix, int multiply) override;
    int PopMatrix() override;
    int GetTransform(int type, float *matrix) override;
    int SetTransform(int type, const float *matrix) override;
    int GetViewProjMatrix(float *matrix) override;
    int ProjectPoints(const void *points, int pointStride, void *out, int outStride, int count) override;
    int ScreenToRay(float x, float y, float *origin, float *direction) override;

    int SetRenderState(int state, intptr_t value) override;
    intptr_t GetRenderState(int state) override;
    int SetLighting(int flag) override;
    int SetTextureStageState(int stage, int state, int value) override;
    int GetTextureStageState(int stage, int state) override;
    int SetStageTexture(int stage, platform::CD3DBaseTexture *texture) override;
    platform::CD3DBaseTexture *GetStageTexture(int stage) override;
    int SetTextureStage(int stage, platform::CD3DBaseTexture *texture, int texCoordIndex) override;
    int SetTextureStageOperation(int stage, int op) override;
    int IsStageOperationSupported(int op) override;
    int SetStageColorOp(int stage, int op) override;
    int GetStageColorOp(int stage) override;
    int SetStageAlphaOp(int stage, int op) override;
    int GetStageAlphaOp(int stage) override;
    int SaveTextureStageState(int stage) override;
    int RestoreTextureStageState(int stage) override;
    int PushRenderState(int state) override;
    int PopRenderState(int state) override;
    int PushTextureStageState(int stage, int state) override;
    int PopTextureStageState(int stage, int state) override;

    int SetMaterial(const t_rend_color *diffuse, const t_rend_color *ambient, const t_rend_color *specular,
                    const t_rend_color *emissive) override;
    int GetMaterial(t_rend_color *diffuse, t_rend_color *ambient, t_rend_color *specular,
                    t_rend_color *emissive) override;
    uint32_t GetClipPlaneEnable() override;
    int SetClipPlaneEnable(uint32_t mask) override;
    int GetClipPlane(int index, float *plane) override;
    int SetClipPlane(int index, const float *plane) override;
    int GetClipPlaneCount() override;
    int GetLight(int index, t_rend_light *light) override;
    int SetLight(int index, const t_rend_light *light) override;
    int LightEnable(int index, int on) override;

    int BeginStateBlock() override;
    uint32_t EndStateBlock() override;
    int ApplyStateBlock(uint32_t block) override;
    int DeleteStateBlock(uint32_t block) override;
    int CaptureStateBlock(uint32_t block) override;

    int DrawPolygon(int n, const float *vertices, uint32_t fvf, uint32_t color) override;
    int DrawTriangleFan(int count, const void *vertices, uint32_t fvf) override;
    int DrawIndexedPrimitive(int type, uint32_t fvf, const void *vertices, int vertexCount, const uint16_t *indices,
                             int indexCount) override;
    int DrawPrimitive(int type, uint32_t fvf, const void *vertices, int count) override;

    int SetVertexShader(uint32_t shader) override;
    void *AssembleShaderFromFile(const char *fileName) override;
    int PushVertexShader(uint32_t shader) override;
    int PopVertexShader() override;
    int SetVertexShaderConstant(uint32_t shader, int first, const void *data, int count) override;

    t_dx8_ibuffer *CreateIndexBuffer(int count, unsigned creationFlags) override;
    int ReleaseIndexBuffer(t_dx8_ibuffer *buffer) override;
    void *LockIndexBuffer(t_dx8_ibuffer *buffer, int discard) override;
    int UnlockIndexBuffer(t_dx8_ibuffer *buffer) override;
    int DrawIndexedBuffers(int type, t_dx8_vbuffer *vertices, t_dx8_ibuffer *indices, int primitiveCount) override;
    int DrawStream(int type, int primitiveCount, int startVertex, int vertexCount) override;
    int SetVertexBuffer(int stream, t_dx8_vbuffer *buffer) override;
    int SetIndexBuffer(t_dx8_ibuffer *buffer, int baseVertex) override;
    int DrawIndexedStream(int type, int minIndex, int vertexCount, int startIndex, int primitiveCount) override;
    uint32_t ReleaseBuffer(platform::CD3DResource *object) override;

    int SetGamma(float gamma) override;

    int LockBuffer(int which, void **bits, int *pitch) override;
    int UnlockBuffer(int which) override;
    int DrawText(int x, int y, int r, int g, int b, const char *text) override;
    int LockRenderTexture() override;
    int UnlockRenderTexture() override;
    int BltRenderTexture() override;
    platform::CD3DBaseTexture *GetRenderTexture() override;
    void *LockTexture(platform::CD3DBaseTexture *texture, int *pitch) override;
    int UnlockTexture(platform::CD3DBaseTexture *texture) override;
    int SetCursorTexture(platform::CD3DBaseTexture *texture) override;
    t_bitmap *GetBitmap(const char *name, uint32_t flags) override;
    platform::CD3DBaseTexture *GetCachedBitmap(t_bitmap *handle) override;
    void ReleaseBitmap(t_bitmap *handle) override;
    void GetBitmapInfo(t_bitmap *handle, int *width, int *height, int *bytesPerPixel) override;
    CTextureServer *GetTextureServer() override;
    platform::CD3DSurface *LoadImageSurface(const char *fileName, int width, int height) override;
    t_mesh_ref *LoadMesh(const char *name) override;
    int ReleaseMesh(t_mesh_ref *handle) override;
    int RenderMesh(t_mesh_ref *handle, int textured) override;
    void GetMeshBounds(t_mesh_ref *handle, float *min, float *max) override;
    void GetMeshMatrix(t_mesh_ref *handle, float *block) override;
    CMeshServer *GetMeshServer() override;
    CParticleSystem *CreateParticleSystem() override;
    void DeleteParticleSystem(CParticleSystem *system) override;

    // Binds a raw vertex buffer (stream 0 only) or index buffer; each counted as a bind.
    virtual int SetStreamSource(int stream, platform::CD3DVertexBuffer *buffer, int stride);
    virtual int SetIndices(platform::CD3DIndexBuffer *buffer, int baseVertex);

    // Lighting on, local viewer on (off, with wireframe fill and no clipping, under
    // DEVICEINIT_WIREFRAME), dithering on, linear filters in every texture stage the
    // capability record counts, white material. 1.
    virtual int SetDeviceDefaultState();
    // Fills the record from the device; 1, or 0 after a logged failure.
    virtual int GetDeviceCaps(t_dev_caps *caps);
    // Everything a new device needs before drawing: colour depth, capabilities, default
    // state, font. 1.
    virtual int PostCreateDevice();
    // 1 when the device can make textures of the format.
    virtual int IsTextureFormatSupported(platform::D3DFORMAT format);
    // The debug-text font ("Arial" 10 bold, drawn in DejaVu Sans Bold), made again after
    // every reset; without the typeface the device has no text. 1.
    virtual int InitFontEngine();
    virtual int ReleaseFontEngine();
    // Make and delete the servers: the texture server, 2D drawing, the mesh server and
    // the particle renderer. 1.
    virtual int PostInitDevice();
    virtual int PreReleaseDevice();
    // What goes with the device: the default state block. 1.
    virtual int DoneDevice();
    // GetViewProjMatrix computes its product again at its next call.
    virtual void InvalidateMatrixCache();
    // Forgets the vertex format and size that draws from memory keep; after every
    // reset and mode switch.
    virtual void ResetStateCache();
    // The pixel-state block of the current state, made once; 1, or 0 after a logged
    // failure. Release deletes it; 1.
    virtual int InitDefaultStblk();
    virtual int ReleaseDefaultStblk();

private:
    static constexpr int kStates = RENDERSTATE_LASTINDEX + 1;
    static constexpr int kStageStates = TEXSTAGESTATE_LASTINDEX + 1;
    static constexpr int kStages = 8;
    static constexpr int RSTATE_STACK_DEPTH = 4;
    static constexpr int MAX_SAVED_STATES = 8;
    static constexpr int kVertexShaderStack = 32;
    static constexpr int kWorldStack = 64;
    static constexpr int kLineBatch = 2048;
    static constexpr int kPolygonVertices = 64;

    struct t_line2d_vertex {
        float x, y, z, rhw;  // z and rhw stay 0
        uint32_t color;
    };
    struct t_line3d_vertex {
        float x, y, z;
        uint32_t color;
    };
    struct t_polygon_vertex {
        float x, y, z;
        uint32_t color;
        float u, v;
    };
    // The draws give the batches' formats' strides.
    static_assert(sizeof(t_line2d_vertex) == 20 && sizeof(t_line3d_vertex) == 16 && sizeof(t_polygon_vertex) == 24,
                  "vertex records of the line batches and the polygon");
    // A saved stage set-up: colour and alpha operations, colour and alpha arguments,
    // texture-coordinate index, in Direct3D's values.
    struct t_saved_stage {
        uint32_t values[7];
    };

    // The device window's owner callback: resizes the device on a size notice and passes
    // every code on to the application.
    static int WindowEvent(int code, void *data, CWindow *window);
    // 1 for D3D_OK; otherwise logs "D3D_error: %s" and gives 0.
    int Succeeded(platform::HRESULT result);
    int SendEvent(int code, int *size);
    void ResizeToWindow(int *size);
    int RecoverLostDevice();
    int ResetDevice();
    // What goes before and after each reset of the device (resize, lost device, mode switch).
    void ReleaseResettables();
    void RestoreResettables();
    void SetScreenRect(int width, int height);
    // The depth buffer's stencil bits; 0 without a depth buffer, which has none to ask.
    int DepthStencilBits();
    // The particle renderer's and the systems' device objects, around a resize or a
    // mode switch; 1 when every one succeeded.
    int InvalidateParticles();
    int RestoreParticles();
    void DeleteParticleSystems();

    // Logs "%s: D3D_error: %s" with the prefix for a failure; 1 for D3D_OK.
    int Succeeded(const char *prefix, platform::HRESULT result);
    // Direct3D's primitive type of an engine one; 0 for none.
    static int PrimitiveType(int type, platform::D3DPRIMITIVETYPE *d3dType);
    // The primitive count of count vertices or indices of the type.
    static int PrimitiveCount(int type, int count);
    void CountDraw(int type, int primitives, int vertices);
    // Bytes per vertex of a format, kept for the last format asked; 0 for a format
    // that cannot be drawn.
    int VertexSize(uint32_t fvf);
    int SetStageOp(const char *prefix, int stage, platform::D3DTEXTURESTAGESTATETYPE state, uint32_t op);
    int FlushLines(const void *batch, int *count, uint32_t fvf, int stride);
    // Makes the top of the world stack the world transform.
    int SetWorldFromStack();
    int SetD3DTransform(platform::D3DTRANSFORMSTATETYPE type, const platform::t_d3d_matrix &matrix);
    int UpdateViewProj();

    std::unique_ptr<platform::CD3DApplication> d3d_context;
    platform::CD3DDevice *device = nullptr;  // the framework's
    std::unique_ptr<CWindow> aux_win;
    t_device_event_proc event_proc = nullptr;
    void *event_data = nullptr;
    t_dev_caps dev_caps = {};
    void *m_userPointers[8] = {};
    unsigned m_initFlags = 0;
    int m_width = 0;  // back buffer
    int m_height = 0;
    int m_colorDepth = 0;
    int m_stencilBits = 0;
    float m_screenRect[4] = {};  // 0, width - 1, 0, height - 1, for picking and projection
    t_render_stats m_renderStats = {};
    CParticleRenderer *p_render = nullptr;
    TGList<CParticleSystem *> particle_systems;
    CTextureServer *TexCache = nullptr;
    std::unique_ptr<platform::CD3DFont> font_drv;  // the debug text
    std::vector<uint32_t> m_lockedBuffer;          // what LockBuffer read
    CGFX2D *GFX2D = nullptr;
    CMeshServer *MeshServer = nullptr;

    // State stacks, (state, depth); entries are pointer-sized for the texture state.
    TArray2D<intptr_t> rs_stk;
    TArray<int> rs_stk_depth;
    TArray2D<intptr_t> ts_stk[kStages];
    TArray<int> ts_stk_depth[kStages];
    t_saved_stage m_savedStages[kStages][MAX_SAVED_STATES] = {};
    int m_savedStageCount[kStages] = {};
    uint32_t vshader_stk[kVertexShaderStack] = {};
    int vshader_stk_top = -1;
    uint32_t m_defaultStblk = 0;
    uint32_t m_cachedFVF = ~0u;  // none
    int m_cachedVertexSize = 0;

    t_line2d_vertex m_lines2D[kLineBatch] = {};
    int m_lines2DCount = 0;
    t_line3d_vertex m_lines3D[kLineBatch] = {};
    int m_lines3DCount = 0;
    t_polygon_vertex m_polygon[kPolygonVertices] = {};

    // World stack: three rows {rotation, translation} each; entry 0 is the identity.
    float m_worldStack[kWorldStack][12] = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}};
    int m_worldTop = 0;
    platform::t_d3d_matrix m_viewProj = {};  // world x view x projection
    int m_viewProjValid = 0;
};
