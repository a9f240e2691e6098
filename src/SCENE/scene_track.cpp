#include "SCENE/scene.h"

#include "SCENE/RAILWAYGRAPH/railway_application.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/vertex_layout.h"
#include "SCENE/TERRAIN/grid_block.h"

namespace {

// Track vertices: a position and one texture pair, 20 bytes.
constexpr uint32_t kTrackVertexFlags = VERTEX_POSITION | VERTEX_TEXTURE_1;
constexpr int32_t kTrackVertexStride = 20;
// The length of a curve segment by detail level 0 to 4: finer curves at higher detail.
constexpr float kTrackSegmentLengths[] = {100.0f, 90.0f, 70.0f, 60.0f, 40.0f};
constexpr int kHighestDetailLevel = 4;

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
}

void CScene::OnDetailLevelChanged()
{
    m_terrain->SetDetailLevel();
    BuildTrackGeometry(1);
}
