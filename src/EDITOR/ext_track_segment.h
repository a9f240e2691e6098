#pragma once

#include <cstdint>
#include <vector>

class CBaseTrack;
class CCatalogTrack;
class CRailwayGraph;
class CScene;
struct t_game_event;

// A ray this close to level meets no track level.
constexpr float kLevelRay = 0.00005f;
// The point of the ray at the height (the origin's x and z for a level ray).
void RayAtHeight(const float origin[3], const float direction[3], float height, float point[3]);

// The pose of one end of a track piece in world coordinates: its position, the
// direction looking into the piece and the level side axis (direction x side is up).
struct t_track_input {
    float position[3];
    float direction[3];
    float side[3];
};

// One catalogue piece of a segment's approximation, where it will be laid: end 0 on
// the entry frame, the other end of its first route on the exit frame.
struct CShadowTrack {
    CCatalogTrack *entry;
    t_track_input entryFrame;
    t_track_input exitFrame;
};

// The geometry a segment saves before a change and restores when the change leaves no
// path.
struct t_segment_geometry {
    float start[3];
    float startDir[3];
    float end[3];
    float endDir[3];
    float startCentre[3];  // of the chosen configuration
    float endCentre[3];
    float otherStartCentre[3];
    float otherEndCentre[3];
    int startSide;
    int endSide;
    float arc1;
    float arc2;
    float bestCost;
    float unusedZero;
    float unusedOne;
    float radius;
    float maxRadius;
    float minRadius;
    int currentConfig;
    int chosenConfig;
    float chosenCost;
};

// A drawn piece of free track: an arc on a circle of the radius at the start, the
// straight common tangent, and an arc on a circle at the end, of the four choices of
// circles the shortest (the current choice favoured while the user drags). The path
// is approximated by real catalogue pieces (curves and straights greedily along each
// arc, one lining-up piece at each side, one expandable piece across the gap), laid in
// the railway graph while the segment is locked and taken out while it is edited.
// Main thread only.
class CExtTrackSegment {
public:
    static constexpr float kMinRadius = 356.0f;
    static constexpr float kMaxRadius = 1000.0f;
    // Handles are grabbed and track ends snapped within this distance.
    static constexpr float kHandleReach = 35.0f;
    // What TestSelection answers for a handle out of reach.
    static constexpr float kNoSelection = 2e21f;

    CExtTrackSegment();
    ~CExtTrackSegment();
    CExtTrackSegment(const CExtTrackSegment &) = delete;
    CExtTrackSegment &operator=(const CExtTrackSegment &) = delete;

    // The line a message gives when the graph's catalogue cannot approximate a
    // segment (no expandable piece, or neither straight nor curved ones); null when it
    // can.
    static const char *CatalogueFault(CRailwayGraph *graph);

    // Binds the scene and its graph (asserted); invalid, radius 356. 0 when the
    // catalogue cannot approximate a segment (CatalogueFault).
    int Init(CScene *scene);
    // Takes the pieces out of the graph and forgets the approximation.
    void Done();
    // Lays the pieces once more and hands them to the graph as ordinary track: the
    // segment keeps nothing. 1.
    int Flush();

    void SetStart(const float point[3]);
    // The start facing away from a track end whose direction (into its piece) is given.
    void SetStart(const float point[3], const float direction[3]);
    // An end closer than 10 to the start makes the segment invalid and changes nothing
    // else; otherwise valid, and with `straight` both directions run from start to end.
    void SetEnd(const float point[3], int straight);
    void SetEnd(const float point[3], const float direction[3]);
    void GetStart(float point[3], float direction[3]) const;
    void GetEnd(float point[3], float direction[3]) const;
    // Turn a handle's direction about the vertical (x towards z for a positive angle).
    void RotateStart(float angle);
    void RotateEnd(float angle);
    // The radius changed or set, kept within 356..1000.
    void AdjustRadius(float delta);
    void SetRadius(float radius);
    float GetRadius() const { return m_geometry.radius; }
    void SaveState();
    void RestoreState();

    // Transform acts only on a selected segment: the points and directions go through
    // the matrix (row vectors, translation in the last row) and the pieces are laid
    // again.
    void SelectTransform(int selected) { m_transformSelected = selected; }
    void Transform(const float matrix[4][4]);

    // The distance from the ray (or, in the horizontal plane, the point) to the
    // nearer handle that faces it, with that handle (0 start, 1 end; the end on a tie);
    // kNoSelection when neither lies within reach or the ray runs level.
    float TestSelection(const float origin[3], const float direction[3], int *end) const;
    float TestSelection(const float point[3], int *end) const;

