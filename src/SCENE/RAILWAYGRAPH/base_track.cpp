/*
 * A placed track piece keeps one end record per catalogue end and reads everything else about its
 * shape from its catalogue entry. Every frame matrix is built from end 0 (its direction, the up
 * made from direction and side, and its position), so moving or turning the ends moves every
 * frame. Occupancy questions go to the piece's section, and a piece without one answers free.
 * Setting a route re-marks which geometry record is active, and the marker and bridge-lifetime
 * rules share marker types 5 to 10.
 */
#include "SCENE/RAILWAYGRAPH/base_track.h"

#include "COMMON/reporters.h"
#include "COMMON/vector3.h"
#include "SCENE/RAILWAYGRAPH/railway_scene.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"
#include "SCENE/RAILWAYGRAPH/train.h"

#include <new>

namespace {

// Used as the radius of every piece's bounding sphere, whatever the piece's size.
constexpr float kBoundingRadius = 200.0f;
// A bridge's marker types 6-10 are its lifetime levels 0-4 plus this.
constexpr int32_t kBridgeLifetimeMarkerBase = 6;

// Their length is set when they are laid, so their centre comes from route 0's length rather than
// from the catalogue offset.
bool IsFixedLengthStraight(int32_t kind)
{
    return kind == TRACK_BRIDGE_STRAIGHT || kind == TRACK_TUNNEL_STRAIGHT || kind == TRACK_EXPANDABLE;
}

}  // namespace

CBaseTrack::CBaseTrack(const CCatalogTrack *entry, int32_t id, const float position[3])
    : m_catalogTrack(entry),
      m_id(id),
      m_section(nullptr),
      m_sectionDir(0),
      m_route(0),
      m_ends(nullptr),
      m_mark{},
      m_reserved(0),
      m_reservingTrain(nullptr),
      m_coreVertices(nullptr),
      m_visibleVertices(nullptr),
      m_stripVertices(0),
      m_routeGeometry{},
      m_geometryCount(0),
      m_collisionBox{},
      m_boxMin{},
      m_boxMax{},
      m_pickBox{},
      m_model(nullptr),
      m_signal(1),
      m_markerType(kNoMarker),
      m_markerModel(nullptr),
      m_markerItem(nullptr),
      m_sound(nullptr),
      m_locked(0),
      m_bridgeLifetime(kUnlimitedBridgeLifetime),
      m_owner(nullptr)
{
    ASSERT(entry);
    const t_track_layout &layout = entry->GetLayout();
    // One record per catalogue end; the allocation does not throw, so only the assertion below
    // catches a failure.
    m_ends = new (std::nothrow) t_track_end[layout.numEnds];
    ASSERT(m_ends);
    for (int i = 0; i < layout.numEnds; ++i) {
        const t_catalog_end &local = layout.ends[i];
        t_track_end &end = m_ends[i];
        for (int k = 0; k < 3; ++k) {
            // Each end lies at the given position plus the catalogue's local position, while
            // direction and side are copied unchanged, so the piece keeps the entry's orientation:
            // position (100, 0, 50) and local (10, 0, 0) give (110, 0, 50).
            end.position[k] = static_cast<float>(position[k] + local.position[k]);
            end.direction[k] = static_cast<float>(local.direction[k]);
            end.side[k] = static_cast<float>(local.side[k]);
        }
        end.linkedTrack = nullptr;
        end.linkedEnd = nullptr;
    }
}

CBaseTrack::~CBaseTrack()
{
    delete[] m_ends;
    if (m_sound)
        g_RailwayApp->ReleaseSound(m_sound);
    // The qualified call runs this class's FreeGeometry; during destruction a derived override
    // would not be reached in any case.
    CBaseTrack::FreeGeometry();
}

void CBaseTrack::CheckEnd(int end) const
{
    // The bound comes from the catalogue layout, the same count the constructor used to size the
    // end array.
    ASSERT(end >= 0 && end < m_catalogTrack->GetLayout().numEnds);
}

void CBaseTrack::CheckRoute(int route) const
{
    ASSERT(route >= 0 && route < m_catalogTrack->GetLayout().numRoutes);
}

