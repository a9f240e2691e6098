// Level play's module: its life, the events it answers, the hover texts and its own
// camera flights. The rules live in level_rules.cpp, the orders in level_orders.cpp,
// the railway's reports in level_events.cpp, the load in level_campaign_load.cpp.

#include "GAME/L_CAMPAIGN/level_campaign.h"

#include "GAME/L_CAMPAIGN/intro_tour.h"
#include "GAME/L_CAMPAIGN/level_campaign_local.h"
#include "GAME/L_CAMPAIGN/level_hud.h"
#include "GAME/L_CAMPAIGN/level_saves.h"
#include "GAME/L_CAMPAIGN/level_toolbar.h"
#include "GAME/L_CAMPAIGN/level_tutorial.h"
#include "GAME/game_splinecam.h"
#include "GAME/main_campaign.h"
#include "MAIN/application.h"

#include "COMMON/reporters.h"
#include "DEVICE/rend_device.h"
#include "SCENE/FX/gr_fx.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/level_items.h"
#include "SCENE/scene.h"

#include <algorithm>

// Set by the constructor and cleared at the end of the destructor; the constructor asserts it is
// null, so only one level can exist at a time.
CLevelCampaign *g_LevelCampaign = nullptr;

namespace {

// The texts the hover shows for a service train, by function.
const char *const kFunctionNames[] = {"No function assigned", "Builder", "Repairman", "Teleport activator",
                                      "Stopper", "Bomber"};
// Level flights fly to their point in steps of this many seconds.
constexpr float kFlightStep = 1.0f;

// The factory handed to SetLevelFactory: each call makes a new level for the given scene, parent
// and level index.
CGameCampaign *MakeLevelCampaign(CScene *scene, CGameCampaign *parent, int index)
{
    return new CLevelCampaign(scene, parent, index);
}

}  // namespace

void InstallLevelPlay()
{
    SetLevelFactory(MakeLevelCampaign);
}

// g_LevelCampaign is set before the helper objects are made, because each of them is given this
// level. The tutorial flag covers the indexes from kFirstTutorialLevel to kLastTutorialLevel, both
// ends included.
CLevelCampaign::CLevelCampaign(CScene *scene, CGameCampaign *parent, int levelIndex)
    : CGameCampaign(scene, parent), m_levelIndex(levelIndex)
{
    ASSERT(!g_LevelCampaign);
    g_LevelCampaign = this;
    m_tutorial = levelIndex >= kFirstTutorialLevel && levelIndex <= kLastTutorialLevel;
    m_toolbar = std::make_unique<CLevelToolbar>();
    m_hud = std::make_unique<CLevelHud>(*this);
    m_saves = std::make_unique<CLevelSaves>(*this);
    m_tutorialScript = std::make_unique<CLevelTutorial>(*this);
    m_introTour = std::make_unique<CIntroTour>(*this);
}

// The order matters. The toolbar leaves the screen, following ends and the level's flights are
// deleted before the helpers go. ClearLevelLists runs before the HUD and toolbar are freed, and it
// takes each train's pointer to its record away before the records themselves are freed.
CLevelCampaign::~CLevelCampaign()
{
    m_toolbar->DeleteToolbar();
    if (GetFollowedVehicle())
        FollowVehicle(nullptr);
    EndFlights();
    m_introTour.reset();
    m_tutorialScript.reset();
    m_saves.reset();
    ClearLevelLists();
    m_hud.reset();
    m_toolbar.reset();
    g_LevelCampaign = nullptr;
}

void CLevelCampaign::SetUserScenePath(const char *path)
{
    // A null path is stored as an empty string.
    m_userScenePath = path ? path : "";
}

