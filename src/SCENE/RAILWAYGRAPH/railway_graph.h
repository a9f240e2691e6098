#pragma once

#include "COMMON/root_object.h"
#include "COMMON/tglist.h"
#include "SCENE/RAILWAYGRAPH/catalog_track.h"
#include "SCENE/RAILWAYGRAPH/catalog_train.h"

class IRailwayScene;

// The scene's railway. It owns the track and train catalogues, read once when the
// scene is created; every change to the railway goes through this class.
class CRailwayGraph : public CRootObject {
public:
    // An empty railway in the scene, which keeps the models and markers.
    explicit CRailwayGraph(IRailwayScene *scene);
    // Deletes every catalogue entry.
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

private:
    IRailwayScene *m_scene;
    TGList<CCatalogTrack *> m_trackCatalog[TRACK_KIND_COUNT];  // catalogue lists 0-16
    TGList<CCatalogTrain *> m_locomotives;                      // catalogue list 17
    TGList<CCatalogTrain *> m_wagons;                           // catalogue list 18
};