const t_catalog_route &CBaseTrack::CatalogRoute(int route) const
{
    CheckRoute(route);
    return m_catalogTrack->GetLayout().routes[route];
}

int32_t CBaseTrack::GetId()
{
    return m_id;
}

const CCatalogTrack *CBaseTrack::GetCatalogTrack()
{
    return m_catalogTrack;
}

t_track_end *CBaseTrack::GetEnd(int end)
{
    CheckEnd(end);
    return &m_ends[end];
}

int CBaseTrack::GetNumEnds()
{
    return m_catalogTrack->GetLayout().numEnds;
}

CBaseTrack *CBaseTrack::GetLinkedTrack(int end)
{
    CheckEnd(end);
    return m_ends[end].linkedTrack;
}

CTrackSection *CBaseTrack::GetSection()
{
    return m_section;
}

int CBaseTrack::GetSectionDir()
{
    return m_sectionDir;
}

int CBaseTrack::GetRoute()
{
    return m_route;
}

int CBaseTrack::GetNumRoutes()
{
    return m_catalogTrack->GetLayout().numRoutes;
}

double CBaseTrack::GetRouteLength(int route)
{
    return CatalogRoute(route).length;
}

void CBaseTrack::GetRouteInfo(int route, t_track_end **first, t_track_end **second, int *type, float *angle,
                              float *radius)
{
    // Both end records come through GetEnd, so a catalogue route that names a bad end fails the
    // end assertion.
    const t_catalog_route &info = CatalogRoute(route);
    *first = GetEnd(info.firstEnd);
    *second = GetEnd(info.secondEnd);
    *type = info.type;
    *angle = static_cast<float>(info.angle);
    *radius = static_cast<float>(info.radius);
}

t_track_node *CBaseTrack::GetMark1()
{
    return m_mark[0];
}

t_track_node *CBaseTrack::GetMark2()
{
    return m_mark[1];
}

t_track_node *CBaseTrack::GetMark3()
{
    return m_mark[2];
}

t_track_node *CBaseTrack::GetMark4()
{
    return m_mark[3];
}

void CBaseTrack::GetMatrix(float matrix[4][4])
{
    const t_track_end &end = m_ends[0];
    float up[3];
    // Up is direction x side: direction (1, 0, 0) with side (0, 0, -1) gives up (0, 1, 0), and the
    // z column, -side, is (0, 0, 1).
    Cross3(up, end.direction, end.side);
    for (int k = 0; k < 3; ++k) {
        matrix[k][0] = end.direction[k];
        matrix[k][1] = up[k];
        matrix[k][2] = -end.side[k];
        matrix[k][3] = end.position[k];
    }
    matrix[3][0] = matrix[3][1] = matrix[3][2] = 0.0f;
    matrix[3][3] = 1.0f;
}

void CBaseTrack::GetModelMatrix(float matrix[4][4])
{
    GetMatrix(matrix);
    // Offset[0] moves along the x column and offset[1] along the z column; offset (2, 1) on the
    // frame above adds 2 to x and 1 to z.
    const float *offset = m_catalogTrack->GetLayout().modelOffset;
    // The model stays at the height of end 0, however the piece slopes.
    matrix[0][3] += offset[0] * matrix[0][0] + offset[1] * matrix[0][2];
    matrix[2][3] += offset[0] * matrix[2][0] + offset[1] * matrix[2][2];
}

void CBaseTrack::SetModelState(const float matrix[4][4])
{
    ASSERT(m_model);
    m_model->SetMatrix(matrix, 1, 0);
}

int32_t CBaseTrack::GetMarkerType()
{
    return m_markerType;
}

void CBaseTrack::SetMarkerType(int32_t type)
{
    m_markerType = type;
}

void CBaseTrack::CenterOffset(float *forward, float *across)
{
    // A bridge 40 long has its centre 20 ahead of end 0, on the centre line.
    if (IsFixedLengthStraight(m_catalogTrack->GetKind())) {
        // Laid special pieces have their own length.
        *forward = static_cast<float>(GetRouteLength(0) * 0.5);
        *across = 0.0f;
    } else {
        *forward = m_catalogTrack->GetLayout().centerOffset[0];
        *across = m_catalogTrack->GetLayout().centerOffset[1];
    }
}

