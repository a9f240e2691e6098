#pragma once

#include "COMMON/root_object.h"
#include "COMMON/dev_caps.h"
#include "DEVICE/draw_sink.h"
#include "DEVICE/rend_types.h"
#include "platform/win/window_messages.h"

#include <cstdint>

class CWindow;
class CTextureServer;
class CMeshServer;
struct t_mesh_ref;
class CGFX2D;
class CParticleSystem;
struct t_bitmap;
namespace platform {
class CD3DBaseTexture;
class CD3DDevice;
class CD3DResource;
class CD3DSurface;
}  // namespace platform

// Device events, given to the event callback with a size record {new width, new
// height, previous width, previous height} or none. The device window's own codes
// (WINDOWEVENT_*, WINDOW/window.h) reach the application through the same callback.
enum : int {
    DEVEVENT_RESTORE = 1,   // recreate what was freed on DEVEVENT_RELEASE; also the window's size notice
    DEVEVENT_RELEASE = 2,   // free everything made on the device
    DEVEVENT_RERENDER = 3,  // draw the frame again (no size record)
};

// Clear flags.
constexpr unsigned CLEARFLAG_COLOR = 0x1;
constexpr unsigned CLEARFLAG_DEPTH = 0x2;    // clears the stencil too when there is one
constexpr unsigned CLEARFLAG_STENCIL = 0x4;

// The buffers GetBufferBits measures.
constexpr int BUFFERBITS_COLOR = 1;
constexpr int BUFFERBITS_DEPTH = 2;
constexpr int BUFFERBITS_STENCIL = 4;

// PushMatrix's multiply: the pushed matrix composed with the top of the stack.
constexpr int kComposeWithTop = 1;

// Its result goes back to the window layer, which does not use it.
typedef int (*t_device_event_proc)(int code, int *size, void *data);

// Frame statistics. BeginScene zeroes all but frames; operations named "counted"
// advance their counter, draws add their primitives and vertices.
struct t_render_stats {
    int32_t frames;  // successful BeginScene calls since construction
    int32_t primitives;
    int32_t vertices;
    int32_t state_changes;  // render and texture-stage states
    int32_t texture_binds;
    int32_t state_block_applies;
    int32_t transform_changes;
    int32_t vertex_shader_changes;
    int32_t unused;
    int32_t stream_binds;
    int32_t index_buffer_binds;
};

// The one object through which everything draws. Operations return non-zero on success
// unless said otherwise; failures are logged through the root object's debug output,
// Direct3D's as "D3D_error: %s", and leave the device usable. Engine matrices are 16
// floats, the transpose of Direct3D's layout (a point p maps to M p).
class CRendDevice : public CRootObject, public IDrawSink {
public:
    // Display.
    // The 2D drawing, made with the device.
    virtual CGFX2D *GetGFX2D() = 0;
    // Opens the device window (hidden) and the device on it; 1, or 0 with a logged reason.
    virtual int Init(int width, int height, int colorDepth, unsigned flags, platform::HWND parent) = 0;
    // Switches between windowed and fullscreen presentation at the display mode nearest
    // to the arguments; GetScreenSize and GetDeviceColordepth then tell what was chosen.
    virtual int SwitchFullscreen(int width, int height, int colorDepth) = 0;
    // The configured antialiasing (on or off, 2 to 4 samples) that the fullscreen switch
    // asks for where the device has it; set after Init.
    virtual void SetAntialiasing(int enabled, int samples) = 0;
    // Releases everything Init made; the device may be initialised again.
    virtual int Done() = 0;
    // 1 shows the window, any other value hides it.
    virtual int ShowWindow(int flag) = 0;

    // Accessors.
    virtual platform::CD3DDevice *GetD3DDevice() = 0;
    virtual CWindow *GetWindow() = 0;
    // Events go to the callback with the data; null silences them.
    virtual void SetEventCallback(t_device_event_proc callback, void *data) = 0;
    // Free slots for the application, index 0..7 (assertion otherwise).
    virtual void SetUserPointer(int index, void *pointer) = 0;
    virtual void *GetUserPointer(int index) = 0;
    // Re-parenting the device window is not possible here: logs and returns 0.
    virtual int SetParentWindow(platform::HWND parent) = 0;
    // The back-buffer size in pixels.
    virtual void GetScreenSize(int *width, int *height) = 0;
    // Bytes per pixel of the back buffer; 0 after a logged failure.
    virtual int GetDeviceColordepth() = 0;
    // Bits of the back buffer's colour, depth or stencil (BUFFERBITS_*); 0 after a logged
    // failure; another value is an assertion failure.
    virtual int GetBufferBits(int which) = 0;
    virtual t_dev_caps *GetDevCaps() = 0;
    virtual t_render_stats *GetRenderStats() = 0;

