/*
 * Keeps whole-level snapshots of a campaign level: one initial snapshot that Restart goes back to,
 * and a row of quick-save slots listed in a load menu. TakeSnapshot copies the level's flags,
 * clock, water, g_LevelItems, live train records, track pieces, removed pieces, teleports and
 * obstacles, keeping pieces and trains by id. RestoreSnapshot stops the simulation, strips trains
 * off the track, rebuilds the pieces, clears the level lists and then puts the trains, checks,
 * teleports, obstacles, toolbar and clock back before running again. The load menu's static
 * callback reaches the object through g_LevelCampaign.
 */
#include "GAME/L_CAMPAIGN/level_saves.h"

#include "GAME/L_CAMPAIGN/intro_tour.h"
#include "GAME/L_CAMPAIGN/level_snapshot.h"
#include "GAME/L_CAMPAIGN/level_toolbar.h"
#include "GAME/L_CAMPAIGN/level_tutorial.h"

#include "MAIN/application.h"
#include "MAIN/text_menu.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"
#include "SCENE/MODEL/scene_model.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/scene.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

namespace {

const char *const kLoadMenuTitle = "LOAD GAME";
const char *const kSavedGameText = "Saved game";
const char *const kContinueGameItem = "Continue with game";

// Asserts that the level has a scene with a railway graph and returns that graph.
CRailwayGraph *GraphOf(CLevelCampaign &level)
{
    CScene *scene = level.GetScene();
    ASSERT(scene && scene->GetRailwayGraph());
    return scene->GetRailwayGraph();
}

// The vehicles are saved in order by catalog name, so PlaceTrain can rebuild a train that was
// deleted. The piece id is -1 when the train gives no save state.
t_train_snapshot SnapshotOf(const t_train_record &record)
{
    CTrain *train = record.train;
    t_train_snapshot saved = {};
    saved.id = train->GetId();
    saved.function = record.function;
    saved.timerActive = record.timerActive;
    saved.timerLeft = record.timerLeft;
    saved.height = record.height;
    for (t_list_node<CRailwayVehicle *> *node = FirstNode(train->GetVehicles()); node; node = node->next)
        saved.vehicles.push_back(node->item->GetCatalogTrain()->GetName());
    if (!train->GetSaveState(&saved.pieceId, &saved.distance, &saved.direction))
        saved.pieceId = -1;
    saved.running = train->IsRunning();
    saved.speed = train->GetSpeed();
    saved.acceleration = train->GetAcceleration();
    saved.state = train->GetState();
    for (int i = 0; i < kTrainGameFlags; ++i)
        saved.gameFlags[i] = train->GetGameFlag(i);
    for (int i = 0; i < kTrainContactFlags; ++i)
        saved.contactFlags[i] = train->GetContactFlag(i);
    return saved;
}

// This is a linear search by train id over the snapshot's trains.
bool HoldsTrain(const t_level_snapshot &snapshot, int32_t id)
{
    return std::any_of(snapshot.trains.begin(), snapshot.trains.end(),
                       [id](const t_train_snapshot &train) { return train.id == id; });
}

// The local time of day as the quick saves are named, "HH:MM:SS".
void TimeOfDay(char (&name)[16])
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    // When the local time cannot be read or formatted, the name becomes "--:--:--".
    if (!localtime_r(&now, &local) || !std::strftime(name, sizeof(name), "%H:%M:%S", &local))
        std::snprintf(name, sizeof(name), "--:--:--");
}

}  // namespace

CLevelSaves::CLevelSaves(CLevelCampaign &level) : m_level(level) {}

// The menu is closed before the snapshots are freed, then the quick slots go, and the initial
// snapshot goes last.
CLevelSaves::~CLevelSaves()
{
    CloseLoadMenu();
    FreeSnapshots();
    FreeSnapshot(m_initial);
}

void CLevelSaves::FreeSnapshot(t_level_snapshot *snapshot)
{
    delete snapshot;
}