int CLevelCampaign::OnEvent(t_game_event *event)
{
    // The shared campaign handling runs before the level's own. Every event answers 0.
    CGameCampaign::OnEvent(event);
    CModuleHost &modules = g_App->Modules();
    switch (event->code) {
    case GAMEEVENT_INPUT:
        KeyEvent(static_cast<t_input_event *>(event->data));
        break;
    case GAMEEVENT_ACTIVATE:
        // Activation comes without a time; flights and the clock start from the game's.
        Activate(g_App->GameTime());
        break;
    case GAMEEVENT_PAUSE:
        StopSimulation();
        break;
    case GAMEEVENT_LEVEL_WON:
    case GAMEEVENT_LEAVE_LEVEL:
    case GAMEEVENT_LEVEL_LOST:
        // Won, left and lost all stop the simulation and remove the toolbar. The outcome itself
        // travels through OnChildEvent, not through this handler.
        modules.SetSimulationRunning(0);
        m_toolbar->DeleteToolbar();
        break;
    case GAMEEVENT_RESUME:
        StartSimulation();
        break;
    case GAMEEVENT_RESTART_LEVEL:
        // A level that did not load has nothing to go back to.
        if (m_saves->GetInitialSnapshot()) {
            m_saves->Restart();
            m_timeLeft = static_cast<float>(g_LevelItems.time);
        }
        break;
    case GAMEEVENT_OVERLAY:
        if (CRendDevice *device = g_App->GetDevice())
            m_hud->DrawHud(device->GetGFX2D());
        break;
    case GAMEEVENT_UPDATE:
        // The rules run only when UpdateFlights answers true. While the intro tour holds the world
        // still, the railway rules and the water wait.
        if (UpdateFlights(event))
            UpdateRules(event->time);
        break;
    case GAMEEVENT_FRAME_END:
        UpdateRailway(event->time);
        break;
    case GAMEEVENT_RAILWAY:
        OnRailwayEvent(static_cast<t_graph_result *>(event->data));
        break;
    case GAMEEVENT_PICK:
        // The pick is kept together with its time, so later code can tell how recent it is.
        m_pickedTrain = static_cast<CTrain *>(event->data);
        m_pickTime = event->time;
        break;
    case GAMEEVENT_WHEEL_DOWN:
        // Outside the tutorial, the wheel steps through the toolbar's functions. In tutorial
        // levels the wheel does nothing.
        if (!m_tutorial)
            m_toolbar->SelectNextFunction();
        break;
    case GAMEEVENT_WHEEL_UP:
        if (!m_tutorial)
            m_toolbar->SelectPreviousFunction();
        break;
    case GAMEEVENT_HOVER:
        Hover();
        break;
    default:
        break;
    }
    return 0;
}

void CLevelCampaign::OnChildEvent(t_game_event *event)
{
    // Only won and lost reach the parent, and only when there is one. Every other child event is
    // dropped.
    if ((event->code == GAMEEVENT_LEVEL_WON || event->code == GAMEEVENT_LEVEL_LOST) && m_parent)
        m_parent->OnChildEvent(event);
}

int CLevelCampaign::Query(int kind)
{
    if (kind == kLevelQueryPausable)
        return 1;
    if (kind == kLevelQueryLoadFailed)
        return m_loadFailed;
    return 0;
}

void CLevelCampaign::Activate(float time)
{
    // The level opens over a clear screen: its tour and tutorial wait for the player's
    // clicks, which the hotkey help would hold back while they ran on unseen.
    g_App->Hotkeys().SetHotkeyHelp(false);
    g_App->Modules().SetSimulationRunning(0);
    m_introTour->SetIntroFlag(true);
    // The intro flag is raised before the load and lowered again when the load fails, so a failed
    // level starts no tour, no snapshot and no clock.
    if (!LoadLevel()) {
        m_introTour->SetIntroFlag(false);
        return;
    }
    float origin[3], direction[3];
    m_scene->GetCamera(origin, direction);
    // The camera looks from the scene's origin toward a point one direction vector away. Its
    // height above ground is origin y minus the terrain under it; for example, y 120 over terrain
    // at 100 gives 20.
    const float target[3] = {origin[0] + direction[0], origin[1] + direction[1], origin[2] + direction[2]};
    g_App->Camera().GetCamera().LookAt(origin, target, 0.0f);
    g_App->Camera().SetHeightAboveGround(origin[1] - m_scene->GetTerrainHeight(origin[0], origin[2]), time);
    m_introTour->StartIntroTour(time);
    // The snapshot is taken after the load and the camera set-up, so a restart returns to this
    // freshly built state.
    m_saves->TakeInitialSnapshot();
    ASSERT(m_saves->GetInitialSnapshot());
    if (m_tutorial) {
        m_tutorialScript->SetStepIndex(0);
        m_tutorialScript->RunTutorial(time);
    }
    m_timeLeft = static_cast<float>(g_LevelItems.time);
}