void CBaseTrack::GetCenterMatrix(float matrix[4][4])
{
    GetMatrix(matrix);
    float forward;
    float across;
    CenterOffset(&forward, &across);
    // Unlike GetModelMatrix, all three translation rows move, so the centre follows the slope of
    // end 0's frame.
    for (int k = 0; k < 3; ++k)
        matrix[k][3] += forward * matrix[k][0] + across * matrix[k][2];
}

void CBaseTrack::SetMarkerState(const float matrix[4][4])
{
    ASSERT(m_markerModel);
    m_markerModel->SetMatrix(matrix, 1, 0);
}

void CBaseTrack::GetBoundingSphere(float centre[3], float *radius)
{
    float matrix[4][4];
    GetMatrix(matrix);
    const float *offset = m_catalogTrack->GetLayout().centerOffset;
    // The catalogue centre offset is taken through end 0's frame: forward along direction, across
    // along -side, plus end 0's position.
    for (int k = 0; k < 3; ++k)
        centre[k] = matrix[k][0] * offset[0] + matrix[k][2] * offset[1] + matrix[k][3];
    *radius = kBoundingRadius;
}

void CBaseTrack::SetRoute(int route)
{
    CheckRoute(route);
    m_route = route;
    // Re-marking here keeps the active geometry record in step with the route just set.
    MarkCurrentRoute();
}

void CBaseTrack::MarkCurrentRoute()
{
    // A piece that is not a point leaves every record inactive; a record is written for every
    // catalogue route, even before geometry is built.
    const int point = IsPoint();
    for (int i = 0; i < GetNumRoutes(); ++i)
        m_routeGeometry[i].active = point && i == m_route;
}

void CBaseTrack::SetSectionDir(int direction)
{
    m_sectionDir = direction;
}

void CBaseTrack::SetSection(CTrackSection *section)
{
    m_section = section;
}

void CBaseTrack::SetMark1(t_track_node *node)
{
    m_mark[0] = node;
}

void CBaseTrack::SetMark2(t_track_node *node)
{
    m_mark[1] = node;
}

void CBaseTrack::SetMark3(t_track_node *node)
{
    m_mark[2] = node;
}

void CBaseTrack::SetMark4(t_track_node *node)
{
    m_mark[3] = node;
}

int CBaseTrack::IsPlainStraight()
{
    int32_t kind = m_catalogTrack->GetKind();
    return kind == TRACK_STRAIGHT || IsFixedLengthStraight(kind);
}

int CBaseTrack::IsCurved()
{
    return m_catalogTrack->GetKind() == TRACK_CURVED;
}

int CBaseTrack::IsPoint()
{
    switch (m_catalogTrack->GetKind()) {
    case TRACK_SINGLE_POINT_LEFT:
    case TRACK_SINGLE_POINT_RIGHT:
    case TRACK_DOUBLE_SLIP_LEFT:
    case TRACK_DOUBLE_SLIP_RIGHT:
    case TRACK_CURVED_POINT_LEFT:
    case TRACK_CURVED_POINT_RIGHT:
    case TRACK_Y_POINT:
    case TRACK_THREE_WAY_POINT:
        return 1;
    default:
        return 0;
    }
}

int CBaseTrack::IsSemaphore()
{
    return m_catalogTrack->GetKind() == TRACK_SEMAPHORE_STRAIGHT;
}

int CBaseTrack::IsCrossing()
{
    int32_t kind = m_catalogTrack->GetKind();
    return kind == TRACK_CROSSING || kind == TRACK_CROSSING_LEFT || kind == TRACK_CROSSING_RIGHT;
}

int CBaseTrack::IsBridge()
{
    return m_catalogTrack->GetKind() == TRACK_BRIDGE_STRAIGHT;
}

int CBaseTrack::IsTunnel()
{
    return m_catalogTrack->GetKind() == TRACK_TUNNEL_STRAIGHT;
}

int CBaseTrack::IsExpandable()
{
    return m_catalogTrack->GetKind() == TRACK_EXPANDABLE;
}

