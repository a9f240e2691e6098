#pragma once

#include "COMMON/obb.h"
#include "COMMON/tglist.h"
#include "SCENE/RAILWAYGRAPH/catalog_track.h"
#include "SCENE/RAILWAYGRAPH/railway_application.h"
#include "SCENE/RAILWAYGRAPH/track_run.h"

#include <cstdint>

class CBaseTrack;
class CRailwayGraph;
class CTrackSection;
class CTrain;
class IRailwayModel;
struct t_teleport;

// One end of a placed piece, in world coordinates.
struct t_track_end {
    float position[3];
    float direction[3];  // unit, along the track into the piece
    float side[3];       // horizontal unit vector across; direction x side is up on level track
    CBaseTrack *linkedTrack;  // the neighbour joined here, none when the end is free
    t_track_end *linkedEnd;   // the neighbour's end record that touches this one
};

// The drawn geometry of one route of a piece.
struct t_route_geometry {
    int32_t multiRoute;  // the piece has 2 or more routes
    int32_t join;
    int32_t marker;
    int32_t active;  // 1 for the current route of a point (never for a crossing or a one-route piece)
    int32_t firstVertex;
    int32_t vertexCount;
    float boxMin[3];
    float boxMax[3];
};

// A piece's node in one of the railway graph's lists of pieces.
typedef TGList<CBaseTrack *>::t_node t_track_node;

// Marker types the validity rules name; the railway graph gives the others meaning.
constexpr int32_t kNoMarker = -1;
constexpr int32_t kJunctionMarker = 5;    // tunnels, points and crossings; the lowest of a bridge's
constexpr int32_t kPlainTrackMarker = 10; // plain track and curves; the highest of a bridge's
// A bridge that any number of trains may cross.
constexpr int32_t kUnlimitedBridgeLifetime = -1;

// One placed track piece: an instance of a catalogue entry in the landscape, with its
// ends and their links to neighbouring pieces, its current route (switch position),
// signal and marker state, its reservation by a train and its geometry. The railway
// graph creates, joins, moves and deletes pieces; track sections chain them and hold
// their occupancy. Bridges, tunnels and expandable tracks derive from it, keep this
// order of operations and append their own.
//
// End and route indices are checked: a bad one is an assertion failure.
class CBaseTrack {
public:
    // A piece of the entry's type with the entry's orientation, its local end positions
    // moved by `position`; every end free, route 0, signal on, no geometry.
    CBaseTrack(const CCatalogTrack *entry, int32_t id, const float position[3]);
    // Releases the piece's sound and frees its ends and geometry.
    virtual ~CBaseTrack();
    CBaseTrack(const CBaseTrack &) = delete;
    CBaseTrack &operator=(const CBaseTrack &) = delete;

    virtual int32_t GetId();
    virtual const CCatalogTrack *GetCatalogTrack();
    virtual t_track_end *GetEnd(int end);
    virtual int GetNumEnds();
    virtual CBaseTrack *GetLinkedTrack(int end);
    virtual CTrackSection *GetSection();
    virtual int GetSectionDir();  // +1 with the section, -1 against it
    virtual int GetRoute();
    virtual int GetNumRoutes();
    // The route's length from the catalogue; bridges, tunnels and expandable pieces
    // answer their own length for every route.
    virtual double GetRouteLength(int route);
    // The route's two end records, its type (ROUTE_STRAIGHT or ROUTE_ARC) and its turn
    // angle and signed radius.
    virtual void GetRouteInfo(int route, t_track_end **first, t_track_end **second, int *type, float *angle,
                              float *radius);
    virtual t_track_node *GetMark1();  // in the list of all pieces
    virtual t_track_node *GetMark2();  // in the list of pieces with free ends
    virtual t_track_node *GetMark3();  // in the list of points or of semaphores
    virtual t_track_node *GetMark4();  // in the marker list

