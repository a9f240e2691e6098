// X files: our check, then Assimp, then the join into one mesh.

#include "platform/d3dx/mesh_x_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    platform::t_x_mesh_data mesh;
    std::string reason;
    platform::ReadXMesh(data, size, mesh, reason);
    return 0;
}
