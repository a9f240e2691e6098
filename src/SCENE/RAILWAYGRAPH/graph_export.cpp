// The railway's drawn geometry: the program-wide vertex layout it is built in, and
// the one vertex array the scene draws it from.

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"
#include "SCENE/RAILWAYGRAPH/vertex_layout.h"

#include <new>

namespace {

// The vertices the section's pieces hold, which bounds what it can copy.
int BuiltVertices(CTrackSection *section)
{
    int count = 0;
    for (t_list_node<CBaseTrack *> *node = FirstNode(section->GetTracks()); node; node = node->next)
        count += node->item->GetGeometrySize();
    return count;
}

}  // namespace

void CRailwayGraph::SetVertexLayout(uint32_t flags, int32_t stride, float segmentLength)
{
    const t_vertex_layout &current = VertexLayout;
    if (!m_layoutStale && flags == current.flags && stride == current.stride &&
        segmentLength == current.segmentLength)
        return;
    m_layoutStale = false;
    VertexLayout = MakeVertexLayout(flags, segmentLength);
    VertexLayout.stride = stride;
    for (t_list_node<CTrackSection *> *node = FirstNode(&m_sections); node; node = node->next)
        node->item->Rebuild();
}

// Only the railway is drawn: a piece level play took out (a broken bridge, a piece
// still to be built) leaves no rails behind; a Builder lays a new one in its place.
void CRailwayGraph::BuildGeometry(unsigned char **vertices, int *vertexCount, t_track_run_list *runs)
{
    *vertices = nullptr;
    *vertexCount = 0;
    int count = 0;
    for (t_list_node<CTrackSection *> *node = FirstNode(&m_sections); node; node = node->next)
        count += node->item->GetVertexCount();
    if (count == 0)
        return;

    unsigned char *array = new (std::nothrow) unsigned char[static_cast<size_t>(count) * VertexLayout.stride];
    ASSERT(array);
    // Geometry built in another layout than the current one would not fit.
    int written = 0;
    for (t_list_node<CTrackSection *> *node = FirstNode(&m_sections); node; node = node->next) {
        ASSERT(written + BuiltVertices(node->item) <= count);
        int copied;
        node->item->CopyGeometry(array, written, runs, &copied);
        written += copied;
    }
    *vertices = array;
    *vertexCount = written;
}
