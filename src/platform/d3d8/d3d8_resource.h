#pragma once

#include <cstdint>

namespace platform {

class CD3DDevice;

// What the device makes for its callers (buffers, textures): counted references as
// Direct3D's objects have them, and a link to the device, whose GL context holds the
// GL objects behind them. A resource made with one reference is deleted by the
// Release that takes its count to 0. Resources may outlive their device: they then
// keep their memory copies and draw nothing.
class CD3DResource {
public:
    CD3DResource(const CD3DResource &) = delete;
    CD3DResource &operator=(const CD3DResource &) = delete;

    uint32_t AddRef();
    // The references left; 0 means the resource is gone.
    uint32_t Release();
    // The device that made the resource, its context current; null once it is gone.
    CD3DDevice *GetDevice() { return Device(); }

protected:
    explicit CD3DResource(CD3DDevice *device);
    virtual ~CD3DResource();

    // The device, its context current, or null once the device is gone.
    CD3DDevice *Device();

    // The device is going away with its context, and the GL objects with it: forget
    // their names.
    virtual void ForgetGLObjects() = 0;

private:
    friend class CD3DDevice;

    CD3DDevice *m_device;
    CD3DResource *m_prev = nullptr;  // the device's list of live resources
    CD3DResource *m_next = nullptr;
    uint32_t m_references = 1;
};

}  // namespace platform
