#pragma once

#include "COMMON/root_object.h"
#include "COMMON/tglist.h"
#include "SCENE/RAILWAYGRAPH/catalog_track.h"
#include "SCENE/RAILWAYGRAPH/catalog_train.h"
#include "SCENE/RAILWAYGRAPH/graph_result.h"
#include "SCENE/RAILWAYGRAPH/track_run.h"

#include <cstdint>

class CBaseTrack;
class CLiftedTrains;
class CRailwayVehicle;
class CTrackSection;
class CTrain;
class IRailwayModel;
class IRailwayScene;

// The scene's railway. It owns the track and train catalogues, read once when the
// scene is created, every placed piece, the sections that chain them, the trains and
// the pieces level play took out; every change to the railway goes through this
// class. An operation that may refuse says why in a t_graph_result (graph_result.h).
class CRailwayGraph : public CRootObject {
public:
    // An empty railway in the scene, which keeps the models and markers.
    explicit CRailwayGraph(IRailwayScene *scene);
    // Clears the railway, then deletes every catalogue entry.
    ~CRailwayGraph() override;
    CRailwayGraph(const CRailwayGraph &) = delete;
    CRailwayGraph &operator=(const CRailwayGraph &) = delete;

    // Reads the track catalogue ("DATA\TRACKINFO\track_catalog.txt") into catalogue
    // lists 0-16, each entry at the tail of its kind's list. 1 when the whole file was
    // read; 0 when it cannot be opened, at a syntax error or at an entry of invalid
    // geometry, each reported through DebugLog. Entries read before a failure stay.
    int LoadTrackCatalog(const char *path);

    // Reads the train catalogue ("DATA\TRACKINFO\trains_catalog.txt"): locomotives
    // into catalogue list 17, wagons into list 18. Results as LoadTrackCatalog.
    int LoadTrainCatalog(const char *path);

    // The catalogue list of track kind 0-16 in file order; none for any other value
    // (the train lists 17 and 18 included).
    TGList<CCatalogTrack *> *GetCatalogList(int kind);

    // The first track entry named exactly so, searching kinds 0-16 in order; or none.
    CCatalogTrack *FindCatalogTrack(const char *name);

    // The first train entry named exactly so, locomotives before wagons; or none.
    CCatalogTrain *FindCatalogTrain(const char *name);

    // The locomotive entries (catalogue list 17) or the wagon entries (18) in file
    // order; none for any other value.
    TGList<CCatalogTrain *> *GetTrainCatalogList(int list)
    {
        return list == 17 ? &m_locomotives : list == 18 ? &m_wagons : nullptr;
    }

    // Zeroes the record, then fills the operands the code carries from a and b (for
    // GRAPH_ACCELERATION_CHANGED the floats they point at, 0 for none). Any code
    // outside the table is an assertion failure. Answers the record.
    static t_graph_result *SetResult(t_graph_result *result, int32_t code, void *a, void *b);

    // Deletes every train, then every piece with its scene objects, the removed pieces
    // and every section, in one pass, and empties the piece lists; the next automatic
    // id is 1 again. The catalogues stay.
    void Clear();

    // The railway file ("scene_rgraph.dat"). Load clears the railway and builds it
    // again from the file through the ordinary operations; 1 when the whole file was
    // read, 0 when it cannot be opened, at a syntax error or at a record the railway
    // refuses, each reported through DebugLog with the line. What the records before
    // built stays. Save writes the pieces and the trains standing on the track
    // through a temporary file renamed over the old one: 1, or 0 with the old file
    // kept when it cannot be written. Numbers in the C locale either way.
    int Load(const char *path);
    int Save(const char *path);

    // The first placed piece with the id, or none.
    CBaseTrack *FindTrack(int32_t id);

