// Placing a scene model and testing segments against it.

#include "SCENE/MODEL/scene_model.h"

#include "DEVICE/mesh_server.h"
#include "SCENE/FX/particle_effect.h"
#include "SCENE/MODEL/scene_model_owner.h"
#include "SCENE/RAILWAYGRAPH/vehicle_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Below this squared length of the matrix's first row there is no inverse to build;
// the model keeps the one it had.
constexpr float kSmallestRowSquare = 0.000005f;
// A segment whose extent along an axis is below this runs parallel to that slab.
constexpr float kParallelExtent = 0.001f;

}  // namespace

void CSceneModel::SetMatrix(const float matrix[4][4], int notifyScene)
{
    std::memcpy(m_matrix, matrix, sizeof m_matrix);

    // Models are turned and scaled uniformly, so the inverse of the 3 x 3 part is its
    // transpose divided by the squared scale.
    const float rowSquare = m_matrix[0][0] * m_matrix[0][0] + m_matrix[0][1] * m_matrix[0][1] +
                            m_matrix[0][2] * m_matrix[0][2];
    if (std::fabs(rowSquare) >= kSmallestRowSquare) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m_inverse[r][c] = m_matrix[c][r] / rowSquare;
        for (int r = 0; r < 3; ++r)
            m_inverse[r][3] = -(m_inverse[r][0] * m_matrix[0][3] + m_inverse[r][1] * m_matrix[1][3] +
                                m_inverse[r][2] * m_matrix[2][3]);
        m_inverse[3][0] = m_inverse[3][1] = m_inverse[3][2] = 0.0f;
        m_inverse[3][3] = 1.0f;
    }

    for (int i = 0; i < 3; ++i) {
        m_boxMin[i] = m_boxMax[i] = m_matrix[i][3];
        for (int j = 0; j < 3; ++j) {
            const float a = m_matrix[i][j] * m_localMin[j];
            const float b = m_matrix[i][j] * m_localMax[j];
            m_boxMin[i] += std::min(a, b);
            m_boxMax[i] += std::max(a, b);
        }
    }

    TransformPoint(m_matrix, m_sphere, m_worldSphere);
    m_worldSphere[3] = m_sphere[3];

    if (notifyScene && m_reinsert) {
        ASSERT(m_owner);
        m_owner->ReinsertModel(this);
    }
    if (m_effect) {
        float emitter[3];
        TransformPoint(m_matrix, m_effectOffset, emitter);
        m_effect->SetPosition(emitter[0], emitter[1], emitter[2]);
    }
    UpdateSound();
}

void CSceneModel::GetMatrix(float matrix[4][4])
{
    std::memcpy(matrix, m_matrix, sizeof m_matrix);
}

int CSceneModel::IntersectBox(const float from[3], const float to[3])
{
    // The parameter interval of the segment inside every slab, then whether it meets
    // the segment's own interval [0, 1].
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float extent = to[axis] - from[axis];
        if (std::fabs(extent) < kParallelExtent) {
            if (from[axis] <= m_boxMin[axis] || from[axis] >= m_boxMax[axis])
                return 0;
            continue;
        }
        float t1 = (m_boxMin[axis] - from[axis]) / extent;
        float t2 = (m_boxMax[axis] - from[axis]) / extent;
        if (t1 > t2)
            std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
    }
    return enter <= leave && leave >= 0.0f && enter <= 1.0f;
}

int CSceneModel::IntersectRay(const float from[3], const float to[3], float hit[3], int precise)
{
    // The mesh server takes a placement as the matrix's first three rows.
    const float *placement = &m_matrix[0][0];
    const bool firstFace = (m_flags & kModelFlagFirstFaceTest) != 0;
    t_mesh_ref *mesh = m_meshes[kCollisionMesh];
    if (!mesh) {
        mesh = m_meshes[kMainMesh];
        if (firstFace || precise)
            return m_meshServer->IntersectMeshFirst(mesh, placement, from, to, hit);
    } else if (firstFace) {
        return m_meshServer->IntersectMeshFirst(mesh, placement, from, to, hit);
    }

    float localFrom[3], localTo[3], localHit[3];
    TransformPoint(m_inverse, from, localFrom);
    TransformPoint(m_inverse, to, localTo);
    if (!m_meshServer->IntersectMeshNearest(mesh, localFrom, localTo, localHit))
        return 0;
    TransformPoint(m_matrix, localHit, hit);
    return 1;
}

int CSceneModel::IntersectRayLocal(const float from[3], const float to[3], float hit[3])
{
    m_meshServer->IntersectMeshNearest(m_meshes[kMainMesh], from, to, hit);
    return 1;
}
