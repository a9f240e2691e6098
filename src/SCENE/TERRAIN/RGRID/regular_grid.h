#pragma once

#include "COMMON/root_object.h"
#include "COMMON/tarray.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class IDrawSink;

// Height bounds of one quadtree node of depths 0 to 5, in whole world units: the floor
// of the lowest and the ceiling of the highest sample of the node's square, saturated
// into -32767 .. 32767, so every sample lies inside its node's box.
struct t_rgrid_node {
    int16_t min;
    int16_t max;
};
static_assert(sizeof(t_rgrid_node) == 4, "node record");

// The terrain's heights on a square grid of N x N samples, drawn with a continuous level
// of detail and tested against segments.
//
// Sample (x, y) lies at world (origin.x + x * spacing, H(x, y), origin.z + y * spacing).
// An implicit quadtree covers the grid: a node is its centre (x, y) and half size h, the
// root is ((N - 1) / 2, (N - 1) / 2) with h = (N - 1) / 2, and its children, in this
// order, are (x - h/2, y + h/2), (x - h/2, y - h/2), (x + h/2, y - h/2), (x + h/2, y + h/2).
// Nodes of depths 0 to 5 keep height bounds, stored breadth-first with the children of
// entry i at depth d at i + (k + 1) * 4^d.
//
// Each frame the nodes are refined from the camera distance and a per-node roughness
// that neighbouring nodes share, so that neighbours never differ by more than one level;
// vertices that appear morph from the straight line towards their true height. Where
// the caller keeps full detail (under the railway), nodes are refined at any distance.
// Main thread only.
class CRegularGrid : public CRootObject {
public:
    CRegularGrid();
    ~CRegularGrid() override;  // runs Done
    CRegularGrid(const CRegularGrid &) = delete;
    CRegularGrid &operator=(const CRegularGrid &) = delete;

    // Allocates N x N heights (all 0), roughness and level-of-detail values and the
    // node bounds, and keeps the spacing and the first three floats of origin. n - 1
    // must be a power of two of at least 64, so that depth-5 nodes cover whole cells;
    // any other size, or memory running out, is an assertion failure. 1.
    virtual int Init(int n, float spacing, const float *origin);
    // Frees everything Init allocated.
    virtual void Done();
    // Bytes of the object and of everything it allocated.
    virtual int MemSize();
    // The distance factor C and the roughness factor c of the refinement test (a node
    // of edge 2h cells is refined when its L1 distance to the camera is below
    // 2h * C * max(1, roughness * c)); recomputes every roughness, which depends on C.
    virtual void SetLodThresholds(float distanceFactor, float roughnessFactor);

    // Draws one frame through the device: refinement from the camera position, culling
    // of whole nodes against the first planeCount (at most 8 used) planes, inside where
    // a x + b y + c z + d >= 0, none when planeCount is 0. Triangle lists of
    // position-only vertices, counter-clockwise seen from above, with cull mode 0 pushed
    // and popped around them. 1.
    virtual int Render(IDrawSink *device, const float camera[3], const float (*planes)[4], int planeCount);

    // The first point where the segment p0 -> p1 meets the full-resolution surface: 1
    // with the point in hit, else 0 and hit untouched. Valid while the node bounds are
    // up to date. flags is not read.
    virtual int HitTest(const float p0[3], const float p1[3], int flags, float hit[3]);
    virtual int HitTest(const float p0[3], const float p1[3], int flags);

    // Roughness of every node, children before parents.
    virtual void ComputeRoughness();
    // After new heights in the cells pos .. pos + size - 1: the roughness of the nodes
    // centred in that rectangle (grown to whole nodes of each size) and the bounds of
    // the nodes that meet it. Neighbours outside it keep their roughness until the next
    // ComputeRoughness.
    virtual void RefreshRect(const int pos[2], const int size[2]);
    // Bounds of node (x, y, h) at entry index of the depth and of its descendants down
    // to depth 5; the rectangle form skips nodes whose square misses rectMin .. rectMax.
    virtual void UpdateBounds(int x, int y, int h, int index, const int rectMin[2], const int rectMax[2],
                              int depth);
    virtual void UpdateBounds(int x, int y, int h, int index, int depth);
    // Bounds of the whole tree, after the heights were filled or changed in bulk.
    virtual void UpdateAllBounds();