    // A new piece of the entry; none, and nothing changed, for no entry. Id -1 takes the
    // next id; an explicit id is never handed out again; an id below -1 is an assertion
    // failure. Ids never wrap: past 2147483647 id -1 takes the lowest id from 0 up that no
    // piece holds, and there is no piece when none is free. End 0 lies at the position,
    // looking along the direction with the side (each normalised unless too short).
    // Bridges, tunnels and expandable pieces take the length (0: 50, 200 and 20) and, like
    // points and semaphores, join their list; a tunnel gets its two portals and a
    // semaphore its model from the scene. The piece takes the marker type, stands alone in
    // a new section, and is joined to the pieces around it: with `connect` its end 0 is
    // first laid onto the nearest free end within 30, then AutoConnect links whatever
    // meets.
    CBaseTrack *CreateTrack(CCatalogTrack *entry, int32_t id, const float position[3], const float direction[3],
                            const float side[3], int32_t markerType, int connect, double length);
    // CreateTrack of the entry named so, with the next id and the default length,
    // end 0 placed by the matrix (engine layout): position its translation column,
    // direction its first column, side its third column negated. None for an
    // unknown name.
    CBaseTrack *CreateTrackAt(const char *name, const float matrix[4][4], int32_t markerType, int connect);

    // Links free ends of the piece to free ends of other pieces, scanning the pieces
    // with free ends in order and starting again after each link, until a scan links
    // nothing. Ends link when they lie closer than 1 and turn by less than 0.349
    // radians; a bridge, tunnel or expandable piece links any end closer than 10,
    // after stretching itself to meet it exactly. Linked sections merge.
    void AutoConnect(CBaseTrack *piece);
    // ConnectNearestEnd (piece, end) when `nearest` is set, then AutoConnect; 1.
    int ReconnectTrack(CBaseTrack *piece, int end, int nearest);
    // Lays the end (any end for -1) of a piece that has no linked end onto the
    // nearest free end of another piece within 30, links them and merges their
    // sections. The end chosen, or -1 when none.
    int ConnectNearestEnd(CBaseTrack *piece, int end);
    // Joins two plain sections that are free of trains, moving the shorter one's
    // pieces into the other (from a into b when as long) and deleting it.
    void MergeSections(CTrackSection *a, CTrackSection *b);
    // Cuts the piece loose from its neighbours (all of them return to the pieces with
    // free ends) and leaves it alone in its section, the pieces before and after it
    // in two new sections. Trains must be off the section first: a section refusing
    // to give up a piece is an assertion failure.
    void RebuildSections(CBaseTrack *piece);

    // Take the piece out of the railway: cut loose, out of its section and every
    // list, its scene objects released. RemoveTrack deletes it; RemoveTrackInGame
    // keeps it, no longer drawn, in the removed list. 0 with code 4 {piece, train}, and
    // nothing changed, while a train stands on it.
    int RemoveTrack(CBaseTrack *piece, t_graph_result *result);
    int RemoveTrackInGame(CBaseTrack *piece, t_graph_result *result);

    // Edits cut the piece loose (RebuildSections) and leave it unconnected; the
    // editors reconnect it (UpdateTrack, AutoConnect). 0, and nothing changed, while
    // a train stands on the piece.
    // Moves the piece by (dx, dy, dz); its model and marker follow.
    int MoveTrack(CBaseTrack *piece, float dx, float dz, float dy = 0.0f);
    // Turns the piece about the vertical through the centre; its model and marker
    // follow.
    int RotateTrack(CBaseTrack *piece, const float centre[3], float angle);
    // Lays a bridge (1), tunnel (2) or expandable piece (3) between the points; any
    // other piece is an assertion failure.
    int EditSpecialTrack1(CBaseTrack *piece, const float from[3], const float to[3]);
    int EditSpecialTrack2(CBaseTrack *piece, const float from[3], const float to[3]);
    int EditSpecialTrack3(CBaseTrack *piece, const float from[3], const float to[3]);
    // Reconnects a piece whose placement changed (ReconnectTrack with any end) and
    // rebuilds it; its models and marker follow.
    void UpdateTrack(CBaseTrack *piece, int nearest);

    // Whether the piece may stay where it lies: every route sampled at least every
    // 20 lies above the ground (the scene's terrain, 0 without a scene) by at most
    // 10 (a tunnel may lie below it; a bridge only touches it at its ends), else code
    // 7 {piece}; and its collision box overlaps no piece it is not linked to, else
    // code 8 {piece, other piece}.
    int CanMoveTrack(CBaseTrack *piece, IRailwayScene *scene, t_graph_result *result);
    // CanMoveTrack with a result of its own.
    int TestPlacement(CBaseTrack *piece, IRailwayScene *scene);

    // Trains. A train stands on a chain of section intervals, front first; distances
    // along pieces are in length units, and every change tests the whole stretch it
    // needs before it rewrites any interval, so that a refusal leaves the intervals as
    // they were (junctions reserved or switched on the way stay so).