t_level_snapshot *CLevelSaves::TakeSnapshot()
{
    CScene *scene = m_level.GetScene();
    // Returns null without a scene or railway, and QuickSave then saves nothing.
    if (!scene || !scene->GetRailwayGraph())
        return nullptr;
    t_level_snapshot *snapshot = new (std::nothrow) t_level_snapshot();
    ASSERT(snapshot);
    snapshot->levelOver = m_level.m_levelOver;
    snapshot->outcomeSent = m_level.m_outcomeSent;
    snapshot->trainsToSave = m_level.m_trainsToSave;
    snapshot->selectedFunction = m_level.GetToolbar()->GetSelectedFunction();
    snapshot->clockRunning = m_level.m_clockRunning;
    snapshot->timeLeft = m_level.m_timeLeft;
    snapshot->tutorial = m_level.m_tutorial;
    snapshot->tutorialStep = m_level.GetTutorial()->GetStepIndex();
    snapshot->waterLevel = m_level.GetWaterLevel();
    snapshot->items = g_LevelItems;
    // Pending checks are stored as a pair of bridge id and train id. RestoreSnapshot looks both up
    // again and drops the pair if either is missing.
    for (const t_pending_check &check : m_level.m_pendingChecks)
        snapshot->pendingChecks.push_back({check.bridge->GetId(), check.train->GetId()});
    // A retired train is on its way out: the snapshot leaves it behind.
    for (const auto *list : {&m_level.m_trainsToSaveList, &m_level.m_serviceTrains})
        for (const auto &record : *list)
            if (record->function != FUNCTION_RETIRED)
                snapshot->trains.push_back(SnapshotOf(*record));
    // Every piece in the graph records its id, route, marker type and bridge lifetime, so that
    // RestorePieces can compare against it.
    for (t_list_node<CBaseTrack *> *node = FirstNode(scene->GetRailwayGraph()->GetTracks()); node; node = node->next)
        snapshot->pieces.push_back(
            {node->item->GetId(), node->item->GetRoute(), node->item->GetMarkerType(), node->item->GetBridgeLifetime()});
    snapshot->removedPieces = m_level.m_removedPieces;
    for (const t_teleport_entry &teleport : m_level.m_teleports)
        snapshot->teleports.push_back({teleport.piece->GetId(), teleport.active});
    // An obstacle that is not a CSceneModel is saved with a zeroed matrix.
    for (IRailwayModel *obstacle : m_level.m_obstacles) {
        t_model_matrix matrix = {};
        if (CSceneModel *model = dynamic_cast<CSceneModel *>(obstacle))
            model->GetMatrix(matrix.m);
        snapshot->obstacles.push_back(matrix);
    }
    return snapshot;
}

