#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "DEVICE/mesh_copy.h"

class CMeshServer;
class CRendDevice;
struct t_mesh_ref;

// Copies of one mesh, each under its own placement, drawn in a few calls instead of one
// a copy: the copies' vertices are placed on the CPU (positions by the whole matrix,
// normals by its inverse transpose, as GL turns them) into one array, and each material range is drawn once
// for all of them from memory, in chunks that 16-bit indices can address. The world
// transform is the caller's: identity gives what drawing each copy under its own
// matrix gave. A copy whose bounding box lies wholly outside the view volume of the
// device's transforms at the draw could light no pixel; it is neither placed nor given
// to GL. A batch drawn again with the same copies in view, under the same placements
// in the same order, of the same mesh, draws the vertices it placed the last time
// without placing them again. The mesh's format must start with an XYZ position. Main
// thread only.
class CMeshBatch {
public:
    // Empties the batch and makes it one of the mesh's copies, from the mesh's memory
    // copy (CMeshServer::GetMeshCopy).
    void Begin(CMeshServer *server, t_mesh_ref *mesh);
    // A copy placed by the engine matrix: a point p lands at row . (p, 1) for the first
    // three rows.
    void Add(const float matrix[4][4]);
    // Copies added since Begin, drawn or not.
    int GetCount() const { return static_cast<int>(m_matrices.size()); }

    // Draws the copies in the mesh's vertex format, each material range once for all
    // of them (a mesh without ranges as one range of material -1). setUp is called with
    // the material before its range is drawn; without it, the material's texture goes
    // on stage 0 (none for a material without), as the mesh server draws a mesh. The
    // statistics gain the copies' faces and vertices. 1, or 0 after a failed draw.
    int Draw(CRendDevice *device, const std::function<void(int material)> &setUp = {});
    // Every face of the copies in one range, with the textures already bound.
    int DrawWhole(CRendDevice *device);

private:
    using t_placement = std::array<float, 12>;  // the first three rows of an engine matrix
    using t_range = t_mesh_copy::t_range;
    // A range's indices for the copies of a chunk, copy after copy: the first count
    // copies of any chunk take the first count x indexCount of them.
    struct t_chunk_indices {
        uint32_t firstIndex;
        uint32_t indexCount;
        std::vector<uint16_t> indices;
    };
    int DrawRanges(CRendDevice *device, const t_range *begin, const t_range *end,
                   const std::function<void(int material)> &setUp);
    // Places the copies that can reach the device's view volume into m_placed, unless
    // m_placed holds them already; returns how many.
    int PlaceVisible(CRendDevice *device);
    bool MayBeVisible(const float viewProjection[16], const t_placement &placement) const;
    void Place(const t_placement &placement, uint8_t *out) const;
    // The range's indices for count copies of a chunk.
    const uint16_t *ChunkIndices(const t_range &range, int count);
    // The ranges for the placed copies of one chunk, from copy first on, count of them.
    int DrawChunk(CRendDevice *device, const t_range *begin, const t_range *end,
                  const std::function<void(int material)> &setUp, int first, int count);

    CMeshServer *m_server = nullptr;
    t_mesh_ref *m_mesh = nullptr;
    std::shared_ptr<const t_mesh_copy> m_copy;
    std::vector<t_placement> m_matrices;  // added since Begin
    std::vector<t_placement> m_visible;   // of them, those that may be in view
    std::shared_ptr<const t_mesh_copy> m_placedCopy;  // what m_placed was placed from
    std::vector<t_placement> m_placedMatrices;        // and under which placements
    std::vector<uint8_t> m_placed;                    // the drawn copies' vertices, copy after copy
    std::vector<t_chunk_indices> m_chunkIndices;      // of m_placedCopy's ranges
};
