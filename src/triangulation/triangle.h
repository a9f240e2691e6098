#pragma once

#include "triangulation/tri_predicates.h"

#include <cstdint>
#include <vector>

class CRendDevice;

// The planar triangulation engine: weighted points and directed constraint edges with
// signed group numbers in, a Delaunay triangulation of the points with every
// constraint as a triangle side out, and from it outlines and triangle lists of the
// regions the constraints enclose.
//
// Coordinates are kept in stored units (caller units times the scale, rounded to
// 5 decimals); every value handed back is in caller units again. Decisions are exact on
// the integer grid of 0.00001 stored units, so stored coordinates must stay within
// +-21474.83647: Triangulate fails otherwise.
//
// Calling order: Init once per capacity; then for each run Settings and SetScale,
// AddPoint for every point, AddEdge for every constraint (naming points already added),
// Triangulate, any outputs (each freed with its Delete operation), and Reset before the
// next run (Reset restores the default options and scale). One thread at a time.
class CTriangle {
public:
    struct t_point {
        double x;      // stored units
        double y;
        double w;      // the caller's weight, carried through
        int32_t tri;   // a triangle having this point as a vertex
        int32_t link;  // alias target during insertion, edge chain during the constraint
                       // pass, 1-based output number during outputs (0: not output)
    };
    struct t_tri {
        int32_t v[3];    // points, counter-clockwise
        int32_t n[3];    // triangle across side i (vertex i to i + 1); -1 outside
        int32_t flags;   // bits 2i, 2i+1: constraint state of side i; bits 16-23: inside tag
        int32_t part;
        int32_t prev;    // work-list links; prev is -2 off every list
        int32_t next;
        int32_t visit;   // stamp of the last pass that visited it; -1 when free
    };
    struct t_edge {
        int32_t a;       // one's complement flags a duplicate (both ends: a reversed one)
        int32_t b;
        int32_t group;
        int32_t next;
    };
    struct t_shape {
        int32_t point;   // one's complement: a point of a strip's right-hand chain
        int32_t tri;     // triangle beyond the boundary side, or a stack entry
        int32_t flags;   // constraint state of that side
        int32_t next;
        int32_t prev;
    };

    // Option flags (Settings).
    static constexpr int kResolveCrossings = 0x01;  // split crossing constraints there
    static constexpr int kStrictConstraints = 0x02; // removing a constraint side fails
    static constexpr int kCheckDelaunay = 0x20;     // TestIntegrityD after the points
    static constexpr int kCheckConsistency = 0x40;  // TestIntegrityC after the edges
    static constexpr int kGroupRegions = 0x100;     // flood edge groups into regions
    static constexpr int kDefaultOptions = 0x43;

    // Output point formats: the first of 0x01, 0x02, 0x04, 0x08 set chooses the
    // coordinates, 0x10 or 0x20 (0x10 first) adds the weight.
    static constexpr int kOutXYZFloat = 0x01;
    static constexpr int kOutXYZDouble = 0x02;
    static constexpr int kOutXYFloat = 0x04;
    static constexpr int kOutXYDouble = 0x08;
    static constexpr int kOutWeightFloat = 0x10;
    static constexpr int kOutWeightDouble = 0x20;

    // Side states and flag-word bits.
    static constexpr int kFreeSide = 0;
    static constexpr int kLeftOfConstraint = 1;
    static constexpr int kRightOfConstraint = 2;
    static constexpr int32_t kInsideTag = 0xFF0000;
    static constexpr int32_t kNoPart = 0x7FFFFFFF;

    CTriangle();
    ~CTriangle();
    // Objects own their storage: copying would make two owners.
    CTriangle(const CTriangle &) = delete;
    CTriangle &operator=(const CTriangle &) = delete;

    // Room for `points` points and `edges` edges (more grow on demand); default options
    // and scale. 0 when storage cannot be had (nothing is then held).
    int Init(int points, int edges);
    // Empties the object for a new run on the same storage; default options and scale.
    void Reset();
    // Frees all storage; safe to repeat.
    void Done();
    // Sets the option flags; the two numbers have no effect. Returns 1.
    int Settings(int flags, double, double);
    // Multiplier from caller units to stored units for the points added afterwards and
    // every output.
    void SetScale(double scale);

    // Appends point number (count so far), rounded to 5 decimals at the scale.
    void AddPoint(double x, double y, double w);
    // Appends a constraint from point a to point b; its left side is the inside.
    void AddEdge(int a, int b, int group);
    // Builds the triangulation. 0 when: a point or edge could not be stored, an edge
    // named a missing point, there are no points, a coordinate (base points included)
    // leaves the grid, storage runs out, the constraint pass fails, or an enabled
    // integrity test fails.
    int Triangulate();

    // Exact orientation of c against the line a to b: 1 left, 0 on it, -1 right; 0 when
    // a point was never stored.
    int InPointOrient(int a, int b, int c);
    // Point i in caller units.
    void InPointGet(int i, double *xy);
    void InPointGet(int i, float *xy);

