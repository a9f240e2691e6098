#include "SCENE/MODEL/box_lines.h"

#include "DEVICE/rend_device.h"

void AddBoxEdges3D(CRendDevice *device, const float corners[8][3], uint32_t color)
{
    // Each corner joins the corners that differ from it in one bit above its own.
    for (int corner = 0; corner < 8; ++corner)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(corner & bit))
                device->AddLine3D(corners[corner], corners[corner | bit], color);
}

void AddAxisBoxEdges3D(CRendDevice *device, const float boxMin[3], const float boxMax[3], uint32_t color)
{
    float corners[8][3];
    for (int corner = 0; corner < 8; ++corner)
        for (int axis = 0; axis < 3; ++axis)
            corners[corner][axis] = (corner >> axis) & 1 ? boxMax[axis] : boxMin[axis];
    AddBoxEdges3D(device, corners, color);
}
