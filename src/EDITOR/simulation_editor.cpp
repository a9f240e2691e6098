// The simulation panel's toolbar, its commands to all trains and its clicks on trains,
// points and semaphores.

#include "EDITOR/simulation_editor.h"

#include "EDITOR/editor_host.h"
#include "EDITOR/editor_panels.h"
#include "EDITOR/editor_picking.h"
#include "EDITOR/editor_shell.h"
#include "EDITOR/panel_shared.h"

#include "COMMON/reporters.h"
#include "GAME/game_events.h"
#include "INPUT/input_event.h"
#include "MAIN/app_input.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/scene.h"
#include "UI/ui_toolbar.h"

namespace {

const char *const kHelpStopped = "By left clicking on a stationary train you make it move forward, right click to "
                                 "move it backwards. Left click on a moving train to stop it.";
const char *const kHelpRunning = "Left click on a moving train to stop it, right click to change its direction";
const char *const kErrorSwitch = "Point cannot be switched";

constexpr int kSimulationPanelId = 6;
constexpr int kStartAllButton = 130;
constexpr int kStopAllButton = 131;
// The speed a stopped train sets off backwards with.
constexpr float kReverseStartSpeed = -0.36f;
// How a train waits at rest in the simulation: it stops where it must and sets the
// points ahead for its way.
constexpr int32_t kRestingBehaviour = kTrainObeysStops | kTrainSetsPoints;

int s_mode = SIMULATION_MODE_INACTIVE;

// Unlike the other panels' help, the simulation's is timed: it leaves the message line.
void ShowTimedHelp(const char *text)
{
    EditorHost().ShowMessage(1, text);
}

void TellGameModule(int32_t code)
{
    EditorHost().SendGameEvent(code);
}

// Applies the change to every train, bracketed as the scene asks of editors.
template <typename Change>
void ChangeEveryTrain(Change change)
{
    CScene *scene = EditorScene();
    CRailwayGraph *graph = EditorGraph();
    scene->BeginChange();
    for (t_list_node<CTrain *> *node = FirstNode(graph->GetTrains()); node; node = node->next)
        change(node->item);
    scene->EndChange();
}

void PrepareTrains()
{
    ChangeEveryTrain([](CTrain *train) {
        train->SetRunning(0);
        train->SetState(TRAIN_RUNNING);
        train->SetBehaviour(kRestingBehaviour);
    });
}

void StartAllTrains()
{
    ChangeEveryTrain([](CTrain *train) {
        train->SetRunning(1);
        train->SetState(TRAIN_RUNNING);
    });
}

// A stopped train must stay until clicked: a waiting one would set off again by
// itself once its way clears, so its state goes back to running too.
void StopAllTrains()
{
    ChangeEveryTrain([](CTrain *train) {
        train->SetRunning(0);
        train->SetSpeed(0.0f);
        train->SetAcceleration(0.0f);
        train->SetState(TRAIN_RUNNING);
    });
}

void Leave()
{
    s_mode = SIMULATION_MODE_INACTIVE;
    StopAllTrains();
    EditorHost().SetSimulationRunning(0);
    TellGameModule(GAMEEVENT_SIMULATION_STOPPED);
}

void ClickTrain(CTrain *train, int button)
{
    CScene *scene = EditorScene();
    scene->BeginChange();
    const bool running = train->IsRunning() != 0;
    if (button & kLeftButton) {
        if (running) {
            train->SetState(train->GetState() == TRAIN_STOPPING ? TRAIN_RUNNING : TRAIN_STOPPING);
        } else {
            train->SetRunning(1);
            train->SetState(TRAIN_RUNNING);
        }
    } else if (button & kRightButton) {
        if (running) {
            train->SetState(TRAIN_REVERSING);
        } else {
            train->SetRunning(1);
            train->SetSpeed(kReverseStartSpeed);
            train->SetState(TRAIN_RUNNING);
        }
    }
    scene->EndChange();
}

CBaseTrack *PickSwitchable(int x, int y)
{
    float origin[3], reach[3];
    if (!EditorRay(x, y, origin, reach))
        return nullptr;
    // The track levels, ground level first.
    for (float level : kTrackLevels)
        if (CBaseTrack *piece = EditorGraph()->PickTrackAt(origin, reach, level))
            return piece;
    return nullptr;
}

// Only a semaphore may change under a train; a point moves only on a free section.
void ClickTrack(CBaseTrack *piece)
{
    if (piece->IsSectionOccupied() || !piece->IsPoint()) {
        if (piece->IsSemaphore())
            EditorGraph()->ToggleTrack(piece);
        return;
    }
    if (!EditorGraph()->CanSwitch(piece))
        ShowTimedHelp(kErrorSwitch);
}

void SimulationButtonDown(const t_input_event &event)
{
    IEditorHost &host = EditorHost();
    if (s_mode != SIMULATION_MODE_RUNNING || !host.IsPerspectiveView() || host.IsPointerOverToolbar() ||
        host.IsCtrlDown())
        return;
    int x, y;
    host.GetPointer(&x, &y);
    if (CTrain *train = EditorScene()->PickTrainAt(static_cast<float>(x), static_cast<float>(y))) {
        ClickTrain(train, event.button);
        return;
    }
    if (CBaseTrack *piece = PickSwitchable(x, y))
        ClickTrack(piece);
}

}  // namespace

CUIToolbar *CreateSimulationPanel()
{
    CUIToolbar *toolbar = NewPanelToolbar("Simulation", kSimulationPanelId, 210.0f);
    toolbar->AddButton(kStartAllButton, AppTexture(130), AppTexture(kFrameTexture), "Start all trains");
    toolbar->AddButton(kStopAllButton, AppTexture(131), AppTexture(kFrameTexture), "Stop all trains");
    toolbar->SetActive(0);
    s_mode = SIMULATION_MODE_INACTIVE;
    return toolbar;
}

void DestroySimulationPanel()
{
    s_mode = SIMULATION_MODE_INACTIVE;
}

void SimulationUICallback(t_event_notify *notify)
{
    switch (notify->code) {
    case EDITOR_NOTIFY_ACTIVATE:
        PrepareTrains();
        EditorHost().SetSimulationRunning(1);
        TellGameModule(GAMEEVENT_SIMULATION_STARTED);
        s_mode = SIMULATION_MODE_RUNNING;
        ShowTimedHelp(kHelpStopped);
        return;
    case EDITOR_NOTIFY_DEACTIVATE:
    case NOTIFY_CLOSE:
        Leave();
        EditorHost().ShowMessage(0, "");
        return;
    case NOTIFY_CLICK:
        break;
    default:
        return;
    }
    if (notify->id == kStartAllButton) {
        StartAllTrains();
        ShowTimedHelp(kHelpRunning);
        TellGameModule(GAMEEVENT_SIMULATION_STARTED);
    } else if (notify->id == kStopAllButton) {
        StopAllTrains();
        ShowTimedHelp(kHelpStopped);
        TellGameModule(GAMEEVENT_SIMULATION_STOPPED);
    }
}

void SimulationInputEvent(const t_input_event *event)
{
    switch (event->type & 0xFFFF) {
    case INPUT_BUTTONDOWN:
        SimulationButtonDown(*event);
        break;
    case INPUT_KEYDOWN:
        if (event->scan == SCAN_ESCAPE && s_mode == SIMULATION_MODE_RUNNING)
            Leave();
        break;
    default:
        break;
    }
}

int GetSimulationMode()
{
    return s_mode;
}
