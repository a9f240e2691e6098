#include "SCENE/RAILWAYGRAPH/railway_graph.h"

#include <cstring>

namespace {

// The entry of the list named exactly so, or none.
template <typename TEntry>
TEntry *FindByName(TGList<TEntry *> &list, const char *name)
{
    TEntry *found = nullptr;
    list.push_state();
    list.to_head();
    for (int i = list.num(); i > 0 && !found; --i) {
        TEntry *entry = list.copy_item();
        list.succ();
        if (std::strcmp(entry->GetName(), name) == 0)
            found = entry;
    }
    list.pop_state();
    return found;
}

template <typename TEntry>
void DeleteEntries(TGList<TEntry *> &list)
{
    list.to_head();
    for (int i = list.num(); i > 0; --i) {
        delete list.copy_item();
        list.succ();
    }
    list.delete_all();
}

}  // namespace

CRailwayGraph::CRailwayGraph(IRailwayScene *scene) : m_scene(scene)
{
}

CRailwayGraph::~CRailwayGraph()
{
    for (TGList<CCatalogTrack *> &list : m_trackCatalog)
        DeleteEntries(list);
    DeleteEntries(m_locomotives);
    DeleteEntries(m_wagons);
}

TGList<CCatalogTrack *> *CRailwayGraph::GetCatalogList(int kind)
{
    if (kind < 0 || kind >= TRACK_KIND_COUNT)
        return nullptr;
    return &m_trackCatalog[kind];
}

CCatalogTrack *CRailwayGraph::FindCatalogTrack(const char *name)
{
    for (TGList<CCatalogTrack *> &list : m_trackCatalog) {
        if (CCatalogTrack *entry = FindByName(list, name))
            return entry;
    }
    return nullptr;
}

CCatalogTrain *CRailwayGraph::FindCatalogTrain(const char *name)
{
    if (CCatalogTrain *entry = FindByName(m_locomotives, name))
        return entry;
    return FindByName(m_wagons, name);
}
