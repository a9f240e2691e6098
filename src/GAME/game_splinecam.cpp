/*
 * Runs a camera tour over a circular list of stops, each one a train's first locomotive, a scene
 * object or a fixed point. NextStop makes the next stop current, wrapping to the head, copies
 * where that stop is now into m_stopPoint and starts a tour flight of the member CGameCamera
 * toward it. After that, Update moves the application's camera along the flight on each frame
 * while the tour is active. GetStopPoint, GetMarkerPoint and GetStopFlags read the current stop
 * and leave the output alone, or answer 0, when there is none.
 */
#include "GAME/game_splinecam.h"

#include "MAIN/application.h"

#include "COMMON/reporters.h"
#include "SCENE/MODEL/scene_model.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/scene.h"

namespace {

// The tour flight starts a moment before the caller's time, so that its first key
// already lies behind the first update.
constexpr float kFlightLead = 0.001f;
// Below this the tour flight picks its approach itself.
constexpr float kAutomaticApproach = -300.0f;
// Markers float this far above a stop, higher over an object.
constexpr float kMarkerLift = 100.0f;
constexpr float kObjectMarkerLift = 200.0f;

}  // namespace

CSplineCam::CSplineCam(CScene *scene) : m_scene(scene)
{
    ASSERT(scene);
}

CSplineCam::~CSplineCam()
{
    Clear();
}

void CSplineCam::Clear()
{
    m_stops.delete_all();
    m_current = nullptr;
    // Clearing also switches the tour off, so it needs SetActive and NextStop again before it
    // moves.
    m_active = 0;
}

void CSplineCam::AddTrainStop(CTrain *train, float step, float angle)
{
    // The stop keeps the locomotive, not the train, so GetStopPoint follows that vehicle wherever
    // it runs.
    if (CRailwayVehicle *locomotive = train->GetFirstLocomotive())
        m_stops.add_tail(t_tour_stop{STOP_TRAIN, step, angle, locomotive, nullptr, {}});
}

void CSplineCam::AddObjectStop(CSceneModel *object, float step, float angle)
{
    m_stops.add_tail(t_tour_stop{STOP_OBJECT, step, angle, nullptr, object, {}});
}

void CSplineCam::AddPointStop(const float point[3], float step, float angle)
{
    m_stops.add_tail(t_tour_stop{STOP_POINT, step, angle, nullptr, nullptr, {point[0], point[1], point[2]}});
}

void CSplineCam::NextStop(float time)
{
    if (!m_stops.num())
        return;
    // The head is reached through the list's cursor, which is saved before and restored after, so
    // the walk leaves the cursor as it was. With one stop, every call lands on that same stop
    // again.
    if (!m_current || !m_current->next) {
        m_stops.push_state();
        m_stops.to_head();
        m_current = m_stops.Act();
        m_stops.pop_state();
    } else {
        m_current = m_current->next;
    }
    GetStopPoint(m_stopPoint);
    m_camera.TourFlight(m_scene->GetTerrain(), time - kFlightLead, &g_App->Camera().GetCamera(), m_stopPoint,
                        m_current->item.step, kAutomaticApproach);
}

void CSplineCam::Update(const t_game_event *event)
{
    // Before the first NextStop, or while inactive, the camera is left alone.
    if (m_active && m_current)
        m_camera.Update(event->time, &g_App->Camera().GetCamera());
}

int CSplineCam::IsFlightDone(float time)
{
    return m_camera.IsPathDone(time);
}

void CSplineCam::MoveCamera(float time, const float position[3], const float angles[3], float duration)
{
    m_camera.MoveTo(time, position, angles, duration);
}

void CSplineCam::GetStopPoint(float point[3])
{
    if (!m_current)
        return;
    const t_tour_stop &stop = m_current->item;
    switch (stop.kind) {
    case STOP_TRAIN: {
        // The position is read from the fourth column of the world matrix's first three rows.
        const float(*world)[4] = stop.vehicle->GetWorldMatrix();
        for (int k = 0; k < 3; ++k)
            point[k] = world[k][3];
        break;
    }
    case STOP_OBJECT: {
        float matrix[4][4];
        stop.object->GetMatrix(matrix);
        for (int k = 0; k < 3; ++k)
            point[k] = matrix[k][3];
        break;
    }
    case STOP_POINT:
        for (int k = 0; k < 3; ++k)
            point[k] = stop.point[k];
        break;
    }
}

void CSplineCam::GetMarkerPoint(float point[3])
{
    if (!m_current)
        return;
    GetStopPoint(point);
    // For example, an object stop at (10, 0, 5) gives (10, 200, 5), and a point stop there gives
    // (10, 100, 5).
    point[1] += m_current->item.kind == STOP_OBJECT ? kObjectMarkerLift : kMarkerLift;
}

int CSplineCam::GetStopFlags()
{
    if (!m_current)
        return 0;
    const t_tour_stop &stop = m_current->item;
    switch (stop.kind) {
    case STOP_TRAIN: {
        const CTrain *train = stop.vehicle->GetTrain();
        // A locomotive that no longer belongs to a train answers 0.
        return train ? train->GetBehaviour() : 0;
    }
    case STOP_OBJECT:
        return static_cast<int>(stop.object->GetFlags());
    default:
        return 0;
    }
}
