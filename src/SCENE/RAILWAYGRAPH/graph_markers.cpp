// The marker a piece carries and the scene object that shows it.

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/railway_scene.h"

namespace {

// Marker types of plain track and curves, besides the two the validity rules name.
constexpr int32_t kFinishMarker = 0;
constexpr int32_t kFirstTeleportMarker = 2;
constexpr int32_t kLastTeleportMarker = 9;
constexpr int32_t kBufferStopMarker = 11;

// The callers' terms: bridge lifetimes 1-5 are types 0-4, the game's bridge markers
// 0-5 are types 5-10, teleport colours 1-8 are types 2-9.
constexpr int kLastLifetime = 5;
constexpr int kLastBridgeSelector = 5;
constexpr int kLastTeleportColour = kLastTeleportMarker - kFirstTeleportMarker + 1;

const char kFinishFlag[] = "DATA\\MODELS\\FLAGS\\Finish\\finish.x";
const char kBufferStop[] = "DATA\\MODELS\\FLAGS\\Bariera_kameni\\kameni.x";
constexpr uint32_t kFinishFlagFlags = 0x1400;
constexpr uint32_t kBufferStopFlags = 0x400;

// The teleport colour (0xRRGGBB) of marker types 2-9.
constexpr uint32_t kTeleportColours[kLastTeleportMarker - kFirstTeleportMarker + 1] = {
    0xCF1F00, 0xF7C407, 0x1100F2, 0x32AE00, 0x6E009F, 0x00D2D3, 0xFF9100, 0xFF00A8,
};

// A teleport is as large as a quarter of the piece's bounding sphere.
constexpr float kTeleportSizeShare = 0.25f;

bool IsTeleportMarker(int32_t type)
{
    return type >= kFirstTeleportMarker && type <= kLastTeleportMarker;
}

// The teleport stands at the piece's bounding-sphere centre in its type's colour.
void ShowTeleport(IRailwayScene *scene, CBaseTrack *piece, int active, float size)
{
    float centre[3];
    float radius;
    piece->GetBoundingSphere(centre, &radius);
    uint32_t colour = kTeleportColours[piece->GetMarkerType() - kFirstTeleportMarker];
    scene->PlaceTeleport(piece->GetMarkerItem(), active, colour, centre, size);
}

// Plain track, curves and expandable pieces show marker objects.
bool ShowsMarkerObjects(CBaseTrack *piece)
{
    return !piece->IsBridge() && !piece->IsTunnel() &&
           (piece->IsPlainStraight() || piece->IsCurved() || piece->IsExpandable());
}

}  // namespace

void CRailwayGraph::ReleaseMarkerObject(CBaseTrack *piece)
{
    if (IRailwayModel *model = piece->GetMarkerModel()) {
        m_scene->RemoveGameModel(model);
        piece->SetMarkerModel(nullptr);
    }
    if (t_teleport *teleport = piece->GetMarkerItem()) {
        m_scene->RemoveTeleport(teleport);
        piece->SetMarkerItem(nullptr);
    }
}

void CRailwayGraph::PlaceMarkerObject(CBaseTrack *piece)
{
    if (piece->GetMarkerModel()) {
        float matrix[4][4];
        piece->GetCenterMatrix(matrix);
        piece->SetMarkerState(matrix);
    }
    if (piece->GetMarkerItem()) {
        float centre[3];
        float radius;
        piece->GetBoundingSphere(centre, &radius);
        ShowTeleport(m_scene, piece, 0, radius * kTeleportSizeShare);
    }
}

void CRailwayGraph::UpdateTrackMarker(CBaseTrack *piece, int32_t type)
{
    ReleaseMarkerObject(piece);
    piece->SetMarkerType(type);
    if (type == kNoMarker)
        return;
    // Types the game handles put the piece in the marker list; a bridge's others are
    // lifetime levels.
    bool gameMarker;
    if (piece->IsBridge())
        gameMarker = type >= kJunctionMarker && type <= kPlainTrackMarker;
    else if (piece->IsTunnel() || piece->IsPoint())
        gameMarker = type == kJunctionMarker;
    else if (ShowsMarkerObjects(piece))
        gameMarker = type == kPlainTrackMarker;
    else
        return;
    if (gameMarker) {
        if (!piece->GetMark4())
            piece->SetMark4(m_markers.add_tail(piece));
        return;
    }
    if (!ShowsMarkerObjects(piece))
        return;
    if (type == kFinishMarker) {
        piece->SetMarkerModel(AddGameModel(kFinishFlag, kFinishFlagFlags));
    } else if (type == kBufferStopMarker) {
        piece->SetMarkerModel(AddGameModel(kBufferStop, kBufferStopFlags));
    } else if (IsTeleportMarker(type) && m_scene) {
        float centre[3];
        float radius;
        piece->GetBoundingSphere(centre, &radius);
        piece->SetMarkerItem(m_scene->CreateTeleport(centre));
    }
    PlaceMarkerObject(piece);
}

void CRailwayGraph::DetachMarker(CBaseTrack *piece)
{
    if (piece->HasMarker())
        ReleaseMarkerObject(piece);
    piece->SetMarkerType(kNoMarker);
}

void CRailwayGraph::SetTrackMarker(CBaseTrack *piece, int selector, int game, int kind, int finish, int stop)
{
    ASSERT(piece->GetCatalogTrack() && piece->GetCatalogTrack()->GetName());
    int32_t type = kNoMarker;
    if (piece->IsBridge()) {
        if (game && selector >= 0 && selector <= kLastBridgeSelector)
            type = kJunctionMarker + selector;
        else if (!game && selector >= 1 && selector <= kLastLifetime)
            type = selector - 1;
    } else if (piece->IsTunnel() || piece->IsPoint()) {
        if (game)
            type = kJunctionMarker;
    } else if (ShowsMarkerObjects(piece)) {
        if (game)
            type = kPlainTrackMarker;
        else if (finish)
            type = kFinishMarker;
        else if (stop)
            type = kBufferStopMarker;
        else if (kind >= 1 && kind <= kLastTeleportColour)
            type = kFirstTeleportMarker + kind - 1;
    } else {
        return;
    }
    // Choosing the marker the piece has takes it off.
    if (type == piece->GetMarkerType())
        type = kNoMarker;
    DetachMarker(piece);
    if (type != kNoMarker)
        UpdateTrackMarker(piece, type);
}

int CRailwayGraph::UpdateMarker(CBaseTrack *piece, float size)
{
    if (!piece->GetMarkerItem())
        return 0;
    ShowTeleport(m_scene, piece, 1, size);
    return 1;
}
