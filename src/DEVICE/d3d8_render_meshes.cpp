// The device's mesh slots, forwarded to the mesh server.

#include "DEVICE/d3d8_render.h"

#include "DEVICE/mesh_server.h"

t_mesh_ref *CRendDeviceDX8::LoadMesh(const char *name)
{
    ASSERT(MeshServer);
    return MeshServer->LoadMesh(name);
}

int CRendDeviceDX8::ReleaseMesh(t_mesh_ref *handle)
{
    ASSERT(MeshServer);
    return MeshServer->ReleaseMesh(handle);
}

// Every subset, as the models, markers and birds that draw through here expect.
int CRendDeviceDX8::RenderMesh(t_mesh_ref *handle, int textured)
{
    ASSERT(MeshServer);
    return MeshServer->RenderMesh(handle, -1, textured);
}

void CRendDeviceDX8::GetMeshBounds(t_mesh_ref *handle, float *min, float *max)
{
    ASSERT(MeshServer);
    MeshServer->GetMeshBounds(handle, min, max);
}

void CRendDeviceDX8::GetMeshMatrix(t_mesh_ref *handle, float *block)
{
    ASSERT(MeshServer);
    MeshServer->GetMeshMatrix(handle, block);
}

CMeshServer *CRendDeviceDX8::GetMeshServer()
{
    ASSERT(MeshServer);
    return MeshServer;
}