    // The piece frame (engine layout): x along the track from end 0, y up, z = -side,
    // translation end 0's position.
    virtual void GetMatrix(float matrix[4][4]);
    // The piece frame with x and z of the translation moved by the model offset.
    virtual void GetModelMatrix(float matrix[4][4]);
    // Places the piece's model (which must exist) by the matrix.
    virtual void SetModelState(const float matrix[4][4]);
    virtual int32_t GetMarkerType();
    virtual void SetMarkerType(int32_t type);
    // The piece frame moved to the piece's centre.
    virtual void GetCenterMatrix(float matrix[4][4]);
    // Places the marker model (which must exist) by the matrix.
    virtual void SetMarkerState(const float matrix[4][4]);
    // Centre: the piece's centre point; radius: always 200.
    virtual void GetBoundingSphere(float centre[3], float *radius);
    // Makes the route current; on a point, only its geometry record is active.
    virtual void SetRoute(int route);
    virtual void SetSectionDir(int direction);
    virtual void SetSection(CTrackSection *section);
    virtual void SetMark1(t_track_node *node);
    virtual void SetMark2(t_track_node *node);
    virtual void SetMark3(t_track_node *node);
    virtual void SetMark4(t_track_node *node);

    // Kind tests.
    virtual int IsPlainStraight();  // straight, bridge, tunnel, expandable
    virtual int IsCurved();
    virtual int IsPoint();  // single, curved, Y and three-way points and double slips
    virtual int IsSemaphore();
    virtual int IsCrossing();
    virtual int IsBridge();
    virtual int IsTunnel();
    virtual int IsExpandable();
    virtual int IsJunctionOrSignal();  // anything but plain track and curves

    // Occupancy, as the piece's section knows it (CTrackSection); a piece in no
    // section is free: the train out is cleared and every answer is 0.
    virtual int GetOccupyingTrain(CTrain **train);
    virtual int IsOccupiedBy(CTrain *train);
    virtual int IsSectionOccupied();

    virtual int HasModel();
    virtual int HasMarker();
    // Whether the marker type puts the piece under the game's marker handling.
    virtual int IsMarkerTypeValid();
    // Drops the marker type; a bridge of type 5-10 keeps its lifetime level (type - 6).
    virtual void ResetMarkerType();
    virtual int32_t GetRouteCode();  // of the current route
    virtual int IsSignalOff();
    virtual float GetHeight();  // y of end 0

    // Reservation of a junction by a passing train.
    virtual int GetReservingTrain(CTrain **train);
    // Reserves the piece for the train and appends it to the train's reserved pieces;
    // no train, or a piece reserved already, is an assertion failure.
    virtual void Reserve(CTrain *train);
    // Ends the reservation; taking the piece off the train's list is the caller's.
    virtual void ClearReservation();

    // Links the end with the other piece's end, both ways. A piece whose ends are now
    // all linked leaves the graph's list of pieces with free ends. Never unlinks.
    virtual void Connect(int end, CBaseTrack *other, int otherEnd, CRailwayGraph *graph);
    // Switch by a train (or none, by the simulation): a point or crossing asks its
    // section (CTrackSection::SwitchByTrain); any other piece answers 1 unchanged.
    virtual int SwitchRoute(CTrain *train, t_graph_result *result);
    // Switch by the player: a point or crossing asks its section
    // (CTrackSection::SwitchByPlayer); any other piece answers 1 unchanged.
    virtual int CanSwitch(t_graph_result *result);
    // Signal on becomes off and off becomes on.
    virtual void ToggleSignal(int unused);
    // Moves and turns the piece so that the end lies on the target end, level and
    // facing it, whatever the target's slope. A target whose direction or side is
    // vertical gives no frame to turn into: the piece is only moved. Links nothing.
    virtual void AlignEndTo(int end, const t_track_end *target);
    // Turns every end by the angle about the axis through the centre (a positive
    // angle about up turns x towards z); a zero axis turns nothing.
    virtual void Rotate(const float centre[3], const float axis[3], float angle);
    virtual void Move(const float offset[3]);

