#pragma once

#include "platform/d3d8/d3d8_device.h"

#include <cstdint>

// A one-level 2D texture made from given pixels, in place of the texture kinds that
// load files: what the device draws with.
class CTestTexture : public platform::CD3DBaseTexture {
public:
    // pixels: width x height words 0xAARRGGBB, top row first. One reference.
    CTestTexture(platform::CD3DDevice *device, int width, int height, const uint32_t *pixels)
        : CD3DBaseTexture(device, GL_TEXTURE_2D)
    {
        if (!Device())
            return;
        glGenTextures(1, &m_name);
        glBindTexture(GL_TEXTURE_2D, m_name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

private:
    ~CTestTexture() override
    {
        if (m_name && Device())
            glDeleteTextures(1, &m_name);
    }
};
