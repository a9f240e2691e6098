// The player's orders: a click on a train gives it the selected function, a click on a
// point switches it, a click on a teleport looks at its partner, a right click follows
// a moving train; F5 saves, F6 loads, and a development chord wins the level.

#include "GAME/L_CAMPAIGN/level_campaign.h"

#include "GAME/L_CAMPAIGN/intro_tour.h"
#include "GAME/L_CAMPAIGN/level_campaign_local.h"
#include "GAME/L_CAMPAIGN/level_functions.h"
#include "GAME/L_CAMPAIGN/level_saves.h"
#include "GAME/L_CAMPAIGN/level_toolbar.h"
#include "GAME/L_CAMPAIGN/level_tutorial.h"
#include "GAME/game_splinecam.h"
#include "MAIN/application.h"

#include "COMMON/reporters.h"
#include "INPUT/input_event.h"
#include "SCENE/MODEL/scene_model.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/level_items.h"
#include "SCENE/scene.h"

namespace {

// The key that, with Ctrl, reports the level won outside the tutorial: F12.
constexpr int kWinChordKey = 88;
// Points are picked at the two track levels, the lower first.
constexpr float kTrackLevels[] = {10.0f, 305.0f};

// The braking sound plays at the front end of a train that a Stopper order halts. The bad-switch
// sound plays at the first end of a picked piece when a click on it is refused.
const char kBrakingSound[] = "DATA\\SOUNDS\\MACHINES\\breaking.wav";
const char kBadSwitchSound[] = "DATA\\SOUNDS\\GAME\\bad_point_switch.wav";

// The pick ray through the pointer, its direction stretched to the ray's length.
bool PointerRay(float origin[3], float direction[3])
{
    // When ScreenToRay fails there is no ray, and every caller takes false to mean that nothing
    // lies under the pointer.
    CAppInput &input = g_App->Input();
    if (!g_App->ScreenToRay(input.MouseX(), input.MouseY(), origin, direction))
        return false;
    // After this scaling, origin + direction is the far end of the pick ray. ClickTeleport uses
    // that point as the end of the segment it tests against teleport models.
    for (int k = 0; k < 3; ++k)
        direction[k] *= kLevelRayLength;
    return true;
}

// A train that runs at zero speed does not count as moving, so a right click on it ends any follow
// instead of starting one.
bool IsMoving(CTrain *train)
{
    return train->IsRunning() && train->GetSpeed() != 0.0f;
}

}  // namespace

void CLevelCampaign::KeyEvent(t_input_event *input)
{
    ASSERT(input);
    // Only the low 16 bits of the type are compared. Button presses go to MouseDown, key presses
    // are checked for F5, F6 and the chord, and every other event is ignored.
    const uint32_t type = input->type & 0xFFFF;
    if (type == INPUT_BUTTONDOWN) {
        MouseDown(*input);
        return;
    }
    if (type != INPUT_KEYDOWN)
        return;
    if (input->scan == SCAN_F5)
        m_saves->QuickSave();
    else if (input->scan == SCAN_F6)
        m_saves->LoadGameMenu();
    else if (input->scan == kWinChordKey && !m_tutorial && g_App->Input().IsCtrlDown()) {
        // The shortcut ends the level as the last train saved does: the rules, the clock
        // and the counters drawn with the toolbar stop with it.
        m_levelOver = 1;
        ReportOutcome(GAMEEVENT_LEVEL_WON);
    }
}