    // Moves and turns the piece rigidly so that end 0 lies at the position with the
    // direction and side (each normalised when it is not too short); the railway graph
    // places a new piece so.
    void PlaceEndZero(const float position[3], const float direction[3], const float side[3]);

    // Geometry: two strips of vertex pairs across the track, built along every route
    // in the current vertex layout (vertex_layout.h): the narrow core strip at the
    // height of the ends, from which the collision box is made, and the visible
    // strip, 30 wider on each side and 1 lower, which the scene draws and from which
    // the pick box is made. A straight route has 2 pairs, a curve one pair for every
    // segment step. The strips run from the route's first end, or from its second
    // when the piece runs against its section.

    // Vertices of the last route's end; 0 without geometry.
    virtual int GetGeometrySize();
    // BuildGeometry; a bridge then builds its body too.
    virtual void Rebuild();
    // Hands the visible vertices to the caller's array from index `base` and one run
    // per route to `runs`; answers 0, writing nothing, without geometry. With
    // `joinFlag` set, a plain straight piece writes no vertex: its far pair replaces
    // the pair just before `base`, extending the run there. `straight` says whether
    // the piece is plain straight; the runs carry `joinValue` and `markerValue`.
    virtual int CopyGeometry(void *vertices, int base, t_track_run_list *runs, int *vertexCount, int joinFlag,
                             int *straight, int joinValue, int markerValue);
    // Fills the route's vertices in both strips and its geometry record.
    virtual void BuildRouteGeometry(int route, float boxMin[3], float boxMax[3]);
    // Vertices in each strip, as the current layout cuts the routes.
    virtual int GetSegmentCount();
    // One vertex pair into each strip at `vertex` and the next: the core pair at
    // centre +- halfWidth x side, the visible pair 30 further out and 1 lower. The +
    // side vertex gets texture pairs (u, 1) and (v, w), the - side (u, 0) and (v, w);
    // the normal is direction x side. The box takes in all four points.
    virtual void AddModelGeometry(const float centre[3], const float direction[3], const float side[3],
                                  float halfWidth, float u, float v, float w, int vertex, float boxMin[3],
                                  float boxMax[3]);
    // The point `distance` along the current route in the section's direction.
    virtual void GetPointAt(double distance, double point[3]);
    // Frees and builds both strips, the route records and the boxes; leaves the piece
    // without geometry while the layout has no vertex size or no position.
    virtual void BuildGeometry();
    virtual void FreeGeometry();

    // The point `distance` along the route from its first end: straight ahead, or
    // around the arc's centre.
    void GetRoutePoint(int route, double distance, double point[3]);

    // What the game keeps on the piece: a locked piece cannot be switched by the player
    // (0 at construction); a bridge's current lifetime in trains (-1, unlimited, at
    // construction).
    int IsLocked() const { return m_locked; }
    void SetLocked(int locked) { m_locked = locked; }
    int32_t GetBridgeLifetime() const { return m_bridgeLifetime; }
    void SetBridgeLifetime(int32_t lifetime) { m_bridgeLifetime = lifetime; }
    // 1 once the train no longer occupies the piece, a bridge of limited lifetime then
    // losing one train of it (never below 0); 0 while the train is still on it.
    int HasTrainPassed(CTrain *train);

    // What the railway graph hangs on the piece: its model, its marker model or
    // teleport, and the positional sound released with the piece.
    void SetModel(IRailwayModel *model) { m_model = model; }
    IRailwayModel *GetModel() const { return m_model; }
    void SetMarkerModel(IRailwayModel *model) { m_markerModel = model; }
    IRailwayModel *GetMarkerModel() const { return m_markerModel; }
    void SetMarkerItem(t_teleport *teleport) { m_markerItem = teleport; }
    t_teleport *GetMarkerItem() const { return m_markerItem; }
    void SetSound(t_sound_handle sound) { m_sound = sound; }