// Bridges, tunnels and expandable pieces count as plain straight, so they are never junctions
// here.
int CBaseTrack::IsJunctionOrSignal()
{
    return !IsPlainStraight() && !IsCurved();
}

// The out train is cleared before the section is asked, so it is null whenever the piece has no
// section.
int CBaseTrack::GetOccupyingTrain(CTrain **train)
{
    *train = nullptr;
    return m_section ? m_section->GetOccupyingTrain(this, train) : 0;
}

int CBaseTrack::IsOccupiedBy(CTrain *train)
{
    return m_section ? m_section->IsOccupiedBy(this, train) : 0;
}

int CBaseTrack::HasTrainPassed(CTrain *train)
{
    if (IsOccupiedBy(train))
        return 0;
    // Each call that answers 1 takes one more train off a limited bridge (lifetime 3 becomes 2);
    // unlimited (-1) and used-up (0) bridges stay as they are.
    if (IsBridge() && m_bridgeLifetime > 0)
        --m_bridgeLifetime;
    return 1;
}

int CBaseTrack::IsSectionOccupied()
{
    return m_section ? m_section->IsOccupied() : 0;
}

int CBaseTrack::HasModel()
{
    return m_model != nullptr;
}

int CBaseTrack::HasMarker()
{
    return m_markerType != kNoMarker;
}

int CBaseTrack::IsMarkerTypeValid()
{
    int32_t type = m_markerType;
    if (type == kNoMarker)
        return 0;
    if (IsTunnel())
        return type == kJunctionMarker;
    // A bridge accepts the whole range from the junction marker to the plain-track marker.
    if (IsBridge())
        return type >= kJunctionMarker && type <= kPlainTrackMarker;
    int32_t kind = m_catalogTrack->GetKind();
    if (kind == TRACK_STRAIGHT || IsExpandable() || IsCurved())
        return type == kPlainTrackMarker;
    if (IsPoint() || IsCrossing())
        return type == kJunctionMarker;
    // Semaphores and any other kind accept no marker.
    return 0;
}

// On a bridge, types 5 to 10 drop by 6: 10 becomes 4, and 5 becomes -1, which is kNoMarker; any
// other bridge type is left unchanged.
void CBaseTrack::ResetMarkerType()
{
    if (!IsBridge())
        m_markerType = kNoMarker;
    else if (m_markerType >= kJunctionMarker && m_markerType <= kPlainTrackMarker)
        m_markerType -= kBridgeLifetimeMarkerBase;
}

int32_t CBaseTrack::GetRouteCode()
{
    return CatalogRoute(m_route).code;
}

int CBaseTrack::IsSignalOff()
{
    return m_signal == 0;
}

// Only end 0 is read, so a sloped piece reports the height of that end.
float CBaseTrack::GetHeight()
{
    return m_ends[0].position[1];
}

// The out train is null whenever the piece is not reserved.
int CBaseTrack::GetReservingTrain(CTrain **train)
{
    *train = m_reserved ? m_reservingTrain : nullptr;
    return m_reserved;
}

void CBaseTrack::Reserve(CTrain *train)
{
    ASSERT(train);
    ASSERT(!m_reserved);
    // The assertions come before any change, so a second reservation is caught before the train's
    // list could get a second node for this piece.
    m_reserved = 1;
    m_reservingTrain = train;
    train->GetReservedTracks()->add_tail(this);
}

void CBaseTrack::ClearReservation()
{
    m_reserved = 0;
    m_reservingTrain = nullptr;
}

void CBaseTrack::ToggleSignal(int)
{
    // Any nonzero signal becomes 0 and 0 becomes 1; the argument is ignored.
    m_signal = m_signal == 0 ? 1 : 0;
}

const t_route_geometry &CBaseTrack::GetRouteGeometry(int route) const
{
    CheckRoute(route);
    return m_routeGeometry[route];
}

void CBaseTrack::GetBounds(float boxMin[3], float boxMax[3]) const
{
    for (int k = 0; k < 3; ++k) {
        boxMin[k] = m_boxMin[k];
        boxMax[k] = m_boxMax[k];
    }
}