// A click is handled in a fixed order: a tutorial message step, then the intro tour, then the
// right-button follow, then the left-button order. Each step that takes the click returns before
// the later ones are tried.
void CLevelCampaign::MouseDown(const t_input_event &input)
{
    const float time = g_App->GameTime();
    // Every button press cancels the camera flight that ClickTeleport stored in m_followFlight,
    // even when the press is then refused.
    delete m_followFlight;
    m_followFlight = nullptr;
    // While the tutorial shows a message, a left click only moves the script on.
    if (m_tutorial && input.button == kLeftButton && m_tutorialScript->IsMessageStep()) {
        m_tutorialScript->Advance(time);
        return;
    }
    // While the intro tour runs and is not ending, a right click shows the next target and a left
    // click ends the tour and starts the simulation. Any other button is swallowed.
    if (m_introTour->IsIntroFlagSet() && m_introTour->IsRunning() && !m_introTour->IsEnding()) {
        if (input.button == kRightButton) {
            m_introTour->NextTarget(time);
        } else if (input.button == kLeftButton) {
            m_introTour->EndIntroTour();
            RunSimulation(time);
        }
        return;
    }
    CAppInput &pointer = g_App->Input();
    const float x = static_cast<float>(pointer.MouseX());
    const float y = static_cast<float>(pointer.MouseY());
    CModuleHost &modules = g_App->Modules();
    if (input.button == kRightButton) {
        // A right click on a vehicle of a moving train follows it. A right click anywhere else
        // only stops an active follow, and shows no message if nothing was followed.
        CRailwayVehicle *vehicle = m_scene->PickVehicleAt(x, y);
        if (vehicle && IsMoving(vehicle->GetTrain())) {
            FollowVehicle(vehicle);
            modules.ShowStatusMessage("Camera follow mode activated. Use F1 - F4 to switch camera views");
        } else if (GetFollowedVehicle()) {
            FollowVehicle(nullptr);
            modules.ShowStatusMessage("Camera follow mode deactivated");
        }
        return;
    }
    if (input.button != kLeftButton)
        return;
    // A train under the pointer takes the left click before any point or teleport behind it. A
    // teleport is tried only when SwitchPoint finds no piece at all.
    if (CTrain *train = m_scene->PickTrainAt(x, y)) {
        OrderTrain(train, time);
        return;
    }
    if (!SwitchPoint(time))
        ClickTeleport(time);
}

// Returns false when the train has no record, when the tutorial forbids the order, or when the
// selected function cannot apply. On success it spends one use of the function (except for the
// default) and calls OrderTaken.
bool CLevelCampaign::OrderTrain(CTrain *train, float time)
{
    t_train_record *record = FindRecord(train);
    const int function = m_toolbar->GetSelectedFunction();
    if (!record || (m_tutorial && !m_tutorialScript->AllowsTrainOrder(train->GetId(), function)))
        return false;
    // The clock starts before the function checks, so on a timed level a train order that passes
    // the record and tutorial checks starts the clock even if it is then refused.
    if (g_LevelItems.timeSet && !m_clockRunning)
        StartClock();
    // Only trains that are not to be saved can take Builder, Repairman, Activator, Stopper or
    // Bomber. A train to save can only get the default function.
    const bool service = !IsTrainToSave(train);
    // The pointer goes into g_LevelItems, so the decrement below changes the count that the HUD
    // and the toolbar read.
    int32_t *count = LevelFunctionCountField(g_LevelItems, function);
    switch (function) {
    case FUNCTION_BUILDER:
    case FUNCTION_REPAIRMAN:
    case FUNCTION_ACTIVATOR:
        // A stopped train may take a new function.
        if (*count <= 0 || !service ||
            (record->function != FUNCTION_NONE && record->function != FUNCTION_STOPPER))
            return false;
        // This applies to a fresh train or one halted by a Stopper. A train that already holds any
        // other function is refused.
        record->function = function;
        StartTrain(train);
        break;
    case FUNCTION_STOPPER: {
        // A Stopper applies only to a running train that is not already stopped by one. It clears
        // the running flag and silences every vehicle of the train.
        if (*count <= 0 || !service || !train->IsRunning() || record->function == FUNCTION_STOPPER)
            return false;
        record->function = FUNCTION_STOPPER;
        train->SetRunning(0);
        for (t_list_node<CRailwayVehicle *> *node = FirstNode(train->GetVehicles()); node; node = node->next)
            node->item->StopSounds();
        float front[3], rear[3];
        if (TrainEnds(train, front, rear))
            PlayLevelSound(kBrakingSound, front);
        break;
    }
    case FUNCTION_BOMBER:
        if (*count <= 0 || !service || record->function == FUNCTION_BOMBER)
            return false;
        // The Bomber halts the train and starts its fuse. UpdateTimers counts the fuse down and
        // removes the train when it burns out.
        ArmBomber(record, time);
        break;
    default:
        // Any other selected value sets FUNCTION_GO. Count is nulled so that nothing is spent and
        // the toolbar is not rebuilt.
        record->function = FUNCTION_GO;
        StartTrain(train);
        count = nullptr;
        break;
    }
    // For example, a count of 1 drops to 0 here. OrderTaken then rebuilds the toolbar without that
    // button and selects the next function.
    if (count)
        --*count;
    OrderTaken(count, time);
    return true;
}

// The tutorial goes on; a function used up leaves the toolbar.
void CLevelCampaign::OrderTaken(const int32_t *count, float time)
{
    if (m_tutorial)
        m_tutorialScript->Advance(time);
    // The toolbar is rebuilt only when a count lands exactly on zero. It is not rebuilt for the
    // default order, whose count is null.
    if (count && *count == 0) {
        m_toolbar->RebuildToolbar();
        m_toolbar->SelectNextFunction();
    }
}

