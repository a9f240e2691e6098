#pragma once

#include <cstdint>

// The program-wide vertex format in which track pieces and bridges build their
// vertices. Every builder writes each component the layout has at its offset and
// steps by the stride; a component the layout lacks is not written.

// Flag-word bits of the components a vertex may have.
enum : uint32_t {
    VERTEX_VALUE_A = 0x001,       // one 32-bit value
    VERTEX_NORMAL = 0x002,        // three floats
    VERTEX_VALUE_B = 0x004,       // one 32-bit value
    VERTEX_POSITION = 0x008,      // three floats
    VERTEX_FOUR_FLOATS = 0x010,
    VERTEX_FIRST_VALUE = 0x020,   // 0x020 to 0x200: one 32-bit value each
    VERTEX_LAST_VALUE = 0x200,
    VERTEX_TEXTURE_1 = 0x400,     // first texture-coordinate pair
    VERTEX_TEXTURE_2 = 0x800,     // second pair; pairs up to bit 22 count in the stride only
};

struct t_vertex_layout {
    uint32_t flags;
    int32_t stride;       // bytes per vertex
    float segmentLength;  // length of one curve segment of the track strips
    int32_t hasPosition;
    int32_t hasTexture1;
    int32_t hasTexture2;
    int32_t hasNormal;
    int32_t positionOffset;  // byte offsets, -1 when absent
    int32_t texture1Offset;
    int32_t texture2Offset;
    int32_t normalOffset;
};

// The layout of the flag word: the components it names, in their fixed order, and
// the stride they add up to.
constexpr t_vertex_layout MakeVertexLayout(uint32_t flags, float segmentLength)
{
    auto has = [flags](uint32_t bit) { return (flags & bit) != 0; };
    int32_t stride = 0;
    int32_t valueBytes = 0;  // of the one-word values 0x020 to 0x200
    for (uint32_t bit = VERTEX_FIRST_VALUE; bit <= VERTEX_LAST_VALUE; bit <<= 1)
        valueBytes += has(bit) ? 4 : 0;
    stride += (has(VERTEX_VALUE_A) ? 4 : 0) + (has(VERTEX_NORMAL) ? 12 : 0) + (has(VERTEX_VALUE_B) ? 4 : 0) +
              (has(VERTEX_POSITION) ? 12 : 0) + (has(VERTEX_FOUR_FLOATS) ? 16 : 0) + valueBytes;
    for (int bit = 10; bit <= 22; ++bit)
        stride += has(1u << bit) ? 8 : 0;

    int32_t normalAt = (has(VERTEX_POSITION) ? 12 : 0) + (has(VERTEX_FOUR_FLOATS) ? 16 : 0) + valueBytes;
    int32_t texture1At =
        normalAt + (has(VERTEX_NORMAL) ? 12 : 0) + (has(VERTEX_VALUE_A) ? 4 : 0) + (has(VERTEX_VALUE_B) ? 4 : 0);
    int32_t texture2At = texture1At + (has(VERTEX_TEXTURE_1) ? 8 : 0);

    t_vertex_layout layout = {};
    layout.flags = flags;
    layout.stride = stride;
    layout.segmentLength = segmentLength;
    layout.hasPosition = has(VERTEX_POSITION);
    layout.hasTexture1 = has(VERTEX_TEXTURE_1);
    layout.hasTexture2 = has(VERTEX_TEXTURE_2);
    layout.hasNormal = has(VERTEX_NORMAL);
    layout.positionOffset = has(VERTEX_POSITION) ? 0 : -1;
    layout.normalOffset = has(VERTEX_NORMAL) ? normalAt : -1;
    layout.texture1Offset = has(VERTEX_TEXTURE_1) ? texture1At : -1;
    layout.texture2Offset = has(VERTEX_TEXTURE_2) ? texture2At : -1;
    return layout;
}

// Position and first texture pair, 20 bytes, curves cut every 25.0, until the scene
// chooses a layout (CRailwayGraph::SetVertexLayout).
constexpr uint32_t kStartVertexFlags = VERTEX_POSITION | VERTEX_TEXTURE_1;
constexpr float kStartSegmentLength = 25.0f;

// The current layout; read and written on the main thread only.
extern t_vertex_layout VertexLayout;

// Whether vertices can be built in the current layout: it has a vertex size and a
// position. A component lying beyond the stride is an assertion failure.
bool CanBuildVertices();

// Writes the components the current layout has into the vertex; the others are not
// touched.
void WriteVertex(unsigned char *vertex, const float position[3], const float normal[3], const float texture1[2],
                 const float texture2[2]);

// The position of a vertex of the current layout, which must have one.
void ReadPosition(const unsigned char *vertex, float position[3]);