    // Outputs of a completed Triangulate. Each allocates its arrays (null when empty)
    // for the caller to hand back to the matching Delete; 1 on success, 0 when memory
    // ran out (nothing is then allocated). Points are written in the format `fmt`,
    // triangles as three 0-based point numbers, counter-clockwise, lines as two.

    // The triangles inside the outermost constraint outline; tags them inside.
    int GetOuterShapeTris(void **pts, int &npts, int **tris, int &ntris, int fmt);
    void DeleteOuterShapeTris(void *pts, int *tris);
    // The outermost constraint outline, counter-clockwise, not closed by a repeated point
    // (none when the constraints enclose nothing); 0 also when it cannot be followed.
    int GetOuterShape(void **pts, int &n, int fmt);
    // The triangles carrying the inside tag; clears every side state.
    int GetInnerTris(void **pts, int &npts, int **tris, int &ntris, int fmt);
    void DeleteInnerTris(void *pts, int *tris);
    // The boundary of the triangles of one part, the part on the left of every line.
    int GetGroupShape(int part, void **pts, int &npts, int **lines, int &nlines, int fmt);
    // The same, a boundary point within tol (stored units) of the line it continues
    // merged into it; points numbered in index order.
    int GetGroupShapeL(int part, void **pts, int &npts, int **lines, int &nlines, int fmt,
                       double tol);
    // The boundary of the union of two parts as reached from part1; 0 when it has none.
    int GetInterGroupShape(int part1, int part2, void **pts, int &npts, int **lines,
                           int &nlines, int fmt);
    void DeleteShape(void *pts, int *lines);

    // Part numbers and weights; all of these but CapHoles and WeightId clear the side states.
    // Part 0 outside, else low below limit and high from it.
    void PartId(int limit, int low, int high);
    // Gives part2 to the triangles of other parts that lie between part1 and part2.
    void CapHoles(int part1, int part2);
    // Points of parts below limit get w1, the others w2 (w1 wins).
    void WeightId(int limit, double w1, double w2);
    // Inside points whose triangles all (InGroupWeightAll) or some (InGroupWeightPart)
    // have the part get weight w.
    void InGroupWeightAll(int part, double w);
    void InGroupWeightPart(int part, double w);

    // The flood behind GetOuterShapeTris: tags and lists the inside triangles, numbers
    // their points. 0 when scratch memory ran out.
    int PrepareOuterShape(int &ntris, int &npts);
    // Numbers the regions bounded by the left sides of constraints (in the visit words)
    // and keeps their count. Returns 1.
    int PrepareOutput();
    // Gives `region` to every triangle reached from t through sides that are not the
    // left of a constraint and not yet numbered, each linked (prev) to the one it was
    // reached from. Returns the number reached.
    int AssignTriGroup(int t, int region);

    // 1 when every live triangle is consistent with its neighbours and counter-clockwise
    // (C), and locally Delaunay too (D); each fault is one debug line.
    int TestIntegrityC();
    int TestIntegrityD();
    // Writes the points as text; 0 when the file cannot be written.
    int SaveConfig(char *path);
    // Draws the triangulation through the device, for debugging: the triangles of the
    // numbered regions filled in one colour per run (tinted for parts 1 and 2), every
    // live triangle outlined in black, at height 0 with y along the world's z axis.
    // Changes no state of the device that it does not restore.
    void Draw(CRendDevice *device);
    // A test hook: returns 1.
    int Test(int, int);

protected:
    // Storage. Each Alloc returns the new record's index, or -1 when storage ran out.
    int AllocPoint(double x, double y, double w);
    int AllocGridPoint(t_grid_point g, double w);
    int AllocRecord(double x, double y, t_grid_point g, double w);
    int AllocEdge(int a, int b, int group);
    int AllocTriangle(int v0, int v1, int v2);
    int AllocTriangleEx(int v0, int v1, int v2, int32_t tag, int32_t part);
    void FreeTriangle(int t);
    // The shape scratch holds at least the triangle count (contents dropped).
    bool AssureMainShape();
    // The shape scratch holds at least n records (contents kept).
    bool ReserveShape(int n);
    bool ReserveStack(int n);

    // Predicates on the grid.
    int PointOrient(int a, int b, int c) const;      // 1 when c is strictly left of a to b
    int PointOrientZero(int a, int b, int c) const;  // the sign
    int TriTest(int t, int p) const;                 // p strictly inside t's circumcircle

