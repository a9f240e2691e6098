// What the railway's reports do in a level: track ends and obstacles, turning back,
// trains meeting, gates, teleports and bridges; and the pieces that break, are taken
// out and are laid again.

#include "GAME/L_CAMPAIGN/level_campaign.h"

#include "GAME/L_CAMPAIGN/level_campaign_local.h"
#include "MAIN/application.h"

#include "COMMON/camera.h"
#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/graph_result.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/track_layout.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/scene.h"

#include <algorithm>
#include <cmath>

namespace {

const char kRepulseSound[] = "DATA\\SOUNDS\\GAME\\repulse.wav";
const char kTransferSound[] = "DATA\\SOUNDS\\GAME\\teleport_train.wav";
const char kActivateSound[] = "DATA\\SOUNDS\\GAME\\teleport_activate.wav";
// How hard trains that repulse each other shake the camera, less with the distance.
constexpr float kRepulseShakeAmplitude = 25.0f;
// The shake starts at 25 at the camera and loses 0.0125 per unit: 12.5 at 1000, and 0 at 2000,
// where kShakeDistance already stops it.
constexpr float kRepulseShakeFalloff = 0.0125f;
// Built bridges of sub-kinds 0-4 and bridges to be built of 6-10 last 1-5 trains.
constexpr int32_t kBridgeLifetimeClasses = 5;

// Plain track carries the gates, teleports and track to be built.
bool IsPlainKind(int32_t kind)
{
    return kind == TRACK_STRAIGHT || kind == TRACK_CURVED || kind == TRACK_EXPANDABLE;
}

// Only plain track gives its marker type as a sub-kind; every other kind answers kNoMarker, so the
// gate and teleport tests fail for it.
int32_t PlainSubKind(CBaseTrack *piece)
{
    return IsPlainKind(piece->GetCatalogTrack()->GetKind()) ? piece->GetMarkerType() : kNoMarker;
}

// The trains a bridge's sub-kind lets over it; unlimited for the others.
int32_t TotalBridgeLifetime(CBaseTrack *bridge)
{
    const int32_t subKind = bridge->GetMarkerType();
    // Sub-kind 0 gives 1 train and 4 gives 5.
    if (subKind >= 0 && subKind < kBridgeLifetimeClasses)
        return subKind + 1;
    // For a limited bridge to be built, the lifetime is how far its sub-kind lies above
    // SUBKIND_BRIDGE_TO_BUILD; any sub-kind outside both ranges is unlimited.
    if (subKind >= SUBKIND_BRIDGE_TO_BUILD_LIMITED_FIRST && subKind <= SUBKIND_BRIDGE_TO_BUILD_LIMITED_LAST)
        return subKind - SUBKIND_BRIDGE_TO_BUILD;
    return kUnlimitedBridgeLifetime;
}

float Distance(const float a[3], const float b[3])
{
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The end of the train that runs first, and the other.
bool LeadingEnds(CTrain *train, float leading[3], float trailing[3])
{
    // At zero or positive speed the front axle leads; running backwards swaps the two outputs, so
    // the first output is the end in the direction of travel.
    return train->GetSpeed() >= 0.0f ? TrainEnds(train, leading, trailing) : TrainEnds(train, trailing, leading);
}

template <class T, class Predicate>
void EraseIf(std::vector<T> &list, Predicate predicate)
{
    // The remove-erase pair drops every match and keeps the order of what remains.
    list.erase(std::remove_if(list.begin(), list.end(), predicate), list.end());
}

template <class T>
void AddOnce(std::vector<T> &list, const T &item)
{
    // A linear search keeps the list free of duplicates, so repeated reports queue an item once.
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

}  // namespace

// Every record reaches the level; it acts on a few and leaves the rest (hard braking,
// speeds, bridges and tunnels, switches) to the sound handler.
void CLevelCampaign::OnRailwayEvent(t_graph_result *record)
{
    ASSERT(record);
    const float time = g_App->GameTime();
    // Operands arrive untyped; each case below casts them to what its code carries.
    void *first = record->operand[0].pointer;
    void *second = record->operand[1].pointer;
    switch (record->code) {
    case GRAPH_NO_TRACK_AHEAD:
        ASSERT(first && second);
        // The second operand is the track end the train ran out at; only its position is used.
        TrackEnd(static_cast<CTrain *>(first), static_cast<t_track_end *>(second)->position, time);
        break;
    case GRAPH_JUNCTION_AGAINST: {
        ASSERT(first);
        CTrain *train = static_cast<CTrain *>(first);
        // Reversing the speed is all that turns a train back from a junction set against it.
        train->SetSpeed(-train->GetSpeed());
        break;
    }
    case GRAPH_TRAIN_AHEAD:
    case GRAPH_TRAIN_AHEAD_EXTENDING:
        ASSERT(first && second);
        // Both codes turn the trains; only GRAPH_TRAIN_AHEAD plays the repulse sound and shakes
        // the camera, the extending code turns them silently.
        TrainsMet(static_cast<CTrain *>(first), static_cast<CTrain *>(second), record->code == GRAPH_TRAIN_AHEAD);
        break;
    case GRAPH_MARKER_AHEAD:
        ASSERT(first && second);
        EnteredPiece(static_cast<CBaseTrack *>(first), static_cast<CTrain *>(second), time);
        break;
    default:
        break;
    }
}

// A train with a function that runs out of track is lost there; a Builder lays a
// removed piece near the end first, and is used up by its work.
void CLevelCampaign::TrackEnd(CTrain *train, const float position[3], float time)
{
    const t_train_record *record = FindRecord(train);
    // Trains without a function and trains already retired are left to the railway; only function
    // trains are lost at a track end.
    if (!record || record->function == FUNCTION_NONE || record->function == FUNCTION_RETIRED)
        return;
    int effect = EFFECT_STONES;
    // A Builder succeeds only when a removed piece lies within kNearPieceDistance of the end and
    // is laid again; in every case the train is retired the same way, its work done or failed.
    if (record->function == FUNCTION_BUILDER)
        if (t_removed_piece *removed = FindRemovedPieceNear(position))
            if (RebuildRemovedPiece(removed))
                effect = EFFECT_SUCCESS;
    PlayGameEffect(train, time, effect, 0);
    RetireTrain(train, 1);
}

// The moving train (second) always turns back; the other only when it runs towards it.
void CLevelCampaign::TrainsMet(CTrain *first, CTrain *second, bool withSound)
{
    second->SetSpeed(-second->GetSpeed());
    // The turn test runs after the second train has been reversed, so IsAhead sees its new
    // direction.
    if (IsAhead(first, second))
        first->SetSpeed(-first->GetSpeed());
    float front[3], rear[3];
    // Without sound, or when the first train has no placed ends, nothing more happens than the
    // turning.
    if (!withSound || !TrainEnds(first, front, rear))
        return;
    PlayLevelSound(kRepulseSound, front);
    float eye[3];
    g_App->Camera().GetCamera().GetPosition(eye);
    const float distance = Distance(front, eye);
    // Example: a front 800 from the camera shakes with amplitude 25 - 0.0125 * 800 = 15 for 0.6
    // seconds.
    if (distance < kShakeDistance)
        g_App->Overlays().StartCameraShake(g_App->GameTime(), kShakeSeconds,
                                           kRepulseShakeAmplitude - kRepulseShakeFalloff * distance);
}

int CLevelCampaign::IsAhead(CTrain *first, CTrain *second)
{
    float leading[3], trailing[3], otherLeading[3], otherTrailing[3];
    if (!LeadingEnds(first, leading, trailing) || !LeadingEnds(second, otherLeading, otherTrailing))
        return 0;
    // The first train runs towards the second when its leading end is nearer the second's leading
    // end than its trailing end is: leading 10 away and trailing 60 away gives 1; either train
    // without placement gives 0.
    return Distance(leading, otherLeading) < Distance(trailing, otherLeading);
}

void CLevelCampaign::EnteredPiece(CBaseTrack *piece, CTrain *train, float time)
{
    t_train_record *record = FindRecord(train);
    // Trains without a record or already retired cause nothing on any piece.
    if (!record || record->function == FUNCTION_RETIRED)
        return;
    if (IsBridge(piece)) {
        // A Repairman on a worn bridge mends it and is used up; every other train, and a Repairman
        // on an intact bridge, is queued to be checked after it has passed.
        if (record->function != FUNCTION_REPAIRMAN || IsBridgeIntact(piece)) {
            AddPendingCheck(piece, train);
        } else {
            RepairBridge(piece);
            PlayGameEffect(train, time, EFFECT_SUCCESS, 0);
            RetireTrain(train, 0);
        }
        return;
    }
    // Non-bridge pieces other than plain track carry no gate or teleport and are ignored.
    if (!IsPlainKind(piece->GetCatalogTrack()->GetKind()))
        return;
    if (IsDestinationGate(piece)) {
        // The gate wins the level only for a train still to save whose end is at the gate.
        if (IsTrainToSave(train) && IsNearTrainEnd(train, piece))
            Win(train, time);
    } else if (IsTeleport(piece)) {
        if (!IsNearTrainEnd(train, piece))
            return;
        // An active teleport sends the train across at the next update; an Activator switches an
        // inactive one on and is used up; any other train on an inactive teleport explodes.
        if (IsTeleportActive(piece)) {
            AddTransfer(train, piece);
        } else if (record->function == FUNCTION_ACTIVATOR) {
            ActivateTeleport(piece, time);
            PlayGameEffect(train, time, EFFECT_SUCCESS, 0);
            RetireTrain(train, 0);
        } else {
            PlayGameEffect(train, time, EFFECT_EXPLODE, 0);
            RetireTrain(train, 1);
        }
    } else if (IsEndGate(piece)) {
        if (!IsNearTrainEnd(train, piece))
            return;
        PlayGameEffect(train, time, EFFECT_STONES, 0);
        RetireTrain(train, 1);
        UpdatePieceMarker(piece);
    } else {
        // On other plain track, entering clears every contact flag of the train.
        for (int flag = 0; flag < kTrainContactFlags; ++flag)
            train->SetContactFlag(flag, 0);
    }
}

int CLevelCampaign::IsNearTrainEnd(CTrain *train, CBaseTrack *piece)
{
    CBaseTrack *frontPiece, *rearPiece;
    float distance;
    int direction;
    // Distance and direction are overwritten by the second call and unused; only the two pieces
    // matter.
    train->GetFrontPosition(&frontPiece, &distance, &direction);
    train->GetRearPosition(&rearPiece, &distance, &direction);
    // A train whose front or rear stands on the piece counts at once, without sampling.
    if (frontPiece == piece || rearPiece == piece)
        return 1;
    float front[3], rear[3];
    if (!TrainEnds(train, front, rear))
        return 0;
    std::vector<float> points;
    SamplePiecePoints(piece, &points);
    // Otherwise the piece is sampled and either end within kNearPieceDistance of a sample counts.
    return IsNearPoints(points, front, kNearPieceDistance) || IsNearPoints(points, rear, kNearPieceDistance);
}

int CLevelCampaign::IsPieceToBuild(CBaseTrack *piece)
{
    const int32_t kind = piece->GetCatalogTrack()->GetKind();
    const int32_t subKind = piece->GetMarkerType();
    // On plain track only the track-to-build sub-kind counts.
    if (IsPlainKind(kind))
        return subKind == SUBKIND_TRACK_TO_BUILD;
    // Straight bridges count for the whole range from SUBKIND_BRIDGE_TO_BUILD to the last limited
    // sub-kind.
    if (kind == TRACK_BRIDGE_STRAIGHT)
        return subKind >= SUBKIND_BRIDGE_TO_BUILD && subKind <= SUBKIND_BRIDGE_TO_BUILD_LIMITED_LAST;
    // Semaphores never count; every other kind counts with the generic to-build sub-kind.
    return kind != TRACK_SEMAPHORE_STRAIGHT && subKind == SUBKIND_PIECE_TO_BUILD;
}

int CLevelCampaign::IsBridge(CBaseTrack *piece)
{
    return piece->IsBridge();
}

void CLevelCampaign::SetBridgeLifetime(CBaseTrack *bridge)
{
    bridge->SetBridgeLifetime(TotalBridgeLifetime(bridge));
}

int CLevelCampaign::IsBridgeIntact(CBaseTrack *piece)
{
    // A bridge is intact while its remaining lifetime equals the full one its sub-kind gives.
    return piece->GetBridgeLifetime() == TotalBridgeLifetime(piece);
}

void CLevelCampaign::RepairBridge(CBaseTrack *piece)
{
    // Repair restores the full lifetime of the sub-kind.
    SetBridgeLifetime(piece);
}

int CLevelCampaign::IsDestinationGate(CBaseTrack *piece)
{
    return PlainSubKind(piece) == SUBKIND_DESTINATION_GATE;
}

int CLevelCampaign::IsEndGate(CBaseTrack *piece)
{
    return PlainSubKind(piece) == SUBKIND_END_GATE;
}

void CLevelCampaign::UpdatePieceMarker(CBaseTrack *piece)
{
    m_scene->GetRailwayGraph()->DetachMarker(piece);
}

int CLevelCampaign::IsTeleport(CBaseTrack *piece)
{
    const int32_t subKind = PlainSubKind(piece);
    return subKind >= SUBKIND_FIRST_TELEPORT && subKind <= SUBKIND_LAST_TELEPORT;
}

int CLevelCampaign::IsTeleportActive(CBaseTrack *piece)
{
    // The first entry for the piece decides; a piece not in the list is inactive.
    for (const t_teleport_entry &entry : m_teleports)
        if (entry.piece == piece)
            return entry.active;
    return 0;
}

CBaseTrack *CLevelCampaign::FindPartnerTeleport(CBaseTrack *piece)
{
    for (const t_teleport_entry &entry : m_teleports)
        if (entry.piece != piece && entry.piece->GetMarkerType() == piece->GetMarkerType())
            return entry.piece;
    return nullptr;
}

void CLevelCampaign::RemoveTeleportEntry(CBaseTrack *piece)
{
    // Every record that points at the piece goes, so no animation or transfer outlives the
    // teleport's entry.
    EraseIf(m_teleports, [piece](const t_teleport_entry &entry) { return entry.piece == piece; });
    EraseIf(m_teleportAnimations, [piece](const t_teleport_animation &animation) { return animation.teleport == piece; });
    EraseIf(m_transfers, [piece](const t_teleport_transfer &transfer) { return transfer.teleport == piece; });
}

void CLevelCampaign::ActivateTeleport(CBaseTrack *piece, float time)
{
    // The piece and its partner switch on together; a missing partner is skipped.
    for (CBaseTrack *teleport : {piece, FindPartnerTeleport(piece)}) {
        if (!teleport)
            continue;
        RestoreTeleport(teleport, 1);
        // Each teleport gets its own activation animation starting now and lasting
        // kTeleportActivationSeconds.
        m_teleportAnimations.push_back({1, time, kTeleportActivationSeconds, teleport});
    }
    float centre[3], radius;
    piece->GetBoundingSphere(centre, &radius);
    PlayLevelSound(kActivateSound, centre);
}

void CLevelCampaign::AddTransfer(CTrain *train, CBaseTrack *teleport)
{
    // A train is queued for transfer once, however many reports arrive before the next update.
    for (const t_teleport_transfer &transfer : m_transfers)
        if (transfer.train == train)
            return;
    m_transfers.push_back({train, teleport});
}

void CLevelCampaign::UpdateTransfers(float time)
{
    std::vector<t_teleport_transfer> transfers;
    // Swapping empties m_transfers before the loop, so a transfer added while these run waits for
    // the next call.
    transfers.swap(m_transfers);
    for (const t_teleport_transfer &transfer : transfers) {
        CTrain *train = transfer.train;
        float front[3], rear[3];
        // The sound needs the train's placed ends, the effect does not.
        if (TrainEnds(train, front, rear))
            PlayLevelSound(kTransferSound, front);
        PlayGameEffect(train, time, EFFECT_TELEPORTED, 0);
        CBaseTrack *partner = FindPartnerTeleport(transfer.teleport);
        // With no partner, or when the train cannot be placed on it, the train is shown as not
        // teleported and retired.
        if (!partner || !TransferTrain(train, partner)) {
            PlayGameEffect(train, time, EFFECT_NOT_TELEPORTED, 0);
            RetireTrain(train, 1);
        }
    }
}

// The train's front at the partner's middle, facing its one free end (else end 1), its
// body on the linked track behind; turned when it would run off the free end.
int CLevelCampaign::TransferTrain(CTrain *train, CBaseTrack *partner)
{
    CRailwayGraph *graph = m_scene->GetRailwayGraph();
    // Both end 0 and end 1 are read below, so a piece with fewer ends cannot take a train.
    if (partner->GetNumEnds() < 2)
        return 0;
    const bool firstFree = !partner->GetEnd(0)->linkedTrack;
    const bool secondFree = !partner->GetEnd(1)->linkedTrack;
    // Facing is -1 only when end 0 is free and end 1 linked; with both free, both linked or only
    // end 1 free it is 1.
    const int facing = firstFree && !secondFree ? -1 : 1;
    const float middle = static_cast<float>(partner->GetRouteLength(partner->GetRoute()) / 2.0);
    t_graph_result result = {};
    if (!graph->PlaceTrain(train, partner, middle, facing, &result))
        return 0;
    // Example: end 0 free, end 1 linked gives facing -1; a forward speed then runs towards -1, end
    // 0 is free, so the train is turned.
    const int runsTowards = train->GetSpeed() >= 0.0f ? facing : -facing;
    if (runsTowards > 0 ? secondFree : firstFree)
        graph->TurnTrain(train, &result);
    // The partner's own report must not send the train straight back.
    train->SetMarkerLatch(1, partner);
    return 1;
}

void CLevelCampaign::AddPendingCheck(CBaseTrack *bridge, CTrain *train)
{
    // The same bridge and train pair is queued once.
    for (const t_pending_check &check : m_pendingChecks)
        if (check.bridge == bridge && check.train == train)
            return;
    m_pendingChecks.push_back({bridge, train});
}

// A bridge worn out by the train that has just left it breaks under whatever stands
// on it, and goes at the next update.
void CLevelCampaign::UpdatePendingChecks(float time)
{
    // The copy is iterated because matching entries are erased from the live list inside the loop.
    std::vector<t_pending_check> checks = m_pendingChecks;
    for (const t_pending_check &check : checks) {
        // Each check is found again in the live list, both to erase that exact element and to skip
        // one no longer there.
        const auto stillPending = std::find_if(m_pendingChecks.begin(), m_pendingChecks.end(),
                                               [&check](const t_pending_check &pending) {
                                                   return pending.bridge == check.bridge && pending.train == check.train;
                                               });
        // A train that has not yet passed stays queued for the next update.
        if (stillPending == m_pendingChecks.end() || !check.bridge->HasTrainPassed(check.train))
            continue;
        m_pendingChecks.erase(stillPending);
        // Only a lifetime of 0 breaks the bridge; the check is dropped either way once the train
        // has passed.
        if (check.bridge->GetBridgeLifetime() == 0) {
            DestroyTrainsOnPiece(check.bridge, time);
            AddBrokenPiece(check.bridge);
        }
    }
}

void CLevelCampaign::DestroyTrainsOnPiece(CBaseTrack *piece, float time)
{
    // Trains on the piece are collected before any is retired, so the graph's train list is not
    // walked while retirements run.
    std::vector<CTrain *> onPiece;
    for (t_list_node<CTrain *> *node = FirstNode(m_scene->GetRailwayGraph()->GetTrains()); node; node = node->next)
        if (piece->IsOccupiedBy(node->item))
            onPiece.push_back(node->item);
    for (CTrain *train : onPiece) {
        const t_train_record *record = FindRecord(train);
        // Retired trains are skipped; a train without a record still gets the effect and is
        // retired.
        if (record && record->function == FUNCTION_RETIRED)
            continue;
        PlayGameEffect(train, time, EFFECT_BRIDGE_BROKE, 0);
        RetireTrain(train, 1);
    }
}

void CLevelCampaign::AddBrokenPiece(CBaseTrack *piece)
{
    // A bridge queued twice is taken out once.
    AddOnce(m_brokenPieces, piece);
}

void CLevelCampaign::AddRebuiltPiece(CBaseTrack *piece)
{
    AddOnce(m_rebuiltPieces, piece);
}

// A laid piece is plain track from now on; a bridge keeps the lifetime class it was
// laid with.
void CLevelCampaign::UpdateRebuiltMarkers()
{
    CRailwayGraph *graph = m_scene->GetRailwayGraph();
    for (CBaseTrack *piece : m_rebuiltPieces) {
        // The type is read before the marker is detached, so a bridge can get it back.
        const int32_t type = piece->GetMarkerType();
        graph->DetachMarker(piece);
        if (piece->IsBridge()) {
            // Setting the old type back keeps the lifetime class that TotalBridgeLifetime reads
            // from it.
            piece->SetMarkerType(type);
            piece->ResetMarkerType();
        }
    }
    m_rebuiltPieces.clear();
}

// Pieces the railway refuses to take out now (a train still stands on them) wait for
// the next update.
void CLevelCampaign::RemovePiecesInGame()
{
    // The copy is iterated because pieces taken out are erased from m_brokenPieces inside the
    // loop.
    std::vector<CBaseTrack *> queued = m_brokenPieces;
    for (CBaseTrack *piece : queued)
        if (RemovePieceInGame(piece))
            EraseIf(m_brokenPieces, [piece](CBaseTrack *broken) { return broken == piece; });
}

int CLevelCampaign::RemovePieceInGame(CBaseTrack *piece)
{
    t_removed_piece copy;
    // The copy is made first, while the piece's ends, routes and marker can still be read.
    CopyPiece(piece, &copy);
    t_graph_result result = {};
    // On failure nothing is recorded and 0 is returned, so RemovePiecesInGame keeps the piece
    // queued.
    if (!m_scene->GetRailwayGraph()->RemoveTrackInGame(piece, &result))
        return 0;
    // Its rails go with it: what is drawn is what the trains can run on.
    m_scene->BuildTrackGeometry(0);
    // The copy is what a Builder can lay again near this spot later.
    m_removedPieces.push_back(copy);
    RemoveTeleportEntry(piece);
    // Pending checks and rebuilt entries for the piece are dropped so none of them refers to it
    // after removal.
    EraseIf(m_pendingChecks, [piece](const t_pending_check &check) { return check.bridge == piece; });
    EraseIf(m_rebuiltPieces, [piece](CBaseTrack *rebuilt) { return rebuilt == piece; });
    return 1;
}

t_removed_piece *CLevelCampaign::FindRemovedPieceNear(const float position[3])
{
    // The first removed piece with a sample within kNearPieceDistance of the position is returned,
    // in removal order.
    for (t_removed_piece &removed : m_removedPieces)
        if (IsNearPoints(removed.points, position, kNearPieceDistance))
            return &removed;
    return nullptr;
}

int CLevelCampaign::RebuildRemovedPiece(t_removed_piece *removed)
{
    CBaseTrack *piece = LayPiece(*removed);
    if (!piece)
        return 0;
    // The id is saved before the erase, which invalidates removed; removed must point into
    // m_removedPieces for the index below.
    const int32_t id = removed->id;
    m_removedPieces.erase(m_removedPieces.begin() + (removed - m_removedPieces.data()));
    if (piece->IsBridge())
        SetBridgeLifetime(piece);
    // A laid bridge gets its full lifetime and a laid teleport is restored, whatever state they
    // were copied in.
    if (IsTeleport(piece))
        RestoreTeleport(piece, 0);
    AddRebuiltPiece(piece);
    m_scene->GetRailwayGraph()->DeleteById(id);
    m_scene->BuildTrackGeometry(1);
    return 1;
}

void CLevelCampaign::CopyPiece(CBaseTrack *piece, t_removed_piece *copy)
{
    CRailwayGraph *graph = m_scene->GetRailwayGraph();
    // The catalog entry is found again by the piece's catalog name, so the copy can recreate the
    // same kind of piece.
    copy->entry = graph->FindCatalogTrack(piece->GetCatalogTrack()->GetName());
    copy->id = piece->GetId();
    copy->route = piece->GetRoute();
    copy->markerType = piece->GetMarkerType();
    copy->bridgeLifetime = piece->GetBridgeLifetime();
    // The first end gives the placement frame; the last end's position is the far end special
    // pieces are stretched to.
    const t_track_end *first = piece->GetEnd(0);
    const t_track_end *last = piece->GetEnd(piece->GetNumEnds() - 1);
    for (int k = 0; k < 3; ++k) {
        copy->position[k] = first->position[k];
        copy->direction[k] = first->direction[k];
        copy->side[k] = first->side[k];
        copy->farEnd[k] = last->position[k];
    }
    const bool special = piece->IsBridge() || piece->IsTunnel() || piece->IsExpandable();
    // Only bridges, tunnels and expandable pieces keep a route length; for others 0 is stored.
    copy->length = special ? piece->GetRouteLength(0) : 0.0;
    SamplePiecePoints(piece, &copy->points);
}

CBaseTrack *CLevelCampaign::LayPiece(const t_removed_piece &copy)
{
    CRailwayGraph *graph = m_scene->GetRailwayGraph();
    CBaseTrack *piece = graph->CreateTrack(copy.entry, copy.id, copy.position, copy.direction, copy.side,
                                           copy.markerType, 0, copy.length);
    if (!piece)
        return nullptr;
    // Special pieces are stretched between the stored first and far ends after creation.
    if (piece->IsBridge())
        graph->EditSpecialTrack1(piece, copy.position, copy.farEnd);
    else if (piece->IsTunnel())
        graph->EditSpecialTrack2(piece, copy.position, copy.farEnd);
    else if (piece->IsExpandable())
        graph->EditSpecialTrack3(piece, copy.position, copy.farEnd);
    // The route is set only when it differs from the one the new piece starts with.
    if (copy.route != piece->GetRoute())
        piece->SetRoute(copy.route);
    graph->UpdateTrackMarker(piece, copy.markerType);
    // The copied lifetime is set here; RebuildRemovedPiece then gives a laid bridge its full
    // lifetime.
    piece->SetBridgeLifetime(copy.bridgeLifetime);
    graph->UpdateTrack(piece, 1);
    return piece;
}
