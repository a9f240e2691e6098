#pragma once

#include "editor_fixture.h"

#include "EDITOR/ext_track_segment.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/catalog_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/section_invariants.h"
#include "SCENE/RAILWAYGRAPH/track_test_support.h"
#include "SCENE/TERRAIN/grid_block.h"

#include <cmath>
#include <vector>

// The extended track editor's tests: a fresh scene over flat ground at height 5, whose
// catalogue a test may replace by a small fixture one.
class ExtTrackTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_EQ(m_host.scene->GetTerrain()->CreateFlat(40.0f, 65, 0, 5.0f), 1);
    }

    CRailwayGraph *Graph() { return m_host.scene->GetRailwayGraph(); }
    int Pieces() { return Graph()->GetTracks()->num(); }

    // The graph's catalogue becomes the entries (the graph owns them from now on).
    void UseCatalogue(const std::vector<CCatalogTrack *> &entries)
    {
        for (int kind = 0; kind < TRACK_KIND_COUNT; ++kind) {
            TGList<CCatalogTrack *> *list = Graph()->GetCatalogList(kind);
            while (list->num() > 0) {
                list->to_head();
                delete list->copy_item();
                list->act_delete();
            }
        }
        for (CCatalogTrack *entry : entries)
            Graph()->GetCatalogList(entry->GetKind())->add_tail(entry);
    }
    // A few straights and curves of either hand, and one expandable piece.
    void UseFixtureCatalogue()
    {
        UseCatalogue({NewEntry(TRACK_STRAIGHT, 100), NewEntry(TRACK_STRAIGHT, 50), NewEntry(TRACK_STRAIGHT, 10),
                      NewEntry(TRACK_CURVED, 360, 15 * kDegree), NewEntry(TRACK_CURVED, -360, 15 * kDegree),
                      NewEntry(TRACK_CURVED, 600, 7.5 * kDegree), NewEntry(TRACK_CURVED, -600, 7.5 * kDegree),
                      NewEntry(TRACK_EXPANDABLE)});
    }

    void ExpectRailwayConsistent()
    {
        section_invariants::ExpectRailwayConsistent(Items(Graph()->GetSections()));
    }

    // The free ends of the pieces.
    std::vector<t_track_end *> FreeEnds(const std::vector<CBaseTrack *> &pieces)
    {
        std::vector<t_track_end *> ends;
        for (CBaseTrack *piece : pieces)
            for (int i = 0; i < piece->GetNumEnds(); ++i)
                if (!piece->GetLinkedTrack(i))
                    ends.push_back(piece->GetEnd(i));
        return ends;
    }

    static float Distance(const float a[3], const float b[3])
    {
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    }
};