    // Frame.
    // Clears the whole back buffer as the CLEARFLAG_* say: colour to (r, g, b), depth to
    // the far plane, stencil to 0. Without a device nothing happens and 1 is returned.
    virtual int Clear(unsigned flags, int r, int g, int b) = 0;
    // Shows the frame; recovers a lost device, sending release, restore and re-render.
    virtual int Present() = 0;
    virtual int BltBackbuffer() = 0;
    // 0x00RRGGBB.
    virtual uint32_t MakeColor(int r, int g, int b) = 0;
    // Brackets one frame's drawing; BeginScene starts the frame's statistics.
    virtual int BeginScene() = 0;
    virtual int EndScene() = 0;

    // Capability limits: the number of texture stages and of lights.
    virtual int GetCapsEntry() = 0;
    virtual int GetCapsLimit() = 0;

    // Vertex buffers (VERTEXFLAG_*, BUFFERFLAG_*).
    // A buffer of count vertices in the format of the flags; null after a logged failure.
    virtual t_dx8_vbuffer *InitVertexBuffer(int count, uint32_t vertexFlags, unsigned creationFlags) = 0;
    virtual int ReleaseVertexBuffer(t_dx8_vbuffer *buffer) = 0;
    // The whole buffer; discard non-zero gives fresh memory whose old contents are lost.
    virtual void *LockVertexBuffer(t_dx8_vbuffer *buffer, int discard) = 0;
    virtual int UnlockVertexBuffer(t_dx8_vbuffer *buffer) = 0;
    // The Direct3D vertex format of the flags.
    virtual uint32_t ConvertVertexFlags(uint32_t vertexFlags) = 0;
    // The format bits giving texture-coordinate set 0..7 1 to 4 floats (assertion otherwise).
    virtual uint32_t TexCoordSizeFlag(int set, int components) = 0;

    // Line batches, drawn in one call each when full or flushed. Adds return the
    // batch's vertex count; a flush that fails loses its lines and logs.
    virtual int FlushLines2D() = 0;
    virtual int FlushLines3D() = 0;
    // Pixels from the top-left; colours 0xAARRGGBB.
    virtual int AddLine2D(float x1, float y1, float x2, float y2, uint32_t color) = 0;
    // Points of three floats.
    virtual int AddLine3D(const float *point1, const float *point2, uint32_t color) = 0;

