#pragma once

#include "platform/d3d8/d3d8_device.h"

#include <memory>

namespace platform {

// Device creation for the render device, as the sample framework of the original
// platform did it: the device on a given window with the depth buffer asked for, its
// presentation parameters, resizing, and the switch between windowed and fullscreen
// presentation. The back buffer is always X8R8G8B8.
class CD3DApplication {
public:
    CD3DApplication();
    ~CD3DApplication();  // releases the device
    CD3DApplication(const CD3DApplication &) = delete;
    CD3DApplication &operator=(const CD3DApplication &) = delete;

    // Settings made before Create.
    void SetWindow(HWND window);
    // A depth buffer of at least 16 bits, with at least minStencilBits (0 or 8) of stencil.
    void SetDepthBuffer(int useDepthBuffer, int minStencilBits);

    // The configured antialiasing: when enabled, the fullscreen switch asks for that
    // many samples (2 to 4) where the device has them, else for none.
    void SetAntialiasing(int enabled, int samples);

    // The device on the window, windowed, its back buffer the window's client size.
    // D3D_OK, else the device's failure with nothing created.
    HRESULT Create();

    CD3DDevice *GetDevice();
    // The caller may write the back-buffer size before Resize3DEnvironment.
    t_present_params *GetPresentParams();

    // Resets the device with the presentation parameters. The device stays the same.
    HRESULT Resize3DEnvironment();

    // From windowed to fullscreen (or fullscreen again when forced): the display mode of
    // the window's display nearest to width, height and bytes per pixel, and a back
    // buffer of its size. From fullscreen back to windowed: the window's old position
    // and size, and a back buffer of that size. Either way the back buffer's size and
    // bytes per pixel are written back into the three values, also on failure.
    HRESULT ToggleFullscreen(int *width, int *height, int *bytesPerPixel, int forceFullscreen);

private:
    HRESULT GoFullscreen(int width, int height, int bytesPerPixel);
    HRESULT GoWindowed();
    // A back buffer of the size, with the configured antialiasing; the parameters are
    // kept when the device takes them.
    HRESULT ResetTo(int width, int height, int windowed);
    int Samples();

    HWND m_window = nullptr;
    int m_useDepthBuffer = 0;
    int m_minStencilBits = 0;
    int m_antialias = 0;
    int m_antialiasSamples = 0;
    std::unique_ptr<CD3DDevice> m_device;
    t_present_params m_params = {};
    // The windowed rectangle, put back on the return from fullscreen.
    int m_windowedX = 0;
    int m_windowedY = 0;
    int m_windowedWidth = 0;
    int m_windowedHeight = 0;
};

}  // namespace platform
