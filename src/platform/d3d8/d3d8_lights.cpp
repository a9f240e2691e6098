/*
 * Each Set method stores its value on the device and sends it to GL at once. The Send methods read
 * only those stored copies, so SendLightsAndPlanes can replay every light and plane under a new
 * view. A light counts as set only after SetLight, which LightEnable calls itself when needed.
 * Getters read the stored copies and need no context.
 */
#include "platform/d3d8/d3d8_device.h"

#include <algorithm>

// The material, lights and user clip planes. Lights and planes are given in world
// space; GL keeps them in eye space, transformed by the modelview of the moment they
// are sent, so they are sent under the view alone, and again when the view changes.

namespace platform {

namespace {

// Turns a spot light's outer angle from radians into GL's cutoff in degrees.
constexpr float kDegreesPerRadian = 57.29577951f;

void SetMaterialColor(GLenum which, const t_color_value &color)
{
    const GLfloat values[4] = {color.r, color.g, color.b, color.a};
    glMaterialfv(GL_FRONT_AND_BACK, which, values);
}

void SetLightColor(GLenum light, GLenum which, const t_color_value &color)
{
    const GLfloat values[4] = {color.r, color.g, color.b, color.a};
    glLightfv(light, which, values);
}

// Sends what follows under the view as modelview, and puts the modelview back.
class CUnderView {
public:
    // Pushes the modelview and loads the view; the destructor pops it again, so the drawing
    // modelview comes back on every return path. The matrix mode must still be GL_MODELVIEW when
    // it is destroyed, because glPopMatrix pops the stack of the current mode.
    explicit CUnderView(const t_d3d_matrix &view)
    {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadMatrixf(&view.m[0][0]);
    }
    ~CUnderView() { glPopMatrix(); }
    CUnderView(const CUnderView &) = delete;
    CUnderView &operator=(const CUnderView &) = delete;
};

}  // namespace

// The material is stored before it is applied, because ApplyMaterial reads only the stored copy.
// SetRenderState calls ApplyMaterial too, for a change of SPECULARENABLE.
HRESULT CD3DDevice::SetMaterial(const t_d3d_material &material)
{
    if (!m_context)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    m_material = material;
    ApplyMaterial();
    return D3D_OK;
}

HRESULT CD3DDevice::GetMaterial(t_d3d_material *material)
{
    *material = m_material;
    return D3D_OK;
}

void CD3DDevice::ApplyMaterial()
{
    SetMaterialColor(GL_DIFFUSE, m_material.diffuse);
    SetMaterialColor(GL_AMBIENT, m_material.ambient);
    SetMaterialColor(GL_EMISSION, m_material.emissive);
    // Without specular enabled, Direct3D adds no highlight at all.
    SetMaterialColor(GL_SPECULAR, m_renderStates[D3DRS_SPECULARENABLE] ? m_material.specular : t_color_value());
    // GL's specular exponent stops at 128.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::min(std::max(m_material.power, 0.0f), 128.0f));
}

HRESULT CD3DDevice::SetLight(uint32_t index, const t_d3d_light &light)
{
    // Only the types from POINT to DIRECTIONAL are accepted, which is the range SendLight handles.
    if (!m_context || index >= kMaxLights || light.type < D3DLIGHT_POINT || light.type > D3DLIGHT_DIRECTIONAL)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    m_lights[index] = light;
    // Marks the light as given, so GetLight can return it and SendLightsAndPlanes sends it again.
    m_lightSet[index] = true;
    CUnderView underView(m_view);
    SendLight(index);
    return D3D_OK;
}

HRESULT CD3DDevice::GetLight(uint32_t index, t_d3d_light *light)
{
    // A light that was never set has no value to return, so this fails.
    if (index >= kMaxLights || !m_lightSet[index])
        return D3DERR_INVALIDCALL;
    *light = m_lights[index];
    return D3D_OK;
}

HRESULT CD3DDevice::LightEnable(uint32_t index, int enable)
{
    if (!m_context || index >= kMaxLights)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    // Enabling a light that was never set first gives it a white directional light along +z
    // through SetLight, so the light is stored, sent and marked as set.
    if (!m_lightSet[index]) {
        t_d3d_light light = {};
        light.type = D3DLIGHT_DIRECTIONAL;
        light.diffuse = {1, 1, 1, 0};
        light.direction = {0, 0, 1};
        SetLight(index, light);
    }
    // Kept only for GetLightEnable; GL's own enable is set next.
    m_lightEnabled[index] = enable != 0;
    if (enable)
        glEnable(GL_LIGHT0 + index);
    else
        glDisable(GL_LIGHT0 + index);
    return D3D_OK;
}

HRESULT CD3DDevice::GetLightEnable(uint32_t index, int *enable)
{
    if (index >= kMaxLights)
        return D3DERR_INVALIDCALL;
    *enable = m_lightEnabled[index];
    return D3D_OK;
}

void CD3DDevice::SendLight(uint32_t index)
{
    // Called only under CUnderView, so the position and direction go into eye space through the
    // view alone.
    const t_d3d_light &light = m_lights[index];
    GLenum id = GL_LIGHT0 + index;
    SetLightColor(id, GL_DIFFUSE, light.diffuse);
    SetLightColor(id, GL_SPECULAR, light.specular);
    SetLightColor(id, GL_AMBIENT, light.ambient);
    if (light.type == D3DLIGHT_DIRECTIONAL) {
        // GL's w = 0 position points towards the light.
        const GLfloat position[4] = {-light.direction.x, -light.direction.y, -light.direction.z, 0};
        glLightfv(id, GL_POSITION, position);
        // The 180 cutoff turns off any spot cone left at this GL light by an earlier spot light
        // with the same index.
        glLightf(id, GL_SPOT_CUTOFF, 180);
        return;
    }
    const GLfloat position[4] = {light.position.x, light.position.y, light.position.z, 1};
    glLightfv(id, GL_POSITION, position);
    glLightf(id, GL_CONSTANT_ATTENUATION, light.attenuation0);
    glLightf(id, GL_LINEAR_ATTENUATION, light.attenuation1);
    glLightf(id, GL_QUADRATIC_ATTENUATION, light.attenuation2);
    if (light.type == D3DLIGHT_POINT) {
        // Here too, a 180 cutoff clears any spot cone left at this index.
        glLightf(id, GL_SPOT_CUTOFF, 180);
        return;
    }
    // GL's cone has no inner part: it lights evenly out to half the outer angle.
    const GLfloat direction[3] = {light.direction.x, light.direction.y, light.direction.z};
    glLightfv(id, GL_SPOT_DIRECTION, direction);
    // GL takes cutoffs from 0 to 90 or exactly 180. A phi of 2 rad gives about 57.3 degrees; a phi
    // above pi goes over 90 and is sent as 180, which is no cone.
    float cutoff = light.phi / 2 * kDegreesPerRadian;
    glLightf(id, GL_SPOT_CUTOFF, cutoff > 90.0f ? 180.0f : std::max(cutoff, 0.0f));
    glLightf(id, GL_SPOT_EXPONENT, 0);
}

HRESULT CD3DDevice::SetClipPlane(uint32_t index, const float *plane)
{
    if (!m_context || index >= kMaxClipPlanes)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    // Reads exactly four floats: a, b, c and d of the plane. Whether the plane is on is a render
    // state, and it reaches GL at the next draw.
    std::copy(plane, plane + 4, m_clipPlanes[index]);
    CUnderView underView(m_view);
    SendClipPlane(index);
    return D3D_OK;
}

HRESULT CD3DDevice::GetClipPlane(uint32_t index, float *plane)
{
    if (index >= kMaxClipPlanes)
        return D3DERR_INVALIDCALL;
    std::copy(m_clipPlanes[index], m_clipPlanes[index] + 4, plane);
    return D3D_OK;
}

void CD3DDevice::SendClipPlane(uint32_t index)
{
    // glClipPlane takes only doubles.
    const GLdouble equation[4] = {m_clipPlanes[index][0], m_clipPlanes[index][1], m_clipPlanes[index][2],
                                  m_clipPlanes[index][3]};
    glClipPlane(GL_CLIP_PLANE0 + index, equation);
}

// Only lights given through SetLight are sent again. Every plane is sent again, since a zeroed
// plane is a valid value.
void CD3DDevice::SendLightsAndPlanes()
{
    CUnderView underView(m_view);
    for (uint32_t index = 0; index < kMaxLights; ++index) {
        if (m_lightSet[index])
            SendLight(index);
    }
    for (uint32_t index = 0; index < kMaxClipPlanes; ++index)
        SendClipPlane(index);
}

}  // namespace platform
