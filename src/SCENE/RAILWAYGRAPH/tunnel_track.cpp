/*
 * Keeps a tunnel piece's length, never below kMinLength, and moves its two portal models by the
 * piece frame. The entry portal uses that frame, and the exit portal uses a frame derived from it
 * and the length. RayHit tests the segment against whichever portals SetPortals provided, and
 * every portal call skips a null one.
 */
#include "SCENE/RAILWAYGRAPH/tunnel_track.h"

#include "SCENE/RAILWAYGRAPH/railway_scene.h"

#include <cmath>
#include <initializer_list>

CTunnelTrack::CTunnelTrack(const CCatalogTrack *entry, int32_t id, const float position[3])
    : CBaseTrack(entry, id, position),
      m_length(kMinLength),
      m_state(0),
      m_entryPortal(nullptr),
      m_exitPortal(nullptr),
      m_tunnelNode(nullptr)
{
}

double CTunnelTrack::GetRouteLength(int)
{
    return GetLength();
}

double CTunnelTrack::GetLength()
{
    return m_length;
}

void CTunnelTrack::SetLength(double length)
{
    // For example, SetLength(150) stores 200, and end 1 is placed 200 along.
    m_length = length < kMinLength ? kMinLength : length;
    PlaceEndOne(m_length);
}

void CTunnelTrack::GetEndPoints(float first[3], float second[3])
{
    CopyEndPoints(first, second);
}

void CTunnelTrack::Place(const float a[3], const float b[3])
{
    // The old length is kept before LayBetween overwrites it, so the section can be stretched by
    // the difference.
    double oldLength = m_length;
    m_length = LayBetween(a, b, kMinLength);
    StretchInSection(oldLength, m_length);
}

int CTunnelTrack::GetState()
{
    return m_state;
}

void CTunnelTrack::SetState(int state)
{
    m_state = state;
}

void CTunnelTrack::GetEntryMatrix(float matrix[4][4])
{
    GetMatrix(matrix);
}

void CTunnelTrack::SetEntryPortalMatrix(const float matrix[4][4])
{
    if (m_entryPortal)
        m_entryPortal->SetMatrix(matrix, 1, 0);
}

void CTunnelTrack::GetExitMatrix(float matrix[4][4])
{
    GetMatrix(matrix);
    for (int k = 0; k < 3; ++k) {
        // This reads column 0 before it is negated, so the origin moves the length along the
        // original track direction.
        matrix[k][3] += static_cast<float>(m_length * matrix[k][0]);
        matrix[k][0] = -matrix[k][0];
        matrix[k][2] = -matrix[k][2];
    }
}

void CTunnelTrack::SetExitPortalMatrix(const float matrix[4][4])
{
    if (m_exitPortal)
        m_exitPortal->SetMatrix(matrix, 1, 0);
}

int CTunnelTrack::RayHit(const float start[3], const float end[3], float *distance)
{
    int hit = 0;
    for (IRailwayModel *portal : {m_entryPortal, m_exitPortal}) {
        float point[3];
        if (!portal || !portal->HitSegment(start, end, point, 0))
            continue;
        float d[3] = {point[0] - start[0], point[1] - start[1], point[2] - start[2]};
        float found = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // The first hit always sets the distance and later ones only a nearer one; the distance is
        // untouched when nothing is hit.
        if (!hit || found < *distance)
            *distance = found;
        hit = 1;
    }
    return hit;
}

void CTunnelTrack::SetPortals(IRailwayModel *entry, IRailwayModel *exit)
{
    m_entryPortal = entry;
    m_exitPortal = exit;
}