    // A train of one vehicle of the entry, in the train list; none when the entry
    // makes no vehicle (CRailwayVehicle::Create).
    CTrain *CreateTrain(CCatalogTrain *entry, int32_t id);
    // A train of the named vehicle placed on the piece (its front at end 0, its body
    // along the piece); id -1 takes one more than the largest train id, or, past
    // 2147483647, the lowest id from 1 up that no train holds. None, with code 9
    // {piece} when no train could be made, or with the placement's refusal.
    CTrain *CreateTrainAt(const char *name, int32_t id, CBaseTrack *piece, t_graph_result *result);
    // Puts the train's front at the distance from the piece's end 0, travelling in
    // the direction (+1 towards end 1), its body behind it over its length in whole
    // units. Refused with code 2 {other train, train} where another train stands, or
    // with the refusal of a junction or an open end on the way (codes 0, 1, 4, 5).
    int PlaceTrain(CTrain *train, CBaseTrack *piece, float distance, int direction, t_graph_result *result);
    // Couples a vehicle of the entry at the back (atBack non-zero) or the front, the
    // train growing onto the track beyond that end. Refused as PlaceTrain, and with
    // code 9 {train} for a 65th vehicle or an entry that makes no vehicle.
    int AddVehicle(CTrain *train, CCatalogTrain *entry, int atBack, t_graph_result *result);
    // AddVehicle of the named entry: a wagon at the back, a locomotive at the front;
    // code 9 {train} for an unknown name.
    int AddVehicleByName(CTrain *train, const char *name, t_graph_result *result);
    // Uncouples and deletes the vehicle; its length of track is freed at the front
    // when it led the train, else at the rear. A train left without vehicles is
    // deleted. Answers 1.
    int RemoveVehicle(CRailwayVehicle *vehicle, t_graph_result *result);
    // Takes the train off the track and deletes it.
    void DeleteTrain(CTrain *train);
    // Puts the train's front where its rear stands, travelling the other way.
    // Refused as PlaceTrain, the train staying where it was.
    int TurnTrain(CTrain *train, t_graph_result *result);
    // Moves the train by the distance (length units) forward (+1) or backward (-1):
    // its leading end takes the track ahead, its trailing end frees as much. Refused,
    // unmoved, as PlaceTrain.
    int MoveTrainBy(CTrain *train, double distance, int direction, t_graph_result *result);
    // Whether the track ahead of the train's leading end (its rear while it runs
    // backwards) is free for the distance (units of 10 length units), junctions ahead
    // being set and reserved for it on the way. 0 at another train (code 2), an open
    // end or a junction set against it (codes 0, 1, 4, 5), and at a semaphore showing
    // stop entered in its forward direction (kRedSignalAhead). The record is cleared
    // first; obstacle: the free distance found before the stop (the same units).
    int LookAhead(CTrain *train, float distance, float *obstacle, t_graph_result *result);
    // Every train's acceleration and speed 0; kept aside; put back.
    void StopAllTrains();
    void SaveTrainSpeeds();
    void RestoreTrainSpeeds();
    // What the piece at the train's leading end is: one with a marker (code 102
    // {piece, train}), a bridge, a tunnel.
    int HeadOnMarker(CTrain *train, t_graph_result *result);
    int HeadOnBridge(CTrain *train);
    int HeadInTunnel(CTrain *train);
    // The first train with the id, or none.
    CTrain *FindTrain(int32_t id);

    // Gives the piece the marker type and the scene object that shows it: a finish
    // flag (0), a coloured teleport (2-9) or a buffer stop (11) on plain track and
    // curves; the marker list for the types the game handles (bridges 5-10, tunnels
    // and points 5, plain track and curves 10). Any object it had is released first.
    void UpdateTrackMarker(CBaseTrack *piece, int32_t type);
    // Releases the piece's marker object; the piece keeps no marker type.
    void DetachMarker(CBaseTrack *piece);