    // Transforms (TRANSFORM_*). Every change counts and makes GetViewProjMatrix
    // compute its product again.
    // Fields of view in degrees; depth 0 at zNear, 1 at zFar.
    virtual int SetPerspective(float horizontalFov, float verticalFov, float zNear, float zFar) = 0;
    virtual int SetPerspectiveFov(float zNear, float zFar, float fov) = 0;
    virtual int SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar) = 0;
    // Pushes the matrix's first three rows (rotation and translation), composed with
    // the top when multiply is non-zero (the given matrix acts first), as the world
    // transform. 63 pushes at most; a 64th, or a pop of the base, is an assertion failure.
    virtual int PushMatrix(const float *matrix, int multiply) = 0;
    virtual int PopMatrix() = 0;
    virtual int GetTransform(int type, float *matrix) = 0;
    virtual int SetTransform(int type, const float *matrix) = 0;
    // World x view x projection.
    virtual int GetViewProjMatrix(float *matrix) = 0;
    // Each point's three floats become four: pixel x, pixel y (from the top-left),
    // depth and w (at least 0.001).
    virtual int ProjectPoints(const void *points, int pointStride, void *out, int outStride, int count) = 0;
    // The camera position and the (not normalised) direction through a pixel.
    virtual int ScreenToRay(float x, float y, float *origin, float *direction) = 0;

    // Render states (RENDERSTATE_*). An unknown id is an assertion failure; a value
    // outside the state's list is logged and gives 0. Each set counts.
    virtual int SetRenderState(int state, intptr_t value) = 0;
    // -1 when the value has no engine form.
    virtual intptr_t GetRenderState(int state) = 0;
    virtual int SetLighting(int flag) = 0;
    // Texture-stage states (TEXSTAGESTATE_*) of stages 0..7; a value outside the list
    // gives 0 without a log.
    virtual int SetTextureStageState(int stage, int state, int value) = 0;
    virtual int GetTextureStageState(int stage, int state) = 0;
    // Each set counts as a texture bind.
    virtual int SetStageTexture(int stage, platform::CD3DBaseTexture *texture) = 0;
    // Adds a reference to the texture it returns (ReleaseBuffer gives it back).
    virtual platform::CD3DBaseTexture *GetStageTexture(int stage) = 0;
    // The texture with its coordinate set, or TEXCOORD_* for generated coordinates.
    virtual int SetTextureStage(int stage, platform::CD3DBaseTexture *texture, int texCoordIndex) = 0;
    // The stage's colour operation (TEXOP_*), falling back from MODULATE2X and 4X to
    // MODULATE; 0 for an operation the device lacks.
    virtual int SetTextureStageOperation(int stage, int op) = 0;
    virtual int IsStageOperationSupported(int op) = 0;
    // As SetTextureStageOperation without fallbacks.
    virtual int SetStageColorOp(int stage, int op) = 0;
    virtual int GetStageColorOp(int stage) = 0;
    virtual int SetStageAlphaOp(int stage, int op) = 0;
    virtual int GetStageAlphaOp(int stage) = 0;
    // Up to 8 saved set-ups per stage: operations, arguments, coordinate index.
    virtual int SaveTextureStageState(int stage) = 0;
    virtual int RestoreTextureStageState(int stage) = 0;
    // Stacks of 4 values per state; overflow and underflow are assertion failures.
    virtual int PushRenderState(int state) = 0;
    virtual int PopRenderState(int state) = 0;
    virtual int PushTextureStageState(int stage, int state) = 0;
    virtual int PopTextureStageState(int stage, int state) = 0;

    // Material, clip planes and lights, in world space.
    virtual int SetMaterial(const t_rend_color *diffuse, const t_rend_color *ambient, const t_rend_color *specular,
                            const t_rend_color *emissive) = 0;
    virtual int GetMaterial(t_rend_color *diffuse, t_rend_color *ambient, t_rend_color *specular,
                            t_rend_color *emissive) = 0;
    // Bit n enables plane n; 0 after a logged failure.
    virtual uint32_t GetClipPlaneEnable() = 0;
    virtual int SetClipPlaneEnable(uint32_t mask) = 0;
    // Plane a x + b y + c z + d, clipping where it is negative.
    virtual int GetClipPlane(int index, float *plane) = 0;
    virtual int SetClipPlane(int index, const float *plane) = 0;
    // The enabled planes counted from plane 0 up to the first disabled one.
    virtual int GetClipPlaneCount() = 0;
    virtual int GetLight(int index, t_rend_light *light) = 0;
    virtual int SetLight(int index, const t_rend_light *light) = 0;
    virtual int LightEnable(int index, int on) = 0;

    // State blocks: between Begin and End, render and stage states are recorded, not set.
    virtual int BeginStateBlock() = 0;
    // The block's handle, 0 after a logged failure.
    virtual uint32_t EndStateBlock() = 0;
    virtual int ApplyStateBlock(uint32_t block) = 0;
    virtual int DeleteStateBlock(uint32_t block) = 0;
    virtual int CaptureStateBlock(uint32_t block) = 0;

    // Drawing from the caller's memory (PRIMITIVE_*, Direct3D vertex formats; the
    // format gives the stride, the current vertex shader the layout). Another type
    // gives 0. Draws add their primitives (not for points and lines) and vertices to
    // the statistics.
    // A fan of n vertices of five floats {x, y, z, u, v} in one colour; the format must
    // be XYZ | TEX1 and n + 1 at most 64.
    virtual int DrawPolygon(int n, const float *vertices, uint32_t fvf, uint32_t color) = 0;
    virtual int DrawTriangleFan(int count, const void *vertices, uint32_t fvf) = 0;
    // 16-bit indices; every type takes its primitive count from the index count.
    virtual int DrawIndexedPrimitive(int type, uint32_t fvf, const void *vertices, int vertexCount,
                                     const uint16_t *indices, int indexCount) = 0;
    virtual int DrawPrimitive(int type, uint32_t fvf, const void *vertices, int count) = 0;

    // Vertex shaders are vertex formats here; a stack of 32.
    virtual int SetVertexShader(uint32_t shader) = 0;
    // Programmable shaders do not exist here: logs and returns null.
    virtual void *AssembleShaderFromFile(const char *fileName) = 0;
    virtual int PushVertexShader(uint32_t shader) = 0;
    virtual int PopVertexShader() = 0;
    // Logs and returns 1, the failure value of this operation.
    virtual int SetVertexShaderConstant(uint32_t shader, int first, const void *data, int count) = 0;

    // Index buffers and drawing from bound buffers.
    virtual t_dx8_ibuffer *CreateIndexBuffer(int count, unsigned creationFlags) = 0;
    virtual int ReleaseIndexBuffer(t_dx8_ibuffer *buffer) = 0;
    virtual void *LockIndexBuffer(t_dx8_ibuffer *buffer, int discard) = 0;
    virtual int UnlockIndexBuffer(t_dx8_ibuffer *buffer) = 0;
    // Binds both, draws, unbinds both.
    virtual int DrawIndexedBuffers(int type, t_dx8_vbuffer *vertices, t_dx8_ibuffer *indices, int primitiveCount) = 0;
    virtual int DrawStream(int type, int primitiveCount, int startVertex, int vertexCount) = 0;
    // Null unbinds stream 0.
    virtual int SetVertexBuffer(int stream, t_dx8_vbuffer *buffer) = 0;
    virtual int SetIndexBuffer(t_dx8_ibuffer *buffer, int baseVertex) = 0;
    virtual int DrawIndexedStream(int type, int minIndex, int vertexCount, int startIndex, int primitiveCount) = 0;
    // One reference of a Direct3D object given back; the references left.
    virtual uint32_t ReleaseBuffer(platform::CD3DResource *object) = 0;

    // The display gamma (0.1 at least); 0 when the device has no gamma ramp.
    virtual int SetGamma(float gamma) = 0;

    // Back buffer and text.
    // The last drawn frame (BUFFERBITS_COLOR: X8R8G8B8 words, bytes B, G, R, X) or the
    // depth buffer (BUFFERBITS_DEPTH: D24S8 words) read into memory, rows top-down: 1
    // with the words and the pitch in bytes. BUFFERBITS_STENCIL is unsupported: logged,
    // null and pitch -1, 0. Another value does nothing and gives 1.
    virtual int LockBuffer(int which, void **bits, int *pitch) = 0;
    // Frees what LockBuffer read; BUFFERBITS_STENCIL is logged and gives 0.
    virtual int UnlockBuffer(int which) = 0;
    // Debug text in a 10-point bold sans, its top-left at (x, y) in pixels, opaque
    // (r, g, b); "\n" starts a new line, other bytes outside 32..126 are skipped. 0 when
    // the device has no font.
    virtual int DrawText(int x, int y, int r, int g, int b, const char *text) = 0;
    // No render texture can be attached: 0, 0, 1 and null.
    virtual int LockRenderTexture() = 0;
    virtual int UnlockRenderTexture() = 0;
    virtual int BltRenderTexture() = 0;
    virtual platform::CD3DBaseTexture *GetRenderTexture() = 0;
    // Level 0 of a texture, whole: its memory and the pitch; null after a logged failure.
    virtual void *LockTexture(platform::CD3DBaseTexture *texture, int *pitch) = 0;
    // The unlock sends the level to GL; a failure is an assertion failure.
    virtual int UnlockTexture(platform::CD3DBaseTexture *texture) = 0;
    // Level 0 of the texture becomes the cursor, hot spot (0, 0), and the cursor shows;
    // 0 after a logged failure. Null keeps the cursor and gives 1.
    virtual int SetCursorTexture(platform::CD3DBaseTexture *texture) = 0;

    // Textures by file name (BITMAP_* flags, DEVICE/texture_flags.h), shared and counted
    // by the texture server. A null name gives null.
    virtual t_bitmap *GetBitmap(const char *name, uint32_t flags) = 0;
    // The device texture of a handle; null for null.
    virtual platform::CD3DBaseTexture *GetCachedBitmap(t_bitmap *handle) = 0;
    virtual void ReleaseBitmap(t_bitmap *handle) = 0;
    // The size of level 0 and the bytes per pixel asked for; -1 each for null.
    virtual void GetBitmapInfo(t_bitmap *handle, int *width, int *height, int *bytesPerPixel) = 0;
    virtual CTextureServer *GetTextureServer() = 0;
    // An image surface of width x height holding the file's picture scaled to it, in
    // the first format the device takes of A8R8G8B8, A4R4G4B4, A1R5G5B5, R5G6B5; null
    // after a logged failure. ReleaseBuffer frees it.
    virtual platform::CD3DSurface *LoadImageSurface(const char *fileName, int width, int height) = 0;

    // Meshes by X-file name, shared and counted by the mesh server (DEVICE/mesh_server.h),
    // which each of these forwards to.
    virtual t_mesh_ref *LoadMesh(const char *name) = 0;
    virtual int ReleaseMesh(t_mesh_ref *handle) = 0;
    // The whole model: textured non-zero draws every material with its texture, 0 the
    // whole mesh with the textures bound. A null handle draws nothing.
    virtual int RenderMesh(t_mesh_ref *handle, int textured) = 0;
    virtual void GetMeshBounds(t_mesh_ref *handle, float *min, float *max) = 0;
    // The mesh's oriented-box block (16 floats).
    virtual void GetMeshMatrix(t_mesh_ref *handle, float *block) = 0;
    virtual CMeshServer *GetMeshServer() = 0;

    // Particle systems, kept by the device across resets until deleted or until the
    // device goes. Never null (a failure is an assertion failure).
    virtual CParticleSystem *CreateParticleSystem() = 0;
    virtual void DeleteParticleSystem(CParticleSystem *system) = 0;
};

// The program's render device, created by the application.
extern CRendDevice *g_RendDevice;