// This always returns 1. Flights, the tour and reservations are cleared before any piece or train
// changes.
int CLevelSaves::RestoreSnapshot(const t_level_snapshot &snapshot)
{
    CRailwayGraph *graph = GraphOf(m_level);
    const float now = g_App->GameTime();
    g_App->Modules().SetSimulationRunning(0);
    m_level.EndFlights();
    m_level.GetTutorial()->EndFlight();
    m_level.GetIntroTour()->Delete();

    // Every train leaves the track first, so that pieces can come and go and no train
    // stands where a saved one goes back.
    for (t_list_node<CTrain *> *node = FirstNode(graph->GetTrains()); node; node = node->next) {
        node->item->ReleaseReservations();
        node->item->ResetPlacement();
    }
    // Pieces are restored before trains, because trains are placed back onto pieces looked up by
    // id.
    RestorePieces(snapshot);
    // The level lists are cleared and every train's game record is nulled. RestoreTrains then
    // builds one fresh record per restored train.
    m_level.ClearLevelLists();
    for (t_list_node<CTrain *> *node = FirstNode(graph->GetTrains()); node; node = node->next)
        node->item->SetGameRecord(nullptr);

    m_level.m_levelOver = snapshot.levelOver;
    m_level.m_outcomeSent = snapshot.outcomeSent;
    m_level.m_trainsToSave = snapshot.trainsToSave;
    m_level.m_tutorial = snapshot.tutorial;
    m_level.GetTutorial()->SetStepIndex(snapshot.tutorialStep);
    // The whole item block is copied back, so the function counts, point budget, time and water
    // match the saved moment.
    g_LevelItems = snapshot.items;

    RestoreTrains(snapshot, now);
    for (const auto &check : snapshot.pendingChecks) {
        CBaseTrack *bridge = graph->FindTrack(check[0]);
        CTrain *train = graph->FindTrain(check[1]);
        if (bridge && train)
            m_level.m_pendingChecks.push_back({bridge, train});
    }
    m_level.m_removedPieces = snapshot.removedPieces;
    for (const auto &teleport : snapshot.teleports)
        if (CBaseTrack *piece = graph->FindTrack(teleport[0]))
            m_level.RestoreTeleport(piece, teleport[1]);
    for (const t_model_matrix &matrix : snapshot.obstacles)
        m_level.PlaceObstacle(matrix.m);

    // The counts may bring back buttons that ran out since.
    CLevelToolbar *toolbar = m_level.GetToolbar();
    toolbar->RebuildToolbar();
    toolbar->SelectFunction(snapshot.selectedFunction);
    // The clock resumes from the saved time left, counting from now.
    m_level.SetClock(snapshot.clockRunning, snapshot.timeLeft, now);
    m_level.SetWaterLevel(snapshot.waterLevel);
    // The tutorial is restarted at the step set above.
    if (m_level.m_tutorial)
        m_level.GetTutorial()->RunTutorial(now);
    m_level.RunSimulation(now);
    return 1;
}

void CLevelSaves::RestorePieces(const t_level_snapshot &snapshot)
{
    CRailwayGraph *graph = GraphOf(m_level);
    // A piece gone since (a broken bridge) comes back from the copy its removal kept.
    for (const t_piece_snapshot &saved : snapshot.pieces) {
        // A piece that still exists is skipped. A missing piece is rebuilt only from a matching
        // entry in m_removedPieces.
        if (graph->FindTrack(saved.id))
            continue;
        auto &removed = m_level.m_removedPieces;
        auto copy = std::find_if(removed.begin(), removed.end(),
                                 [&saved](const t_removed_piece &piece) { return piece.id == saved.id; });
        // When no copy exists or the rebuild fails, the piece stays missing and only a log line is
        // written.
        if (copy == removed.end() || !m_level.RebuildRemovedPiece(&*copy))
            DebugLog("Level restore: track %d cannot be laid again", saved.id);
    }
    // A piece built since (by a Builder) is taken out again.
    for (const t_removed_piece &saved : snapshot.removedPieces)
        if (CBaseTrack *piece = graph->FindTrack(saved.id))
            if (!m_level.RemovePieceInGame(piece))
                DebugLog("Level restore: track %d cannot be taken out again", saved.id);
    // The route is set only on points and crossings that differ from the save, the marker only
    // when it differs, and the bridge lifetime in every case.
    for (const t_piece_snapshot &saved : snapshot.pieces) {
        CBaseTrack *piece = graph->FindTrack(saved.id);
        if (!piece)
            continue;
        if ((piece->IsPoint() || piece->IsCrossing()) && piece->GetRoute() != saved.route)
            piece->GetSection()->SetRoute(saved.route);
        if (piece->GetMarkerType() != saved.markerType)
            graph->UpdateTrackMarker(piece, saved.markerType);
        piece->SetBridgeLifetime(saved.bridgeLifetime);
    }
}