    // Chooses a marker type from the callers' terms and gives it to the piece
    // (UpdateTrackMarker): a bridge takes lifetime `selector` 1-5 (types 0-4) or, with
    // `game` set, game marker selector 0-5 (types 5-10); a tunnel or point takes 5 with
    // `game`; plain track and curves take 10 with `game`, else a finish flag (0) with
    // `finish`, else a buffer stop (11) with `stop` non-zero, else teleport colour
    // `kind` 1-8 (types 2-9). No type, or the one the piece has already, leaves the
    // piece without marker. Other kinds stay as they are. A piece without catalogue
    // name is an assertion failure.
    void SetTrackMarker(CBaseTrack *piece, int selector, int game, int kind, int finish, int stop);
    // Places the piece's teleport again where it stands, with its colour, shown active
    // at the size: 1; 0, and nothing done, for a piece without teleport.
    int UpdateMarker(CBaseTrack *piece, float size);

    // Picking. A hit counts by its distance from the origin in world units, and only
    // in front of the origin; the length of the direction does not change which strip
    // is hit.
    // The nearest piece the ray meets: the track strips of the sections standing at
    // the track levels 10 and 305 (none while the ray runs level), then the bridge
    // bodies and tunnel portals on the segment from the origin to origin + direction.
    // A hit lying more than 100 beyond where that segment meets the terrain is hidden.
    // None when nothing is hit.
    CBaseTrack *PickTrack(const float origin[3], const float direction[3]);
    // The point or semaphore a click on the level switches; the terrain hides nothing.
    // The nearest lone point or semaphore whose strip the ray meets there; where it
    // meets none, the point whose fork (set_road.h) holds a piece it meets there, the
    // nearer along the track where it meets two points' forks.
    CBaseTrack *PickTrackAt(const float origin[3], const float direction[3], float level);
    // The index of the piece's end nearest the point and the position of its end
    // farthest from it; on equal distances the lower end wins.
    void FindTrackEnds(CBaseTrack *piece, const float point[3], int *nearestEnd, float farthestPosition[3]);
    // The player's switch (CBaseTrack::CanSwitch): 0 when a point or crossing refuses;
    // any other piece answers 1 unchanged.
    int CanSwitch(CBaseTrack *piece);
    // Flips a semaphore's signal and gives it the model of the new state, placed by its
    // model matrix; a model the scene cannot give is logged and left out. 1 when
    // toggled; 0, and nothing changed, for any other piece.
    int ToggleTrack(CBaseTrack *piece);

    // Deletes the piece with the id from those level play took out; placed pieces are
    // not searched. Nothing for an id not there.
    void DeleteById(int32_t id);

    // Makes the program-wide vertex layout (vertex_layout.h) that of the flag word,
    // with the given stride and curve segment length, and rebuilds every section and
    // every piece taken out in play in it. Nothing when all three equal the current
    // ones, unless InvalidateVertexLayout came first.
    void SetVertexLayout(uint32_t flags, int32_t stride, float segmentLength);
    // The next SetVertexLayout rebuilds even with unchanged values.
    void InvalidateVertexLayout() { m_layoutStale = true; }
    // The visible geometry of every section (a piece taken out in play is not drawn), in
    // one new array of the current layout that the caller frees with delete[]; their
    // runs are appended to `runs` (a section puts those below the upper track level at
    // the front). `vertexCount`: the vertices written. An empty railway: none and 0.
    void BuildGeometry(unsigned char **vertices, int *vertexCount, t_track_run_list *runs);

