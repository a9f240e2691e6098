#pragma once

#include <cstdint>
#include <vector>

// A mesh's vertices and indices read from its buffers into memory, with what drawing
// copies of it placed on the CPU needs to know of them. Never changes once read.
struct t_mesh_copy {
    struct t_range {
        int material;         // -1 for the one range of a mesh without ranges
        uint32_t firstIndex;  // into indices
        uint32_t indexCount;
    };
    uint32_t fvf = 0;
    int stride = 0;  // bytes per vertex
    int vertexCount = 0;
    int normalOffset = -1;  // bytes into a vertex; -1 without normals
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;  // range after range
    std::vector<t_range> ranges;
    float boxMin[3] = {};
    float boxMax[3] = {};  // the vertices' own bounding box
};
