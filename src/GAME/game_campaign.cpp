/*
 * Handles what every game module shares. OnEvent first passes each event to the sounds. It then
 * turns the editor simulation's start and stop into permission to follow, runs the cameras on each
 * update and routes input. A left double-click on open ground casts a ray to the terrain and
 * starts a four-second fly-to on g_GameCamera. On each update the follow camera moves first, then
 * any running flight plays until its path ends or the current scene's terrain changes.
 */
#include "GAME/game_campaign.h"

#include "GAME/game_camera.h"
#include "MAIN/app_input.h"
#include "MAIN/application.h"

#include "COMMON/reporters.h"
#include "INPUT/input_event.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "SCENE/scene.h"

namespace {

// Two left presses closer than this make a double-click.
constexpr float kDoubleClickSeconds = 0.2f;
// Pick rays reach this far.
constexpr float kRayLength = 99999.0f;
// The track levels a double-click over a junction is looked for at.
constexpr float kLowTrackLevel = 10.0f;
constexpr float kHighTrackLevel = 305.0f;
constexpr float kFlyToSeconds = 4.0f;
// The raised views look at a point this far above the vehicle.
constexpr float kFollowHeight = 180.0f;

// Shared by every module: one double-click, one flight, whichever module saw them.
float s_lastPressTime = 0.0f;
int s_flyToRunning = 0;

}  // namespace

CGameCampaign::CGameCampaign(CScene *scene, CGameCampaign *parent) : m_scene(scene), m_parent(parent)
{
    ASSERT(scene);
}

CGameCampaign::~CGameCampaign() = default;

int CGameCampaign::OnEvent(t_game_event *event)
{
    OnSoundEvent(event);
    switch (event->code) {
    case GAMEEVENT_SIMULATION_STARTED:
        // Only permission is granted here; the previous target is dropped without touching the
        // camera control, and following starts when FollowVehicle picks a vehicle.
        m_followPermitted = 1;
        m_followTarget = nullptr;
        break;
    case GAMEEVENT_SIMULATION_STOPPED:
        m_followPermitted = 0;
        // Unlike the start, the stop goes through FollowVehicle(nullptr), which hands the camera
        // control back to the application.
        FollowVehicle(nullptr);
        break;
    case GAMEEVENT_UPDATE:
        UpdateCameras(event->time);
        break;
    case GAMEEVENT_INPUT:
        // Input events carry a t_input_event in data.
        HandleInput(*static_cast<const t_input_event *>(event->data));
        break;
    default:
        break;
    }
    return 0;
}

void CGameCampaign::OnChildEvent(t_game_event *) {}

CScene *CGameCampaign::GetScene()
{
    return m_scene;
}

void CGameCampaign::SetScene(CScene *scene)
{
    m_scene = scene;
}

int CGameCampaign::HasChild()
{
    return m_child != nullptr;
}

int CGameCampaign::Query(int kind)
{
    // Without a child the answer is 0 whatever kind is asked.
    return m_child ? m_child->Query(kind) : 0;
}

int CGameCampaign::ResetState()
{
    m_pickTime = -1.0f;
    m_pickedTrain = nullptr;
    m_followTarget = nullptr;
    m_followPermitted = 0;
    return 0;
}

int CGameCampaign::IsLevelPlay()
{
    return 0;
}

bool CGameCampaign::IsFollowCameraActive()
{
    return m_followTarget && (m_followPermitted || IsLevelPlay());
}

void CGameCampaign::UpdateCameras(float time)
{
    if (IsFollowCameraActive()) {
        // The translation and the forward (model z) axis of the vehicle's world matrix.
        const float(*world)[4] = m_followTarget->GetWorldMatrix();
        const float position[3] = {world[0][3], world[1][3], world[2][3]};
        const float axis[3] = {world[0][2], world[1][2], world[2][2]};
        FollowUpdate(time, position, axis, kFollowHeight);
        g_App->Camera().ClampCamera(g_App->Camera().GetCamera());
    }
    // A flight goes over the ground of the scene current when it started, and ends
    // with that scene.
    CScene *scene = g_App->Modules().GetCurrentScene();
    // A flight over another terrain, or when no scene is current, is dropped without taking
    // another step.
    if (s_flyToRunning && (!scene || !g_GameCamera.FliesOver(scene->GetTerrain())))
        s_flyToRunning = 0;
    // Runs after the follow camera, so when both are active the flight decides the camera for this
    // update; Update answering 0 means the path is over.
    if (s_flyToRunning && !g_GameCamera.Update(time, &g_App->Camera().GetCamera()))
        s_flyToRunning = 0;
}

void CGameCampaign::HandleInput(const t_input_event &input)
{
    if (IsFollowCameraActive())
        FollowKeys(input);
    if (IsTerrainDoubleClick(input))
        FlyToPointer(input.time);
    // Checked again after FollowKeys. On key up, F1 to F4 set modes 1 to 4 (F3 gives
    // FOLLOW_ORBIT_RAISED) in the shared default settings, so the view carries over to the next
    // follow, and the follow restarts from them.
    if (input.type == INPUT_KEYUP && IsFollowCameraActive() && input.scan >= SCAN_F1 && input.scan <= SCAN_F4) {
        DefaultFollowSettings.mode = FOLLOW_ORBIT + (input.scan - SCAN_F1);
        StartFollow(input.time, &DefaultFollowSettings);
    }
}

bool CGameCampaign::IsTerrainDoubleClick(const t_input_event &input)
{
    // Only left presses outside the editor count, and each of them also becomes the new last
    // press.
    if (input.type != INPUT_BUTTONDOWN || !(input.button & kLeftButton) || g_App->IsEditor())
        return false;
    bool doubleClick = false;
    if (input.time - s_lastPressTime < kDoubleClickSeconds && !g_App->Modules().IsPointerOverToolbar()) {
        float origin[3], direction[3];
        if (g_App->ScreenToRay(g_App->Input().MouseX(), g_App->Input().MouseY(), origin, direction)) {
            CRailwayGraph *railway = m_scene->GetRailwayGraph();
            ASSERT(railway);
            const float reach[3] = {direction[0] * kRayLength, direction[1] * kRayLength, direction[2] * kRayLength};
            // Open ground means that neither of the two track levels has a track picked along the
            // ray.
            doubleClick = !railway->PickTrackAt(origin, reach, kLowTrackLevel) &&
                          !railway->PickTrackAt(origin, reach, kHighTrackLevel);
        }
    }
    // Set even when this press completed a double-click, so presses at 1.00, 1.15 and 1.30 make
    // two double-clicks, each gap being 0.15.
    s_lastPressTime = input.time;
    return doubleClick;
}

void CGameCampaign::FlyToPointer(float time)
{
    CScene *scene = g_App->Modules().GetCurrentScene();
    float origin[3], direction[3];
    if (!scene || !scene->GetTerrain() ||
        !g_App->ScreenToRay(g_App->Input().MouseX(), g_App->Input().MouseY(), origin, direction))
        return;
    // The end point 99999 along the ray, for the terrain hit test.
    const float end[3] = {origin[0] + direction[0] * kRayLength, origin[1] + direction[1] * kRayLength,
                          origin[2] + direction[2] * kRayLength};
    float hit[3];
    if (!scene->GetTerrain()->HitTest(origin, end, 0, hit))
        return;
    g_GameCamera.FlyTo(scene->GetTerrain(), time, &g_App->Camera().GetCamera(), hit, kFlyToSeconds);
    // From here on UpdateCameras steps the flight until its path ends.
    s_flyToRunning = 1;
}
