/*
 * Sets up each GL device test with a kWidth x kHeight window and a CD3DDevice created on it, with
 * a D24S8 depth buffer and no multisampling, and tears both down in reverse order. Tests draw
 * through m_device and read the results back with Pixels or DepthStencil. Both fill their buffers
 * with 0xDEADBEEF first, so words the device never wrote stand out. The colour helpers split a
 * read-back X8R8G8B8 word into its channels.
 */
#pragma once

#include "platform/d3d8/d3d8_device.h"
#include "platform/win/window_sdl.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A device of its own window, made per test; its context is current.

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// A vertex in pixels with its colour (D3DFVF_XYZRHW | D3DFVF_DIFFUSE).
struct t_vertex {
    // A position already in screen pixels; rhw is 1 because no transform or perspective divide is
    // applied. The 20-byte layout matches the stride passed to DrawPrimitiveUP.
    float x, y, z, rhw;
    uint32_t color;
};

inline uint32_t Red(uint32_t pixel)
{
    // Bits 16 to 23 of an X8R8G8B8 word; for 0x00FF8040 this gives 0xFF, Green gives 0x80 and Blue
    // 0x40.
    return (pixel >> 16) & 0xFF;
}

inline uint32_t Green(uint32_t pixel)
{
    return (pixel >> 8) & 0xFF;
}

inline uint32_t Blue(uint32_t pixel)
{
    return pixel & 0xFF;
}

class GLDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = platform::CreateWindow({"JQXWINDOWFRAME", platform::DefWindowProc, 0, 0, 0, 0, kWidth, kHeight});
        ASSERT_NE(m_window, nullptr) << platform::WindowError();
        m_device = std::make_unique<platform::CD3DDevice>();
        // Params with 0 samples is the plain, non-multisampled setup every fixture test starts
        // from.
        ASSERT_EQ(m_device->Create(Params(kWidth, kHeight, platform::D3DFMT_D24S8, 0)), platform::D3D_OK);
    }
    void TearDown() override
    {
        m_device.reset();  // the context goes before its window
        platform::DestroyWindow(m_window);
    }

    platform::t_present_params Params(int width, int height, platform::D3DFORMAT depth, int samples)
    {
        platform::t_present_params params = {};
        params.back_buffer_width = width;
        params.back_buffer_height = height;
        params.back_buffer_format = platform::D3DFMT_X8R8G8B8;
        params.multisample_samples = samples;
        params.windowed = 1;
        // Asks for an automatic depth-stencil buffer only when a real depth format is given, so
        // D3DFMT_UNKNOWN yields a device without one.
        params.auto_depth_stencil = depth != platform::D3DFMT_UNKNOWN;
        params.depth_format = depth;
        params.window = m_window;
        return params;
    }

    // ReadBackBuffer takes only a pointer, so width and height must match the back buffer actually
    // in use, or the read overruns or falls short.
    std::vector<uint32_t> Pixels(int width = kWidth, int height = kHeight)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xDEADBEEF);
        EXPECT_EQ(m_device->ReadBackBuffer(pixels.data()), platform::D3D_OK);
        return pixels;
    }

    std::vector<uint32_t> DepthStencil()
    {
        // Always sized for the fixture's kWidth x kHeight buffer, one word per pixel.
        std::vector<uint32_t> words(kWidth * kHeight, 0xDEADBEEF);
        EXPECT_EQ(m_device->ReadDepthStencil(words.data()), platform::D3D_OK);
        return words;
    }

    platform::HWND m_window = nullptr;
    std::unique_ptr<platform::CD3DDevice> m_device;
};