    // What an editor hangs on the piece (the drawing that laid it), opaque to the
    // railway: none at creation, never read here.
    void SetOwner(void *owner) { m_owner = owner; }
    void *GetOwner() const { return m_owner; }

    // The drawn geometry of a route (active marks a point's current route).
    const t_route_geometry &GetRouteGeometry(int route) const;
    // The number of valid route records; 0 without geometry.
    int GetGeometryCount() const { return m_geometryCount; }
    // The strips (none without geometry), GetSegmentCount vertices each.
    const unsigned char *GetCoreVertices() const { return m_coreVertices; }
    const unsigned char *GetVisibleVertices() const { return m_visibleVertices; }
    // The axis-aligned box of all routes (zero until geometry is built).
    void GetBounds(float boxMin[3], float boxMax[3]) const;
    // The core strip's box (three quarters of it for curves and junctions), which
    // the overlap test uses; the visible strip's box, which picking uses.
    const t_obb &GetCollisionBox() const { return m_collisionBox; }
    const t_obb &GetPickBox() const { return m_pickBox; }

protected:
    // Lays a bridge, tunnel or expandable piece between two points: end 0 at a, end 1
    // at b, both looking along the line into the piece, with level sides. Answers its
    // new length: the horizontal distance between the points, raised to `minimum`
    // (end 1 then moves to that distance along the line).
    double LayBetween(const float a[3], const float b[3], double minimum);
    // The section takes a laid piece's change of length: the piece must be the first
    // or the last of it. A piece in no section has nothing to tell.
    void StretchInSection(double oldLength, double newLength);
    // Puts end 1 at end 0 + length x end 0's direction.
    void PlaceEndOne(double length);
    // The positions of end 0 and end 1.
    void CopyEndPoints(float first[3], float second[3]);

private:
    // Every end: position <- rotation (position - pivot) + target; direction and
    // side <- rotation x them, renormalised when `normalise` is set.
    void TransformEnds(const float rotation[3][3], const float pivot[3], const float target[3], bool normalise);
    // Moves and turns the piece rigidly so that the end's frame (direction,
    // direction x side, side) becomes the given one, the end lying at the position.
    void TurnEndOnto(const t_track_end &end, const float direction[3], const float up[3], const float side[3],
                     const float position[3]);
    // Leaves the graph's list of pieces with free ends once every end is linked.
    void LeaveOpenTracksWhenLinked(CRailwayGraph *graph);
    void CheckEnd(int end) const;
    void CheckRoute(int route) const;
    const t_catalog_route &CatalogRoute(int route) const;
    // The centre offset (forward, across) of GetCenterMatrix.
    void CenterOffset(float *forward, float *across);
    // The first vertex of the route's strip: right after the previous route's.
    int RouteBase(int route) const;
    // A point's current route record active, every other record not: what the scene
    // reads each frame to show which way the point leads. A crossing's route follows
    // the train on it and is never shown.
    void MarkCurrentRoute();

    const CCatalogTrack *m_catalogTrack;
    int32_t m_id;
    CTrackSection *m_section;
    int m_sectionDir;
    int m_route;
    t_track_end *m_ends;
    t_track_node *m_mark[4];
    int m_reserved;
    CTrain *m_reservingTrain;
    unsigned char *m_coreVertices;
    unsigned char *m_visibleVertices;
    int m_stripVertices;  // in each strip
    t_route_geometry m_routeGeometry[kMaxTrackRoutes];
    int m_geometryCount;
    t_obb m_collisionBox;
    float m_boxMin[3];
    float m_boxMax[3];
    t_obb m_pickBox;
    IRailwayModel *m_model;
    int m_signal;
    int32_t m_markerType;
    IRailwayModel *m_markerModel;
    t_teleport *m_markerItem;
    t_sound_handle m_sound;
    int m_locked;
    int32_t m_bridgeLifetime;
    void *m_owner;
};