    // 32-bit TGA images of N x N pixels, row 0 first: heights and roughness as grey
    // levels, the level of detail as white where a node centre is not refined. 1 when
    // the whole file was written, else 0 (and no file is left half-written).
    virtual int SaveHeightsTga(const char *path);
    virtual int SaveRoughnessTga(const char *path);
    virtual int SaveLodMaskTga(const char *path);

    // Lowers *min and raises *max with every sample of node (x, y, h).
    virtual void GetMinMax(int x, int y, int h, float *min, float *max);
    // Roughness of the nodes at targetDepth inside the subtree of node (x, y, h) at
    // depth; the last three values are not used.
    virtual void ComputeRoughnessLevel(int x, int y, int h, int depth, int targetDepth, int, int, int);
    // Roughness of the nodes of half size h centred in x0 .. x0 + w - 1, y0 .. y0 + hgt - 1;
    // x0 and y0 are node centres.
    virtual void ComputeRoughnessRect(int x0, int y0, int w, int hgt, int h);

    // What must never sink under a coarser mesh (the railway's strips) lies over the
    // world rectangles (x min, z min, x max, z max). The finest nodes that meet one, and
    // the finest nodes round those, are drawn at their true heights from any distance:
    // a coarser mesh spans a bed pressed into the ground and would rise over what lies
    // in it. So are the coarser nodes the one-level rule between neighbours then needs
    // refined. Replaces the rectangles of the last call; none leaves the distance rule
    // alone everywhere.
    void KeepFullDetail(const std::vector<std::array<float, 4>> &rects);

    // The height of sample (x, y), which the terrain block writes directly; a sample
    // outside the grid is an assertion failure. RefreshRect or UpdateAllBounds must
    // follow a change before the next Render or HitTest.
    float &Height(int x, int y);

protected:
    // The working state below is protected so that tests can look into it.
    static constexpr int kMaxDepth = 5;  // the deepest nodes with bounds
    static constexpr int kNodes = 1365;  // 1 + 4 + ... + 4^5
    static constexpr int kBatchVertices = 6144;
    static constexpr int kFlushAt = 1955;  // a fan starting at this batch count draws the batch first

    // Column and row steps from a node's centre to the centre of child 0..3, in units
    // of half the node's half size.
    static constexpr int kChildStep[4][2] = {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
    // Entry of child 0..3 of the node at entry of the depth.
    static int ChildEntry(int entry, int depth, int child) { return entry + (child + 1) * (1 << (2 * depth)); }

    // A world box: x, y, z ranges.
    struct t_box {
        float min[3];
        float max[3];
    };

    void ComputeNodeRoughness(int x, int y, int h);
    void UpdateLod(int x, int y, int h);
    void KeepFinestNodes(const std::array<float, 4> &rect);
    void KeepWhatKeptNodesNeed();
    void RestrictLod();
    void EmitNode(int x, int y, int h, int quadrant, int depth, int entry, t_box box, int mask);
    void EmitFan(int x, int y, int h, int quadrant, int start, int count, bool fullRing);
    // Vertex out of sample (x, y) at the given height.
    void Vertex(int x, int y, float height, float out[3]) const;
    void FlushBatch();
    int HitNode(int x, int y, int h, int depth, int entry, const float p0[3], const float p1[3], float hit[3]) const;
    int HitBox(int x, int y, int h, int entry, const float p0[3], const float p1[3]) const;
    int HitFinest(int x, int y, const float p0[3], const float p1[3], float hit[3]) const;
    int HitChildren(int x, int y, int h, int depth, int entry, const float p0[3], const float p1[3],
                    float hit[3]) const;

    // Render's state for one frame.
    IDrawSink *m_device = nullptr;
    const float (*m_planes)[4] = nullptr;
    int m_planeCount = 0;
    uint32_t m_format = 0;
    float m_camera[3] = {};
    float m_batch[kBatchVertices][3] = {};
    int m_batchCount = 0;
    std::vector<std::pair<int, int>> m_refined[2];  // RestrictLod's node centres, one level and the next

    TArray<t_rgrid_node> m_nodes;
    TArray2D<uint8_t> m_lod;        // at node centres: 0 not refined, 1..254 refined, the blend factor
    TArray2D<uint8_t> m_roughness;  // at node centres
    TArray2D<uint8_t> m_kept;       // at node centres: 1 refined at full detail whatever the distance
    TArray2D<float> m_heights;
    float m_distanceFactor = 0;   // C
    float m_roughnessFactor = 0;  // c
    float m_origin[3] = {};
    int m_n = 0;
    float m_spacing = 0;
};
