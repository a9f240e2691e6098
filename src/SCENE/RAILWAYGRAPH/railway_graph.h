#pragma once

#include "COMMON/root_object.h"
#include "COMMON/tglist.h"
#include "SCENE/RAILWAYGRAPH/catalog_track.h"
#include "SCENE/RAILWAYGRAPH/catalog_train.h"
#include "SCENE/RAILWAYGRAPH/graph_result.h"

#include <cstdint>

class CBaseTrack;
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

    // Removes every piece (RemoveTrack, which releases its scene objects), deletes the
    // removed pieces and any section left, and empties the piece lists; the next
    // automatic id is 1 again. The catalogues stay.
    void Clear();

    // The first placed piece with the id, or none.
    CBaseTrack *FindTrack(int32_t id);

    // A new piece of the entry, never refused; none, and nothing changed, for no
    // entry. Id -1 takes the next id; an explicit id is never handed out again; an
    // id below -1 is an assertion failure. End 0 lies at the position, looking along
    // the direction with the side (each normalised unless too short). Bridges,
    // tunnels and expandable pieces take the length (0: 50, 200 and 20) and, like
    // points and semaphores, join their list; a tunnel gets its two portals and a
    // semaphore its model from the scene. The piece takes the marker type, stands
    // alone in a new section, and is joined to the pieces around it: with `connect`
    // its end 0 is first laid onto the nearest free end within 30, then
    // AutoConnect links whatever meets.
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
    // keeps it, still drawn, in the removed list. 0 with code 4 {piece, train}, and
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

    // Gives the piece the marker type and the scene object that shows it: a finish
    // flag (0), a coloured teleport (2-9) or a buffer stop (11) on plain track and
    // curves; the marker list for the types the game handles (bridges 5-10, tunnels
    // and points 5, plain track and curves 10). Any object it had is released first.
    void UpdateTrackMarker(CBaseTrack *piece, int32_t type);
    // Releases the piece's marker object; the piece keeps no marker type.
    void DetachMarker(CBaseTrack *piece);

    // Every placed piece in creation order; the sections; the pieces with a free end.
    TGList<CBaseTrack *> *GetTracks() { return &m_tracks; }
    TGList<CTrackSection *> *GetSections() { return &m_sections; }
    TGList<CBaseTrack *> *GetOpenTracks() { return &m_openTracks; }
    // The pieces of each kind list, the pieces whose markers the game handles, and
    // those level play took out (still drawn).
    TGList<CBaseTrack *> *GetPoints() { return &m_points; }
    TGList<CBaseTrack *> *GetSemaphores() { return &m_semaphores; }
    TGList<CBaseTrack *> *GetBridges() { return &m_bridges; }
    TGList<CBaseTrack *> *GetTunnels() { return &m_tunnels; }
    TGList<CBaseTrack *> *GetMarkers() { return &m_markers; }
    TGList<CBaseTrack *> *GetRemovedTracks() { return &m_removed; }

private:
    // The id a new piece takes, raising the counter past it.
    int32_t TakeTrackId(int32_t id);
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
    // The shared steps of RemoveTrack and RemoveTrackInGame, up to deleting.
    int TakeOut(CBaseTrack *piece, t_graph_result *result);
    // An edit's first steps: 0 while a train stands on the piece; else it is cut
    // loose.
    int BeginEdit(CBaseTrack *piece);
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
    TGList<CBaseTrack *> m_removed;                             // owned; taken out in play, still drawn
    uint32_t m_highestId;                                       // of pieces
};
