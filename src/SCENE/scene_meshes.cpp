/*
 * Answers the railway's mesh questions (bounds, placement box, nearest hit on a segment) by
 * forwarding each one to the render device's mesh server, which is looked up again through
 * g_RendDevice on every call. With no device, the answers fall back to zero bounds, a zeroed box
 * and no hit. A single file-scope object serves every caller, and SceneRailwayMeshes hands out its
 * address.
 */
#include "SCENE/scene_meshes.h"

#include "COMMON/obb.h"
#include "DEVICE/mesh_server.h"
#include "DEVICE/rend_device.h"
#include "SCENE/RAILWAYGRAPH/railway_meshes.h"

#include <cstring>

namespace {

// The device's server when there is a device.
CMeshServer *MeshServer()
{
    return g_RendDevice ? g_RendDevice->GetMeshServer() : nullptr;
}

class CDeviceMeshes : public IRailwayMeshes {
public:
    void GetMeshBounds(t_mesh_ref *mesh, float boxMin[3], float boxMax[3]) override
    {
        if (CMeshServer *server = MeshServer()) {
            server->GetMeshBounds(mesh, boxMin, boxMax);
            return;
        }
        for (int k = 0; k < 3; ++k)
            boxMin[k] = boxMax[k] = 0.0f;
    }

    // The server's block is the box followed by one unused float.
    void GetMeshMatrix(t_mesh_ref *mesh, t_obb *box) override
    {
        // Zeroed first so that, without a server, the copied box is all zeros rather than whatever
        // the stack held.
        float block[16] = {};
        if (CMeshServer *server = MeshServer())
            server->GetMeshMatrix(mesh, block);
        static_assert(sizeof(t_obb) <= sizeof(block), "the box is the block's head");
        std::memcpy(box, block, sizeof(t_obb));
    }

    int IntersectMeshNearest(t_mesh_ref *mesh, const float start[3], const float end[3], float hit[3]) override
    {
        CMeshServer *server = MeshServer();
        // A result of 0 reports no hit when there is no server, and hit is then left untouched.
        return server ? server->IntersectMeshNearest(mesh, start, end, hit) : 0;
    }
};

CDeviceMeshes s_deviceMeshes;

}  // namespace

IRailwayMeshes *SceneRailwayMeshes()
{
    return &s_deviceMeshes;
}
