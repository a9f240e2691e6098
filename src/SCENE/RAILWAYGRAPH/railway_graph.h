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

    // Zeroes the record, then fills the operands the code carries from a and b (for
    // GRAPH_ACCELERATION_CHANGED the floats they point at, 0 for none). Any code
    // outside the table is an assertion failure. Answers the record.
    static t_graph_result *SetResult(t_graph_result *result, int32_t code, void *a, void *b);

    // Deletes every piece (the removed ones too) and section and empties the piece
    // lists; the next automatic id is 1 again. The catalogues stay.
    void Clear();

    // The first placed piece with the id, or none.
    CBaseTrack *FindTrack(int32_t id);

    // A new piece of the entry with end 0 at the position, looking along the
    // direction with the side (each normalised unless too short), alone in a new
    // section, in the piece list and the list of pieces with free ends. Id -1 takes
    // the next id; an explicit id is never handed out again; an id below -1 is an
    // assertion failure. None, and nothing changed, for no entry. Never refused.
    CBaseTrack *CreateTrack(CCatalogTrack *entry, int32_t id, const float position[3], const float direction[3],
                            const float side[3], int32_t markerType, int connect, double length);
    // CreateTrack of the entry named so, with the next id and the default length,
    // end 0 placed by the matrix (engine layout): position its translation column,
    // direction its first column, side its third column negated. None for an
    // unknown name.
    CBaseTrack *CreateTrackAt(const char *name, const float matrix[4][4], int32_t markerType, int connect);

    // Every placed piece in creation order; the sections; the pieces with a free end.
    TGList<CBaseTrack *> *GetTracks() { return &m_tracks; }
    TGList<CTrackSection *> *GetSections() { return &m_sections; }
    TGList<CBaseTrack *> *GetOpenTracks() { return &m_openTracks; }

private:
    // The id a new piece takes, raising the counter past it.
    int32_t TakeTrackId(int32_t id);

    IRailwayScene *m_scene;
    TGList<CCatalogTrack *> m_trackCatalog[TRACK_KIND_COUNT];  // catalogue lists 0-16
    TGList<CCatalogTrain *> m_locomotives;                      // catalogue list 17
    TGList<CCatalogTrain *> m_wagons;                           // catalogue list 18
    TGList<CBaseTrack *> m_tracks;                              // owned; mark 1 of each piece
    TGList<CTrackSection *> m_sections;                         // owned
    TGList<CBaseTrack *> m_points;                              // mark 3 of a point
    TGList<CBaseTrack *> m_semaphores;                          // mark 3 of a semaphore
    TGList<CBaseTrack *> m_bridges;
    TGList<CBaseTrack *> m_tunnels;
    TGList<CBaseTrack *> m_openTracks;                          // mark 2: pieces with a free end
    TGList<CTrain *> m_trains;                                  // owned
    TGList<CBaseTrack *> m_markers;                             // mark 4
    TGList<CBaseTrack *> m_removed;                             // owned; taken out in play, still drawn
    uint32_t m_highestId;                                       // of pieces
};