void CLevelSaves::RestoreTrains(const t_level_snapshot &snapshot, float now)
{
    CRailwayGraph *graph = GraphOf(m_level);
    // The next node is read before RemoveTrain, which deletes the train from the graph's list.
    for (t_list_node<CTrain *> *node = FirstNode(graph->GetTrains()); node;) {
        CTrain *train = node->item;
        node = node->next;
        if (!HoldsTrain(snapshot, train->GetId()))
            m_level.RemoveTrain(train);
    }
    // A train that cannot be placed is skipped. Every placed train gets back its motion, state,
    // flags and a new record with the saved function.
    for (const t_train_snapshot &saved : snapshot.trains) {
        CTrain *train = PlaceTrain(saved);
        if (!train)
            continue;
        train->SetRunning(saved.running);
        train->SetSpeed(saved.speed);
        train->SetAcceleration(saved.acceleration);
        train->SetState(saved.state);
        for (int i = 0; i < kTrainGameFlags; ++i)
            train->SetGameFlag(i, saved.gameFlags[i]);
        for (int i = 0; i < kTrainContactFlags; ++i)
            train->SetContactFlag(i, saved.contactFlags[i]);
        t_train_record *record = m_level.AddTrainRecord(train, saved.function);
        record->timerActive = saved.timerActive;
        // timerLast is set to now, so a fuse continues from the saved timerLeft rather than from
        // the time of the save.
        record->timerLast = now;
        record->timerLeft = saved.timerLeft;
        record->height = saved.height;
    }
}

CTrain *CLevelSaves::PlaceTrain(const t_train_snapshot &saved)
{
    CRailwayGraph *graph = GraphOf(m_level);
    CTrain *train = graph->FindTrain(saved.id);
    CBaseTrack *piece = graph->FindTrack(saved.pieceId);
    t_graph_result result;
    // An existing train is only moved. If it cannot be placed back, it is removed from the level
    // entirely.
    if (train) {
        if (piece && graph->PlaceTrain(train, piece, saved.distance, saved.direction, &result))
            return train;
        DebugLog("Level restore: train %d cannot be placed back; it is removed", saved.id);
        m_level.RemoveTrain(train);
        return nullptr;
    }
    // A train gone since is made again as the railway file makes one: its first vehicle
    // placed, the others coupled behind.
    CCatalogTrain *first = saved.vehicles.empty() ? nullptr : graph->FindCatalogTrain(saved.vehicles[0].c_str());
    train = first && piece ? graph->CreateTrain(first, saved.id) : nullptr;
    bool placed = train && graph->PlaceTrain(train, piece, saved.distance, saved.direction, &result);
    // Coupling stops at the first vehicle that is not in the catalog or cannot be added.
    for (size_t i = 1; placed && i < saved.vehicles.size(); ++i) {
        CCatalogTrain *entry = graph->FindCatalogTrain(saved.vehicles[i].c_str());
        placed = entry && graph->AddVehicle(train, entry, 1, &result);
    }
    if (placed)
        return train;
    DebugLog("Level restore: train %d cannot be made again; it is left out", saved.id);
    // A partly built train is deleted so that no half train stays on the track.
    if (train)
        graph->DeleteTrain(train);
    return nullptr;
}

void CLevelSaves::TakeInitialSnapshot()
{
    // Taking the initial snapshot again replaces the old one.
    FreeSnapshot(m_initial);
    m_initial = TakeSnapshot();
    ASSERT(m_initial);
}

void CLevelSaves::Restart()
{
    // Restart drops every quick save and restores the initial snapshot.
    FreeSnapshots();
    ASSERT(m_initial);
    RestoreSnapshot(*m_initial);
}

