/*
 * Forwards every event to the campaign base first, then adds the editor's own reactions by event
 * code. The state it touches lives in the base class and in the application services reached
 * through g_App and AppEntryPoints.
 */
#include "GAME/editor_game.h"

#include "MAIN/application.h"
#include "MAIN/entry_points.h"

#include "INPUT/input_event.h"
#include "SCENE/scene.h"
#include "UI/ui_toolbar.h"

namespace {

constexpr float kStartEye[3] = {0.0f, 400.0f, 0.0f};
constexpr float kStartTarget[3] = {0.0f, 0.0f, 1000.0f};
// The record type the editor's sub-editors take as their per-frame tick.
constexpr uint32_t kEditorTick = 5;

}  // namespace

CEditorGame::CEditorGame(CScene *scene, CGameCampaign *parent) : CGameCampaign(scene, parent) {}

int CEditorGame::OnEvent(t_game_event *event)
{
    CGameCampaign::OnEvent(event);
    switch (event->code) {
    case GAMEEVENT_ACTIVATE:
        g_App->Modules().SceneZeroStep();
        g_App->Camera().GetCamera().LookAt(kStartEye, kStartTarget, 0.0f);
        // Without an editor toolbar from the entry points, activation leaves the active toolbar as
        // it was.
        if (CUIToolbar *toolbar = AppEntryPoints().editorToolbar()) {
            g_App->Modules().SetActiveToolbar(toolbar);
            toolbar->SetActive(1);
        }
        break;
    case GAMEEVENT_INPUT:
        CtrlClick(*static_cast<const t_input_event *>(event->data));
        break;
    case GAMEEVENT_UPDATE: {
        // Zeroed first, so every field but type is 0 in the tick record.
        t_input_event tick = {};
        tick.type = kEditorTick;
        AppEntryPoints().editorInputRouter(&tick);
        break;
    }
    default:
        break;
    }
    return 0;
}

void CEditorGame::CtrlClick(const t_input_event &input)
{
    // Only a press made while Ctrl is held counts here; releases and plain clicks are ignored by
    // this handler.
    if (input.type != INPUT_BUTTONDOWN || !g_App->Input().IsCtrlDown())
        return;
    if (input.button & kLeftButton) {
        CAppInput &pointer = g_App->Input();
        // The pick uses the pointer's current position rather than data from the event; a pick
        // that finds nothing leaves the followed vehicle unchanged.
        if (CRailwayVehicle *vehicle = m_scene->PickVehicleAt(static_cast<float>(pointer.MouseX()),
                                                              static_cast<float>(pointer.MouseY())))
            FollowVehicle(vehicle);
    } else if (input.button & kRightButton) {
        // Checked only when the left bit is clear, so a press that reports both buttons picks a
        // vehicle rather than stopping the follow.
        FollowVehicle(nullptr);
    }
}