void CLevelCampaign::ReportOutcome(int32_t code)
{
    // m_outcomeSent makes this one-shot, so a second win or loss in the same level sends nothing.
    // The event carries the current game time and no data.
    if (m_outcomeSent)
        return;
    m_outcomeSent = 1;
    t_game_event event = {code, {g_App->GameTime()}, nullptr};
    OnChildEvent(&event);
}

// A bridge under the mouse tells its lifetime; else the train under it what it is. Any
// train stands on a piece the hover ray meets too, so only a piece with something to
// tell stands before the train.
void CLevelCampaign::Hover()
{
    // Only bridges whose marker type lies in 0 to SUBKIND_BRIDGE_LIMITED_LAST qualify, which are
    // the built limited ones. Any other piece falls through to the train under the mouse.
    CBaseTrack *piece = HoverPiece();
    if (piece && piece->IsBridge() && piece->GetMarkerType() >= 0 &&
        piece->GetMarkerType() <= SUBKIND_BRIDGE_LIMITED_LAST) {
        ShowPieceInfo(piece);
        return;
    }
    CAppInput &input = g_App->Input();
    CTrain *train = m_scene->PickTrainAt(static_cast<float>(input.MouseX()), static_cast<float>(input.MouseY()));
    if (!train)
        return;
    CModuleHost &modules = g_App->Modules();
    // In the tutorial, every train tells the player its kind. Outside it, trains to save show
    // nothing, and service trains show their function.
    if (m_tutorial) {
        modules.ShowStatusMessage(IsTrainToSave(train) ? "This train must reach the destination gate"
                                                       : "This is a service train");
        return;
    }
    if (IsTrainToSave(train))
        return;
    const t_train_record *record = FindRecord(train);
    // A train without a record counts as FUNCTION_NONE. Functions outside 0 to 5, such as
    // FUNCTION_GO or FUNCTION_RETIRED, also show the first text.
    const int function = record ? record->function : FUNCTION_NONE;
    modules.ShowStatusMessage(function >= FUNCTION_NONE && function <= FUNCTION_BOMBER ? kFunctionNames[function]
                                                                                      : kFunctionNames[0]);
}

bool CLevelCampaign::UpdateFlights(t_game_event *event)
{
    // A finished flight is deleted and its slot nulled, which lets FlyTo and EndFlights delete the
    // slots without further checks.
    for (CSplineCam **flight : {&m_followFlight, &m_retireFlight}) {
        if (!*flight)
            continue;
        (*flight)->Update(event);
        if ((*flight)->IsFlightDone(event->time)) {
            delete *flight;
            *flight = nullptr;
        }
    }
    m_tutorialScript->UpdateFlight(event);
    // The world waits while the tour shows it.
    if (m_introTour->IsIntroFlagSet() && m_introTour->IsRunning())
        return !m_introTour->Update(event);
    return true;
}

void CLevelCampaign::FlyTo(CSplineCam **flight, const float point[3], float time)
{
    // Any flight already in the slot is deleted and replaced. The new flight has a single stop,
    // reached in kFlightStep seconds and started at time.
    delete *flight;
    *flight = new CSplineCam(m_scene);
    (*flight)->AddPointStop(point, kFlightStep, 0.0f);
    (*flight)->SetActive(1);
    (*flight)->NextStop(time);
}

void CLevelCampaign::EndFlights()
{
    delete m_followFlight;
    m_followFlight = nullptr;
    delete m_retireFlight;
    m_retireFlight = nullptr;
}

void CLevelCampaign::SetClock(int running, float timeLeft, float now)
{
    m_clockRunning = running;
    m_timeLeft = timeLeft;
    // Elapsed time is measured from now onward, so time before this call does not count against
    // the clock.
    m_clockLast = now;
}

