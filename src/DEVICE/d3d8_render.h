#pragma once

#include "DEVICE/rend_device.h"
#include "platform/d3d8/d3d8_types.h"

#include <memory>

namespace platform {
class CD3DApplication;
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

    int Init(int width, int height, int colorDepth, unsigned flags, platform::HWND parent) override;
    int SwitchFullscreen(int width, int height, int colorDepth) override;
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
    // The debug-text font, made again after every reset. Does nothing until the font
    // engine exists; 1.
    virtual int InitFontEngine();
    virtual int ReleaseFontEngine();
    // Make and delete the servers (texture, 2D drawing, mesh, particles) as their
    // subsystems land; until then the members stay null. 1.
    virtual int PostInitDevice();
    virtual int PreReleaseDevice();

private:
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
    CTextureServer *TexCache = nullptr;
    CGFX2D *GFX2D = nullptr;
    CMeshServer *MeshServer = nullptr;
};
