#pragma once

#include "COMMON/obb.h"
#include "COMMON/tglist.h"
#include "SCENE/RAILWAYGRAPH/catalog_track.h"
#include "SCENE/RAILWAYGRAPH/railway_application.h"

#include <cstdint>

class CBaseTrack;
class CRailwayGraph;
class CTrackSection;
class CTrain;
class IRailwayModel;
struct t_teleport;
struct t_track_run;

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
    int32_t active;  // 1 for the current route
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
    // The route's length from the catalogue.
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
    // Makes the route current; only its geometry record stays active.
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

    // Occupancy, as the piece's section knows it. Until sections exist nothing
    // occupies a piece: the train out is cleared and every answer is 0.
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

    // Joining, switching, turning and moving (all but ToggleSignal): until sections and
    // alignment exist these leave the piece as it is and answer 0.
    virtual void Connect(int end, CBaseTrack *other, int otherEnd, CRailwayGraph *graph);
    virtual int SwitchRoute(CTrain *train, t_graph_result *result);
    virtual int CanSwitch(t_graph_result *result);
    // Signal on becomes off and off becomes on.
    virtual void ToggleSignal(int unused);
    virtual void AlignEndTo(int end, const t_track_end *target);
    virtual void Rotate(const float centre[3], const float axis[3], float angle);
    virtual void Move(const float offset[3]);

    // Geometry. Until it is built a piece has none: these leave the piece as it is
    // and answer 0, and FreeGeometry frees the vertex buffers.
    virtual int GetGeometrySize();
    virtual void Rebuild();
    virtual int CopyGeometry(void *vertices, int base, TGList<t_track_run *> *runs, int *vertexCount, int joinFlag,
                             int *straight, int joinValue, int markerValue);
    virtual void BuildRouteGeometry(int route, float boxMin[3], float boxMax[3]);
    virtual int GetSegmentCount();
    virtual void AddModelGeometry(const float centre[3], const float direction[3], const float side[3],
                                  float halfWidth, float u, float v, float w, int vertex, float boxMin[3],
                                  float boxMax[3]);
    virtual void GetPointAt(double distance, double point[3]);
    virtual void BuildGeometry();
    virtual void FreeGeometry();

    // What the railway graph hangs on the piece: its model, its marker model and the
    // positional sound released with the piece.
    void SetModel(IRailwayModel *model) { m_model = model; }
    void SetMarkerModel(IRailwayModel *model) { m_markerModel = model; }
    void SetSound(t_sound_handle sound) { m_sound = sound; }

    // The drawn geometry of a route (active marks the current route).
    const t_route_geometry &GetRouteGeometry(int route) const;

private:
    void CheckEnd(int end) const;
    void CheckRoute(int route) const;
    const t_catalog_route &CatalogRoute(int route) const;
    // The centre offset (forward, across) of GetCenterMatrix.
    void CenterOffset(float *forward, float *across);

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
};
