#include "SCENE/scene.h"

#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_application.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/vertex_layout.h"
#include "SCENE/TERRAIN/grid_block.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Track vertices: a position and one texture pair, 20 bytes.
constexpr uint32_t kTrackVertexFlags = VERTEX_POSITION | VERTEX_TEXTURE_1;
constexpr int32_t kTrackVertexStride = 20;
// The length of a curve segment by detail level 0 to 4: finer curves at higher detail.
constexpr float kTrackSegmentLengths[] = {100.0f, 90.0f, 70.0f, 60.0f, 40.0f};
constexpr int kHighestDetailLevel = 4;

// The ground each strip quad of the runs covers, as world rectangles (x min, z min,
// x max, z max).
std::vector<std::array<float, 4>> StripFootprint(const unsigned char *vertices, t_track_run_list *runs)
{
    std::vector<std::array<float, 4>> rects;
    for (t_list_node<t_track_run> *node = FirstNode(runs); node; node = node->next) {
        const t_track_run &run = node->item;
        const unsigned char *first = vertices + static_cast<size_t>(run.firstVertex) * VertexLayout.stride;
        // Each vertex pair after the first closes a quad of the strip.
        for (int i = 0; i + 2 < run.vertexCount; i += 2) {
            std::array<float, 4> rect = {1e30f, 1e30f, -1e30f, -1e30f};
            for (int k = i; k < std::min(i + 4, run.vertexCount); ++k) {
                float p[3];
                ReadPosition(first + static_cast<size_t>(k) * VertexLayout.stride, p);
                rect = {std::min(rect[0], p[0]), std::min(rect[1], p[2]), std::max(rect[2], p[0]),
                        std::max(rect[3], p[2])};
            }
            rects.push_back(rect);
        }
    }
    return rects;
}

}  // namespace

void CScene::BuildTrackGeometry(int reset)
{
    if (reset)
        m_railway->InvalidateVertexLayout();
    int level = g_RailwayApp->GetDetailLevel();
    ASSERT(level >= 0 && level <= kHighestDetailLevel);
    m_railway->SetVertexLayout(kTrackVertexFlags, kTrackVertexStride, kTrackSegmentLengths[level]);
    delete[] m_trackVertices;
    m_trackVertices = nullptr;
    m_trackVertexCount = 0;
    m_trackRuns.delete_all();
    m_railway->BuildGeometry(&m_trackVertices, &m_trackVertexCount, &m_trackRuns);
    // The track lies in beds pressed into the ground, which a coarser far mesh spans
    // and would cover.
    m_terrain->KeepFullDetail(StripFootprint(m_trackVertices, &m_trackRuns));
}

void CScene::OnDetailLevelChanged()
{
    m_terrain->SetDetailLevel();
    BuildTrackGeometry(1);
}
