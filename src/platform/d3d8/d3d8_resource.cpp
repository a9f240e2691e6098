/*
 * Each resource registers with its device when it is made and removes itself when it is destroyed,
 * so the device's list holds only live resources. The Release that reaches zero deletes it, which
 * runs that removal.
 */
#include "platform/d3d8/d3d8_resource.h"

#include "platform/d3d8/d3d8_device.h"

namespace platform {

CD3DResource::CD3DResource(CD3DDevice *device) : m_device(device)
{
    if (m_device)
        m_device->Track(this);
}

CD3DResource::~CD3DResource()
{
    if (m_device)
        m_device->Untrack(this);
}

uint32_t CD3DResource::AddRef()
{
    return ++m_references;
}

uint32_t CD3DResource::Release()
{
    uint32_t left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

CD3DDevice *CD3DResource::Device()
{
    if (m_device)
        m_device->MakeCurrent();
    return m_device;
}

}  // namespace platform