    // Navigation.
    int SideState(int t, int side) const { return (m_tris[t].flags >> (2 * side)) & 3; }
    void SetSideState(int t, int side, int state);
    static int Next(int i) { return i == 2 ? 0 : i + 1; }
    static int Prev(int i) { return i == 0 ? 2 : i - 1; }
    int VertexIndex(int t, int p) const;
    // Makes `outer` (or the hull, -1) the neighbour across side of t, and t the
    // neighbour across the same side in outer.
    void Bond(int t, int side, int outer);
    // Calls visit(t, i) for each triangle t around p (p = vertex i of t), counter-clockwise
    // from p's triangle, then clockwise when the hull cuts the turn; stops when visit
    // returns true and reports whether it did.
    template <typename Visit>
    bool TurnAround(int p, Visit visit) const;
    // The triangle having side a to b (counter-clockwise), and that side; false if none.
    bool FindSide(int a, int b, int &t, int &side) const;

    // Point insertion.
    bool CreateBaseTriangle();
    int SeekFirstTriangle(int p) const;
    int SeekFirstPoint(int p) const;
    int ShapeTriangleMain(int p, int t);
    bool PointShape(int p, int records, int32_t tag, int32_t part);
    bool InsertPoints(const int *order, int n);
    void LeaveApexList();
    // Covering the hull (tri_hull.cpp): fills the dents that the base points' finite
    // distance leaves in the outline of the input's triangles.
    void CoverHull();
    bool IsBasePoint(int p) const;
    bool TouchesBase(int t) const;
    bool FlipSide(int t, int i);
    int OutlineVertexBefore(int t, int v) const;
    void Legalize(std::vector<int> &pending, int &budget);

    // Constraint pass.
    void EdgeRename();
    void SortEdges();
    bool DoEdges();
    bool InsertPiece();
    int IsEdgeConnected(int a, int b) const;
    bool AssignEdgeConstrained(int a, int b);
    // What a walk from a towards b met first.
    enum t_walk_end { kWalkReached, kWalkVertex, kWalkConstraint, kWalkFailed };
    t_walk_end WalkSegment(int a, int b, bool nearTest, bool stopAtConstraint, int &found,
                           int &crossed);
    bool GetLineStrip(int a, int b, int crossed);
    bool TriangulateLineStrip2(int a, int b, int left, int right, int32_t tag, int32_t part);
    bool ClipChain(int first, bool leftChain, int32_t tag, int32_t part, int &slits);
    static constexpr int kSlit = -2;  // a strip side with removed triangles on both hands

    // Crossings (option 0x01).
    bool PushPiece(int a, int b);
    bool DivideEdge(int v);
    bool SolveIntersection(int a, int b, int t, int side);
    bool RerouteConstraint(int from, int to, int v);
    int QuarterTriangles(int t, int side, int p);
    int SplitTriangle(int t, int p);
    int LocateGridPoint(int t, t_grid_point g, int &where) const;

    // Group regions (option 0x100).
    bool FloodGroups();
    void CollectEdgeSides(int a, int b, int &stackTop);
    void GrowEdgePriorityExt(int group, int &stackTop);

    // Outputs.
    struct t_region {
        int part1;
        int part2;
    };
    void ClearLinks();
    int NumberFlaggedPoints();
    bool WritePoints(void **pts, int npts, int fmt);
    bool FloodOutside();
    bool NextOutlineSide(int &t, int &i) const;
    bool InRegion(int t, t_region region) const;
    int GetPartShape(t_region region, bool merge, double tol, void **pts, int &npts,
                     int **lines, int &nlines, int fmt, int empty);
    bool WalkBoundaryLoop(t_region region, int t, int k, bool merge, double tol, int *found,
                          int &count, int &numbered);
    void InGroupWeight(int part, double w, bool all);

    // Integrity.
    int CheckIntegrity(bool delaunay);
    bool LiveTriangle(int t) const;

    // Fields, in the engine's declaration order.
    t_point *m_points = nullptr;
    t_tri *m_tris = nullptr;        // m_triStorage + 1: element -1 is the sentinel
    t_tri *m_triStorage = nullptr;
    t_shape *m_shape = nullptr;
    t_edge *m_edges = nullptr;
    int m_pointCount = 0;
    int m_pointCapacity = 0;
    int m_triCount = 0;
    int m_triCapacity = 0;
    int m_freeTri = -1;
    int m_shapeCapacity = 0;
    int m_edgeCount = 0;
    int m_edgeCapacity = 0;
    int m_stamp = 0;
    int m_topBase = -1;
    int m_duplicates = 0;
    int m_options = kDefaultOptions;
    int m_edgeCountAtStart = 0;
    int m_regionCount = 0;
    double m_scale = 1.0;
    double m_invScale = 1.0;

    // The grid coordinates of every point, kept beside the points.
    t_grid_point *m_grid = nullptr;
    // The cavity walk's stack.
    int32_t *m_stack = nullptr;
    int m_stackCapacity = 0;
    bool m_trackApex = false;   // new triangles on the top base point join the apex list
    bool m_inputFailed = false; // a point or edge was lost (storage, missing point)
    bool m_offGrid = false;     // a coordinate outside the grid or not a number
    int m_inputCount = 0;       // points before the base points
};
