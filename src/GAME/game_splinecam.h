#pragma once

#include "GAME/game_camera.h"

#include "COMMON/tglist.h"

#include <cstdint>

class CRailwayVehicle;
class CScene;
class CSceneModel;
class CTrain;
struct t_game_event;

// A camera tour: a circular list of points of interest (a train's first locomotive, a
// scene object or a fixed point), each with the step of the flight toward it. Moving
// on to the next stop starts a tour flight of its own game camera, which shares the one
// key list with every other, so a tour flight replaces a running fly-to and the other
// way round. The owner switches the tour on and off, moves on, and updates it every
// frame; it may also ask where the current stop is, to mark it. Main thread only.
class CSplineCam {
public:
    // The scene must not be null (assertion); inactive, no stops.
    explicit CSplineCam(CScene *scene);
    ~CSplineCam();
    CSplineCam(const CSplineCam &) = delete;
    CSplineCam &operator=(const CSplineCam &) = delete;

    // No stops, no current stop, inactive.
    void Clear();
    // Stops at the tail; a train without locomotive adds none. The angle is kept with
    // the stop; the flights choose their own.
    void AddTrainStop(CTrain *train, float step, float angle);
    void AddObjectStop(CSceneModel *object, float step, float angle);
    void AddPointStop(const float point[3], float step, float angle);
    int GetStopCount() const { return m_stops.num(); }

    void SetActive(int active) { m_active = active; }
    int IsActive() const { return m_active; }

    // The stop after the current one (the first after the last, or when there is none)
    // becomes current and the camera flies there in three steps; nothing without stops.
    void NextStop(float time);
    // While active with a current stop: the camera on the flight at the event's time.
    void Update(const t_game_event *event);
    // Whether the flight (or move) is over at time.
    int IsFlightDone(float time);
    // The camera to the position and angles, at rest after duration.
    void MoveCamera(float time, const float position[3], const float angles[3], float duration);

    // Where the current stop is now: the locomotive, the object's place or the point;
    // nothing without a current stop.
    void GetStopPoint(float point[3]);
    // The place for a marker over it: 100 above (200 above an object).
    void GetMarkerPoint(float point[3]);
    // The flags of the current stop: a train stop's behaviour flags (0 for a vehicle
    // without a train), an object stop's flag word, 0 for a point stop and without a
    // current stop.
    int GetStopFlags();

private:
    enum : int32_t { STOP_TRAIN = 0, STOP_OBJECT = 1, STOP_POINT = 2 };
    struct t_tour_stop {
        int32_t kind;
        float step;   // seconds between the flight's keys
        float angle;
        CRailwayVehicle *vehicle;  // STOP_TRAIN
        CSceneModel *object;       // STOP_OBJECT
        float point[3];            // STOP_POINT
    };

    CScene *m_scene;
    int m_active = 0;
    TGList<t_tour_stop> m_stops;
    t_list_node<t_tour_stop> *m_current = nullptr;
    float m_stopPoint[3] = {};
    CGameCamera m_camera;
};
