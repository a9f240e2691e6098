#pragma once

#include "platform/d3dx/mesh_x.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The meshes of an X file joined into one, in memory: what D3DXLoadMeshFromX puts
// into the device's buffers.
struct t_x_mesh_data {
    uint32_t fvf = 0;
    uint32_t vertex_size = 0;
    std::vector<uint8_t> vertices;  // vertex_size bytes each
    std::vector<uint16_t> indices;  // three per face, faces in material order
    std::vector<D3DXATTRIBUTERANGE> attributes;
    std::vector<D3DXMATERIAL> materials;
};

// The most vertices a mesh may join to, since its indices are 16-bit.
constexpr size_t kMostMeshVertices = 65535;

// Checks and reads a whole X file held in memory (see D3DXLoadMeshFromX). False with
// the reason when the file cannot be read (one without a mesh cannot), or when the
// vertices join to more than kMostMeshVertices.
bool ReadXMesh(const uint8_t *bytes, size_t size, t_x_mesh_data &mesh, std::string &reason);

}  // namespace platform