float CLevelCampaign::GetWaterLevel() const
{
    return m_scene->GetWaterLevel();
}

void CLevelCampaign::SetWaterLevel(float level)
{
    m_scene->SetWaterLevel(level);
}

int CLevelCampaign::IsTrainToSave(CTrain *train)
{
    // A train of one vehicle is a service train; two or more make it a train to save.
    return train->GetVehicles()->num() > 1;
}

t_train_record *CLevelCampaign::FindRecord(CTrain *train) const
{
    return train ? train->GetGameRecord() : nullptr;
}

t_train_record *CLevelCampaign::AddTrainRecord(CTrain *train, int32_t function)
{
    // An existing record is returned as it stands, even when the function asked for differs.
    if (t_train_record *record = FindRecord(train))
        return record;
    auto record = std::make_unique<t_train_record>();
    *record = {function, train, 0, 0.0f, 0.0f, 0.0f};
    float front[3], rear[3];
    // The stored height is the front end's y when TrainEnds finds the ends, and 0 otherwise.
    record->height = TrainEnds(train, front, rear) ? front[1] : 0.0f;
    train->SetGameRecord(record.get());
    // The list owns the record and the train only points at it, so the pointer has to be cleared
    // before the record is dropped.
    auto &list = IsTrainToSave(train) ? m_trainsToSaveList : m_serviceTrains;
    // New records go to the head, as the level's lists have always been kept.
    list.insert(list.begin(), std::move(record));
    return list.front().get();
}

std::vector<std::unique_ptr<t_train_record>> *CLevelCampaign::ListOf(CTrain *train)
{
    // Records are matched by train pointer, and the trains to save are searched first.
    for (auto *list : {&m_trainsToSaveList, &m_serviceTrains})
        for (const auto &record : *list)
            if (record->train == train)
                return list;
    return nullptr;
}

void CLevelCampaign::RestoreTeleport(CBaseTrack *piece, int32_t active)
{
    // Each piece keeps a single entry: a known teleport has its flag overwritten, and only an
    // unknown one is appended.
    for (t_teleport_entry &entry : m_teleports) {
        if (entry.piece == piece) {
            entry.active = active;
            return;
        }
    }
    m_teleports.push_back({piece, active});
}

IRailwayModel *CLevelCampaign::PlaceObstacle(const float matrix[4][4])
{
    static const char kStones[] = "DATA\\MODELS\\FLAGS\\Bariera_kameni\\kameni.x";
    IRailwayModel *model = m_scene->AddGameModel(kStones);
    // When the scene cannot add the model, nothing is placed and nothing is recorded.
    if (!model)
        return nullptr;
    model->SetMatrix(matrix, 1, 0);
    // The model is kept here so that RemoveObstacles can take it out of the scene again.
    m_obstacles.push_back(model);
    return model;
}

void CLevelCampaign::RemoveTimedEffects()
{
    CGrFx *effects = m_scene->GetEffects();
    // Entries are skipped when the scene has no effects or the entry has no effect, yet the list
    // is emptied either way.
    for (const t_timed_effect &timed : m_timedEffects)
        if (effects && timed.effect)
            effects->Remove(timed.effect);
    m_timedEffects.clear();
}

void CLevelCampaign::RemoveObstacles()
{
    for (IRailwayModel *model : m_obstacles)
        m_scene->RemoveGameModel(model);
    m_obstacles.clear();
}

void CLevelCampaign::ClearLevelLists()
{
    RemoveTimedEffects();
    RemoveObstacles();
    // Each train's record pointer is cleared before its list frees the records, so no train is
    // left pointing at freed memory.
    for (auto *list : {&m_trainsToSaveList, &m_serviceTrains}) {
        for (const auto &record : *list)
            record->train->SetGameRecord(nullptr);
        list->clear();
    }
    m_retired.clear();
    m_pendingChecks.clear();
    m_transfers.clear();
    m_brokenPieces.clear();
    m_rebuiltPieces.clear();
    m_removedPieces.clear();
    m_teleports.clear();
    m_teleportAnimations.clear();
}