    // Every placed piece in creation order; the sections; the pieces with a free end.
    TGList<CBaseTrack *> *GetTracks() { return &m_tracks; }
    TGList<CTrackSection *> *GetSections() { return &m_sections; }
    TGList<CBaseTrack *> *GetOpenTracks() { return &m_openTracks; }
    // The pieces of each kind list, the pieces whose markers the game handles, and
    // those level play took out (no longer drawn).
    TGList<CBaseTrack *> *GetPoints() { return &m_points; }
    TGList<CBaseTrack *> *GetSemaphores() { return &m_semaphores; }
    TGList<CBaseTrack *> *GetBridges() { return &m_bridges; }
    TGList<CBaseTrack *> *GetTunnels() { return &m_tunnels; }
    TGList<CBaseTrack *> *GetMarkers() { return &m_markers; }
    TGList<CBaseTrack *> *GetRemovedTracks() { return &m_removed; }
    // The trains in creation order.
    TGList<CTrain *> *GetTrains() { return &m_trains; }

private:
    // The id a new piece takes, raising the counter past it; -1 when none is free.
    int32_t TakeTrackId(int32_t id);
    // The lowest id from 0 up that no piece holds; -1 when every one is held.
    int32_t LowestFreeTrackId();
    // The id CreateTrainAt gives for -1; -1 when every one is held.
    int32_t NextTrainId();
    // The piece object of the entry's kind.
    static CBaseTrack *NewTrack(CCatalogTrack *entry, int32_t id);
    CTrackSection *NewSection();
    // Unlinks the section from the section list and deletes it.
    void DeleteSection(CTrackSection *section);
    // Back into the pieces with free ends, unless it is there already.
    void Reopen(CBaseTrack *piece);
    // Links the first pair of free ends of the piece and the other that meet (see
    // AutoConnect); false when none do.
    bool LinkFreeEnds(CBaseTrack *piece, CBaseTrack *other);
    // Links the two ends and merges the pieces' sections.
    void Link(CBaseTrack *piece, int end, CBaseTrack *other, int otherEnd);
    // Stretches a bridge, tunnel or expandable piece so that its end meets the point.
    static void StretchEndTo(CBaseTrack *piece, int end, const float point[3]);
    // Refused with code 4 while a train stands on the piece.
    static int RefuseOccupied(CBaseTrack *piece, t_graph_result *result);
    // The shared steps of RemoveTrack and RemoveTrackInGame, up to deleting: the
    // other trains of the piece's section are taken off and put back around it.
    int TakeOut(CBaseTrack *piece, t_graph_result *result);
    // An edit's first steps: 0 while a train stands on the piece; else the other
    // trains of its section are lifted (put back by the edit when it is done) and it
    // is cut loose.
    int BeginEdit(CBaseTrack *piece, CLiftedTrains *lifted);
    // The leading end's piece: the front while the train does not run backwards.
    static CBaseTrack *LeadingTrack(CTrain *train);
    // After a special piece was laid anew: route 0, rebuilt, the section's box.
    void EndSpecialEdit(CBaseTrack *piece);
    // Rebuilds the piece and its section's box.
    static void Refresh(CBaseTrack *piece);

    // The kind's length, list and scene models of a new piece.
    void AttachKind(CBaseTrack *piece, double length);
    // Out of the kind lists, the kind's models released.
    void DetachKind(CBaseTrack *piece);
    // The piece's model, tunnel portals and marker object follow the piece.
    void PlaceAttachments(CBaseTrack *piece);
    // A model of the scene's game list or of its second list (in the split tree),
    // with the flag bits; none, logged, when the scene gives none.
    IRailwayModel *AddGameModel(const char *path, uint32_t flags);
    IRailwayModel *AddTreeModel(const char *path, uint32_t flags);
    // The model of the semaphore's signal state, from the scene's second list.
    IRailwayModel *AddSemaphoreModel(CBaseTrack *semaphore);
    // The marker object of the piece's type follows the piece.
    void PlaceMarkerObject(CBaseTrack *piece);
    void ReleaseMarkerObject(CBaseTrack *piece);

    int TestGroundClearance(CBaseTrack *piece, IRailwayScene *scene, t_graph_result *result);
    int TestOverlap(CBaseTrack *piece, t_graph_result *result);

    IRailwayScene *m_scene;
    TGList<CCatalogTrack *> m_trackCatalog[TRACK_KIND_COUNT];  // catalogue lists 0-16
    TGList<CCatalogTrain *> m_locomotives;                      // catalogue list 17
    TGList<CCatalogTrain *> m_wagons;                           // catalogue list 18
    TGList<CBaseTrack *> m_tracks;                              // owned; mark 1 of each piece
    TGList<CTrackSection *> m_sections;                         // owned
    TGList<CBaseTrack *> m_points;                              // mark 3 of a point
    TGList<CBaseTrack *> m_semaphores;                          // mark 3 of a semaphore
    TGList<CBaseTrack *> m_bridges;
    TGList<CBaseTrack *> m_tunnels;                             // each tunnel keeps its node
    TGList<CBaseTrack *> m_openTracks;                          // mark 2: pieces with a free end
    TGList<CTrain *> m_trains;                                  // owned
    TGList<CBaseTrack *> m_markers;                             // mark 4
    TGList<CBaseTrack *> m_removed;                             // owned; taken out in play, not drawn
    uint32_t m_highestId;                                       // of pieces
    bool m_layoutStale = false;                                 // SetVertexLayout rebuilds regardless
};
