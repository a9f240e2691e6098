// Drawing a scene model and its boxes.

#include "SCENE/MODEL/scene_model.h"

#include "COMMON/obb.h"
#include "DEVICE/rend_device.h"
#include "SCENE/MODEL/box_lines.h"
#include "SCENE/RAILWAYGRAPH/vehicle_frame.h"

#include <cstring>

namespace {

constexpr uint32_t kWorldBoxColor = 0xFFFFFFFF;
constexpr uint32_t kOrientedBoxColor = 0xFFFFFF00;

}  // namespace

// The matrix is pushed, composed with the top, only when setMatrix is set, and popped under the
// same test; an empty mesh slot draws nothing but still answers 1.
int CSceneModel::Render(CRendDevice *device, int renderOption, int meshIndex, int setMatrix)
{
    if (setMatrix)
        device->PushMatrix(&m_matrix[0][0], kComposeWithTop);
    if (m_meshes[meshIndex])
        device->RenderMesh(m_meshes[meshIndex], renderOption);
    if (setMatrix)
        device->PopMatrix();
    return 1;
}

void CSceneModel::DrawWorldBox(CRendDevice *device)
{
    AddAxisBoxEdges3D(device, m_boxMin, m_boxMax, kWorldBoxColor);
}

void CSceneModel::DrawOrientedBox(CRendDevice *device)
{
    t_obb box;
    // A bytewise copy, so the frame matrix's layout must match t_obb's rows and extents.
    std::memcpy(&box, m_frameMatrix, sizeof box);
    float corners[8][3];
    // Bit k of the corner number picks +extent or -extent on axis k: corner 5 (binary 101) is (+x,
    // -y, +z).
    for (int corner = 0; corner < 8; ++corner) {
        float local[3];
        for (int r = 0; r < 3; ++r) {
            local[r] = box.row[r][3];
            for (int axis = 0; axis < 3; ++axis)
                local[r] += box.row[r][axis] * ((corner >> axis) & 1 ? box.extent[axis] : -box.extent[axis]);
        }
        TransformPoint(m_matrix, local, corners[corner]);
    }
    AddBoxEdges3D(device, corners, kOrientedBoxColor);
}