void CLevelCampaign::StartTrain(CTrain *train)
{
    train->SetRunning(1);
}

void CLevelCampaign::ArmBomber(t_train_record *record, float time)
{
    record->function = FUNCTION_BOMBER;
    // Setting timerLast to now means the first UpdateTimers call subtracts only the time since
    // arming from kBomberFuseSeconds.
    record->timerActive = 1;
    record->timerLast = time;
    record->timerLeft = kBomberFuseSeconds;
    record->train->SetRunning(0);
}

// The point under the pointer, switched when the level, the tutorial and the railway
// let it; false when no point is there.
bool CLevelCampaign::SwitchPoint(float time)
{
    float origin[3], direction[3];
    CRailwayGraph *graph = m_scene->GetRailwayGraph();
    if (!PointerRay(origin, direction))
        return false;
    CBaseTrack *piece = nullptr;
    // The lower track level is tried first. The upper one is picked only when nothing is hit at
    // the lower level.
    for (float level : kTrackLevels)
        if (!piece)
            piece = graph->PickTrackAt(origin, direction, level);
    if (!piece)
        return false;
    // A forbidden point still returns true, so the click is taken and no teleport is tried behind
    // it.
    if (m_tutorial && !m_tutorialScript->AllowsPointSwitch(piece->GetId()))
        return true;
    // A switch is refused when a point budget exists and is used up, when the piece is locked or
    // not a point, or when the graph's CanSwitch rejects it.
    const bool refused = (g_LevelItems.pointsSet && g_LevelItems.points <= 0) || piece->IsLocked() ||
                         !piece->IsPoint() || !graph->CanSwitch(piece);
    if (refused) {
        PlayLevelSound(kBadSwitchSound, piece->GetEnd(0)->position);
        return true;
    }
    // The budget is counted only when the level sets one. For example, 3 points left becomes 2.
    if (g_LevelItems.pointsSet)
        --g_LevelItems.points;
    if (m_tutorial)
        m_tutorialScript->Advance(time);
    return true;
}

// A click on a teleport flies the camera to its partner.
bool CLevelCampaign::ClickTeleport(float time)
{
    float origin[3], direction[3];
    if (!PointerRay(origin, direction))
        return false;
    const float end[3] = {origin[0] + direction[0], origin[1] + direction[1], origin[2] + direction[2]};
    // Teleports are tested in m_teleports order, and the first model hit by the segment takes the
    // click.
    for (const t_teleport_entry &entry : m_teleports) {
        t_teleport *teleport = entry.piece->GetMarkerItem();
        float hit[3];
        if (!teleport || !teleport->model || !teleport->model->HitSegment(origin, end, hit, 0))
            continue;
        if (m_tutorial && !m_tutorialScript->AllowsTeleportClick())
            return true;
        if (m_tutorial)
            m_tutorialScript->Advance(time);
        // When no partner is found, the click is still taken but no flight starts.
        if (CBaseTrack *partner = FindPartnerTeleport(entry.piece)) {
            float centre[3], radius;
            partner->GetBoundingSphere(centre, &radius);
            // The flight is stored in m_followFlight, which the next MouseDown deletes.
            FlyTo(&m_followFlight, centre, time);
        }
        return true;
    }
    return false;
}

// Unlike SwitchPoint, this picks with PickTrack at no fixed level. It returns null when there is
// no graph or no ray.
CBaseTrack *CLevelCampaign::HoverPiece()
{
    float origin[3], direction[3];
    CRailwayGraph *graph = m_scene->GetRailwayGraph();
    if (!graph || !PointerRay(origin, direction))
        return nullptr;
    return graph->PickTrack(origin, direction);
}

void CLevelCampaign::ShowPieceInfo(CBaseTrack *piece)
{
    const int32_t subKind = piece->GetMarkerType();
    // Only bridges whose marker type lies between 0 and SUBKIND_BRIDGE_LIMITED_LAST are reported.
    // The total lifetime shown is the marker type plus one, so marker type 2 shows 3.
    if (!piece->IsBridge() || subKind < 0 || subKind > SUBKIND_BRIDGE_LIMITED_LAST)
        return;
    g_App->Modules().ShowStatusMessageF("%s %d %s %d", "Bridge current lifetime is", piece->GetBridgeLifetime(),
                                        " Total lifetime is", subKind + 1);
}
