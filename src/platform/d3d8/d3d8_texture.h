#pragma once

#include "platform/d3d8/d3d8_resource.h"
#include "platform/d3d8/gl_functions.h"

namespace platform {

// What the device needs of a texture to draw with it: the GL texture object, its
// target (GL_TEXTURE_2D or GL_TEXTURE_CUBE_MAP) and its number of mip levels. The
// texture kinds derive from it and fill these in. Filters and addressing are the
// stage's (SetTextureStageState); the device puts them on the texture object when it
// draws with it, since GL keeps them there.
class CD3DBaseTexture : public CD3DResource {
public:
    GLenum Target() const { return m_target; }
    GLuint Name() const { return m_name; }
    int LevelCount() const { return m_levels; }

protected:
    CD3DBaseTexture(CD3DDevice *device, GLenum target) : CD3DResource(device), m_target(target) {}

    void ForgetGLObjects() override { m_name = 0; }

    GLenum m_target;
    GLuint m_name = 0;
    int m_levels = 1;

private:
    friend class CD3DDevice;
    // The stage filters and addressing last put on the texture object, so that
    // drawing does not set them again.
    uint64_t m_samplerKey = ~0ull;
};

}  // namespace platform