    // Chooses the circles and rebuilds the approximation: 1; 0, with nothing built,
    // when the segment is invalid, and 0 with the last geometry back when no choice of
    // circles has a tangent.
    int Update();
    // Lays the approximation in the graph, every piece owned by the segment: 1, or 0
    // when the graph refuses a piece (the pieces laid so far stay listed).
    int Lock();
    // Takes the segment's pieces out of the graph. 1.
    int Unlock();

    // The handles' direction lines, for the selected segment the candidate circles,
    // and the approximation in outline.
    void Render(t_game_event *event, int selected);
    // A red half disc across each handle that lies within 200 of the ray.
    void RenderDragHelpers(t_game_event *event, const float origin[3], const float direction[3]);

    int IsValid() const { return m_valid; }
    const t_segment_geometry &Geometry() const { return m_geometry; }
    const std::vector<CShadowTrack> &Shadows() const { return m_shadows; }
    const std::vector<CBaseTrack *> &Pieces() const { return m_pieces; }

    // The outer (same sides) or inner (different sides) tangent from the circle of
    // radius r about P to the one about Q, side 1 turning so that z leads x: 1 with the
    // touching points, 0 when the circles are too close for it.
    static int S_PQ3(float r, const float P[3], int sideP, const float Q[3], int sideQ, float T1[3], float T2[3]);
    // The path length of configuration 0-3 (start side, end side = c & 1, c >> 1), or
    // 2e21 without tangent; the arcs' lengths.
    float S_TestConfig(int config, float *arc1, float *arc2) const;
    // Chooses the cheapest configuration, the current one 600 cheaper: 1; 0 with the
    // saved state back when none has a tangent.
    int S_ChooseConfig();
    // The angle from v1 to v2 about the vertical, 0..2 pi in the sense z leads x.
    static float S_Angle(const float v1[3], const float v2[3]);
    // Configuration 0-3 as its start and end sides.
    static void S_GetConfig(int config, int *startSide, int *endSide);

    // The approximation of the chosen path; 1.
    int Approx_Build();

    // Kept for the shape of the class; the editor calls none of these.
    // A small cross at the point.
    static void S_DrawPoint(const float point[3], uint32_t colour);
    // The arc about the centre from v1 round to v2 (as S_Angle measures), in 10 steps.
    static void S_DrawArc(const float centre[3], const float v1[3], const float v2[3], float radius, uint32_t colour);
    // The dragged point put on the ray at the track level 10 when its height lies below
    // 157.5, else at 305.
    static void CorrectDrag(const float origin[3], const float direction[3], float point[3]);
    // Every laid piece owned by this segment.
    void RegisterSegment();
    // 0 when either arc is longer than three quarters of the circle, or when a side
    // other than the current one's would turn back against its handle; else 1.
    int S_CanChangeRules(int config, float arc1, float arc2) const;
    // Marks the segment valid: 1.
    int S_Build();
    int S_PrebuildRules() const { return 1; }

private:
    // The four candidate centres: start side 0 and 1, end side 0 and 1.
    void Centres(float start[2][3], float end[2][3]) const;
    void DeleteApproximation();
    // One greedy step of a chain following the circle about the centre.
    void Approx_TestTracks(std::vector<CShadowTrack> &chain, const t_track_input &anchor, const float centre[3],
                           int side, float arc, float *progress);
    void Approx_EqualLists(const t_track_input &startAnchor, const t_track_input &endAnchor);
    int Approx_ConnectLists(const t_track_input &startAnchor, const t_track_input &endAnchor);
    void StartAnchor(t_track_input *anchor) const;
    void EndAnchor(t_track_input *anchor) const;

    CRailwayGraph *m_graph = nullptr;
    CScene *m_scene = nullptr;
    std::vector<CShadowTrack> m_shadows;
    std::vector<CShadowTrack> m_endShadows;
    std::vector<CBaseTrack *> m_pieces;
    int m_transformSelected = 0;
    int m_valid = 0;
    t_segment_geometry m_geometry = {};
    t_segment_geometry m_saved = {};
};

// Placing catalogue pieces along a chain.

// The piece's end 0 put against the anchor (the exit frame of what lies behind): its
// entry and exit frames.
void TransInput(const t_track_input &anchor, const CCatalogTrack *entry, t_track_input *entryFrame,
                t_track_input *exitFrame);
// The length of the piece's first route.
double CatalogLength(const CCatalogTrack *entry);
