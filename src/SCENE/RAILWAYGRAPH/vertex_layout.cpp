/*
 * Checks and fills vertices in the global VertexLayout. CanBuildVertices checks that the layout
 * has a stride and a position. WriteVertex and ReadPosition then copy floats at the layout's byte
 * offsets.
 */
#include "SCENE/RAILWAYGRAPH/vertex_layout.h"

#include "COMMON/reporters.h"

#include <cstring>

// Constant-initialised, so it holds its start values before any constructor runs.
t_vertex_layout VertexLayout = MakeVertexLayout(kStartVertexFlags, kStartSegmentLength);

namespace {

bool Fits(int32_t offset, int32_t size)
{
    // An absent component (offset -1) fits; a present one must end within the stride. For example,
    // with stride 20, texture1 at 12 takes 8 bytes, ends at 20 and fits.
    return offset < 0 || offset + size <= VertexLayout.stride;
}

}  // namespace

bool CanBuildVertices()
{
    const t_vertex_layout &layout = VertexLayout;
    // Without a stride or a position no vertex can be built.
    if (layout.stride <= 0 || !layout.hasPosition)
        return false;
    ASSERT(Fits(layout.positionOffset, 12) && Fits(layout.normalOffset, 12) && Fits(layout.texture1Offset, 8) &&
           Fits(layout.texture2Offset, 8));
    return true;
}

void WriteVertex(unsigned char *vertex, const float position[3], const float normal[3], const float texture1[2],
                 const float texture2[2])
{
    const t_vertex_layout &layout = VertexLayout;
    // Each component is copied only if the layout has it, so the inputs for absent components are
    // never read.
    if (layout.hasPosition)
        std::memcpy(vertex + layout.positionOffset, position, 3 * sizeof(float));
    if (layout.hasNormal)
        std::memcpy(vertex + layout.normalOffset, normal, 3 * sizeof(float));
    if (layout.hasTexture1)
        std::memcpy(vertex + layout.texture1Offset, texture1, 2 * sizeof(float));
    if (layout.hasTexture2)
        std::memcpy(vertex + layout.texture2Offset, texture2, 2 * sizeof(float));
}

void ReadPosition(const unsigned char *vertex, float position[3])
{
    // Relies on the layout having a position, which CanBuildVertices checks.
    std::memcpy(position, vertex + VertexLayout.positionOffset, 3 * sizeof(float));
}