void CLevelSaves::QuickSave()
{
    t_level_snapshot *snapshot = TakeSnapshot();
    if (!snapshot)
        return;
    // When the last slot is full, slot 0 is freed, each later slot and its name move down one, and
    // the last slot is emptied for the new save.
    if (m_slots[kQuickSaveSlots - 1]) {
        FreeSnapshot(m_slots[0]);
        for (int i = 1; i < kQuickSaveSlots; ++i) {
            m_slots[i - 1] = m_slots[i];
            std::memcpy(m_names[i - 1], m_names[i], sizeof(m_names[i]));
        }
        m_slots[kQuickSaveSlots - 1] = nullptr;
    }
    // The count of leading filled slots is also the index of the first free slot.
    const int slot = GetQuickSaveCount();
    m_slots[slot] = snapshot;
    TimeOfDay(m_names[slot]);
    g_App->Modules().ShowStatusMessage("Game saved");
}

void CLevelSaves::FreeSnapshots()
{
    for (int i = 0; i < kQuickSaveSlots; ++i) {
        FreeSnapshot(m_slots[i]);
        m_slots[i] = nullptr;
        m_names[i][0] = '\0';
    }
}

int CLevelSaves::GetQuickSaveCount() const
{
    int count = 0;
    // Counting stops at the first empty slot, since slots are always filled from the front.
    while (count < kQuickSaveSlots && m_slots[count])
        ++count;
    return count;
}

const char *CLevelSaves::GetQuickSaveName(int index) const
{
    if (index < 0 || index >= kQuickSaveSlots || !m_slots[index])
        return nullptr;
    return m_names[index];
}

int CLevelSaves::LoadGameMenu()
{
    // Returns 0 when the menu is already open or the modal is refused. On success it pauses the
    // simulation and hides the toolbar.
    if (m_loadMenu)
        return 0;
    m_loadMenu = new (std::nothrow) CTextMenu(LoadMenuCallback);
    ASSERT(m_loadMenu);
    m_loadMenu->SetItems(kLoadMenuTitle, nullptr);
    const int count = GetQuickSaveCount();
    char text[64];
    // There is one item per quick save, then a blank separator when any exist, and "Continue with
    // game" always last.
    for (int i = 0; i < count; ++i) {
        std::snprintf(text, sizeof(text), "%s, %s", kSavedGameText, m_names[i]);
        m_loadMenu->AddItem(text);
    }
    if (count > 0)
        m_loadMenu->AddItem("");
    m_loadMenu->AddItem(kContinueGameItem);
    CModuleHost &modules = g_App->Modules();
    if (!modules.ShowModal(m_loadMenu)) {
        delete m_loadMenu;
        m_loadMenu = nullptr;
        return 0;
    }
    m_level.StopSimulation();
    modules.SetActiveToolbar(nullptr);
    return 1;
}

// The menu calls back a plain function, so this static method finds the saves object through the
// global campaign.
int CLevelSaves::LoadMenuCallback(int index)
{
    ASSERT(g_LevelCampaign && g_LevelCampaign->GetSaves());
    return g_LevelCampaign->GetSaves()->AnswerLoadMenu(index);
}

int CLevelSaves::AnswerLoadMenu(int index)
{
    const int count = GetQuickSaveCount();
    // The resume choice is worked out before CloseLoadMenu deletes the menu, since it needs the
    // item count. The last item resumes the game.
    const bool resume = m_loadMenu && index == m_loadMenu->GetCount() - 1;
    CloseLoadMenu();
    // Indexes below the save count load that slot. The separator and any other index only close
    // the menu.
    if (index >= 0 && index < count) {
        RestoreSnapshot(*m_slots[index]);
        g_App->Modules().ShowStatusMessage("Game loaded");
    } else if (resume) {
        g_App->Modules().SendGameEvent(GAMEEVENT_RESUME, g_App->GameTime());
    }
    return 1;
}

void CLevelSaves::CloseLoadMenu()
{
    if (!m_loadMenu)
        return;
    CModuleHost &modules = g_App->Modules();
    // The modal is cleared only when it is still this menu, so a different modal is left open.
    if (modules.GetModal() == m_loadMenu)
        modules.ShowModal(nullptr);
    delete m_loadMenu;
    m_loadMenu = nullptr;
}
