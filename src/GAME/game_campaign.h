#pragma once

#include "GAME/follow_settings.h"
#include "GAME/game_events.h"

class CRailwayVehicle;
class CScene;
class CTrain;
struct t_input_event;

// Bits of a parent's status word, set when its child reports the end of the level.
enum : int32_t {
    kChildWon = 1,   // the child reported GAMEEVENT_LEVEL_WON
    kChildLost = 2,  // the child reported GAMEEVENT_LEVEL_LOST
};

// Where the following camera stands around the followed points, and how it is steered.
struct t_follow_state {
    float lastUpdate;  // game time of the previous follow update
    float yaw;         // radians, 0 at the start of a follow
    float pitch;       // radians; positive looks down on the vehicle
    float distance;    // from the followed point
    float yawRate, pitchRate, zoomRate;  // from the keys; the screen edges override yaw and pitch
};

// The base of every game module (the editor's, the campaign front end, level play).
// Every derived handler calls OnEvent first, so that each module shares the same
// handling: the game sounds, a left double-click on open ground that flies the camera
// there, and the vehicle-following camera with its four views on F1 to F4. A module
// has a scene and may have a parent (the module that made it) and one child (the
// campaign keeps the level being played there). Main thread only.
class CGameCampaign : public CGameModule {
public:
    // The scene must not be null (assertion); no child, no status bits, nothing followed.
    CGameCampaign(CScene *scene, CGameCampaign *parent);
    ~CGameCampaign() override;
    CGameCampaign(const CGameCampaign &) = delete;
    CGameCampaign &operator=(const CGameCampaign &) = delete;

    // The shared handling: game sounds, the editor simulation's start (9) and stop (10),
    // the follow camera and the fly-to on update (51), and on input (0) the follow
    // keys, the double-click fly-to and the view keys F1 to F4. Answers 0.
    int OnEvent(t_game_event *event) override;
    // A child reports an event to its parent here (4 won, 7 lost); the base ignores it.
    virtual void OnChildEvent(t_game_event *event);
    // The railway vehicles' sounds for the event (game_sound.cpp).
    virtual void OnSoundEvent(t_game_event *event);

    virtual CScene *GetScene();
    virtual void SetScene(CScene *scene);
    virtual int HasChild();
    // The child's answer when there is a child, else 0.
    virtual int Query(int kind);
    // Forgets the stored pick and ends the follow without touching the camera control.
    // Answers 0.
    virtual int ResetState();
    // Level play follows vehicles whenever it likes; other modules only while the
    // editor's simulation runs.
    virtual int IsLevelPlay();

    // Smoothing of the followed points over the last window seconds: reset (on, all
    // history forgotten), and switched; SetSmoothing answers the previous switch.
    void ResetSmoothing(float window);
    int SetSmoothing(int on);

    // With a vehicle: follows it, switching the application's camera control off, from
    // DefaultFollowSettings. With null: follows nothing and gives the control back.
    void FollowVehicle(CRailwayVehicle *vehicle);
    CRailwayVehicle *GetFollowedVehicle() const { return m_followTarget; }
    // Starts the follow state from the settings (null: DefaultFollowSettings) at time.
    void StartFollow(float time, const t_follow_settings *settings);
    // Whether the follow camera drives the application's camera: a vehicle is followed
    // and either the editor's simulation runs or this module is level play.
    bool IsFollowCameraActive();
    // One step of the follow camera at time: screen-edge steering, zoom, yaw and pitch,
    // then the view of the mode looks from its eye at its target. position and axis are
    // the followed vehicle's place and forward axis; height raises the raised views.
    void FollowUpdate(float time, const float position[3], const float axis[3], float height);
    const t_follow_state &GetFollowState() const { return m_follow; }

    // The four views: eye and target around the (smoothed) position, axis and height.
    // Each clamps the pitch in place to -1.52..1.52 and the distance to at least 1.
    // The raised views never put the eye below height 0.
    void FollowOrbit(float time, const float position[3], float *distance, float *yaw, float *pitch, float eye[3],
                     float target[3]);
    void FollowChase(float time, const float position[3], const float axis[3], float *distance, float *yaw,
                     float *pitch, float eye[3], float target[3]);
    void FollowOrbitRaised(float time, const float position[3], float height, float *distance, float *yaw,
                           float *pitch, float eye[3], float target[3]);
    void FollowChaseRaised(float time, const float position[3], const float axis[3], float height, float *distance,
                           float *yaw, float *pitch, float eye[3], float target[3]);

protected:
    // With smoothing on, the averages of the points kept within the window (the
    // points given count); otherwise the points themselves.
    void SmoothFollowPoints(float time, const float position[3], const float axis[3], float smoothedPosition[3],
                            float smoothedAxis[3]);

    // What level play picked last (event 201) and when; -1 and none after ResetState.
    float m_pickTime = -1.0f;
    CTrain *m_pickedTrain = nullptr;

    CScene *m_scene;
    CGameCampaign *m_child = nullptr;
    CGameCampaign *m_parent;
    int32_t m_statusBits = 0;  // kChildWon, kChildLost

private:
    static constexpr int kRingSize = 64;
    struct t_ring_entry {
        float point[3];
        float time;
    };

    void HandleInput(const t_input_event &input);
    void FollowKeys(const t_input_event &input);
    // A left press: 1 when it completes a double-click on open ground.
    bool IsTerrainDoubleClick(const t_input_event &input);
    void FlyToPointer(float time);
    void UpdateCameras(float time);
    // The view of the follow mode from the smoothed points.
    void FollowView(float time, const float position[3], const float axis[3], float height, float eye[3],
                    float target[3]);
    // The orbit and chase views, raised by height or not.
    void OrbitView(float time, const float position[3], float height, bool raised, float *distance, float *yaw,
                   float *pitch, float eye[3], float target[3]);
    void ChaseView(float time, const float position[3], const float axis[3], float height, bool raised,
                   float *distance, float *yaw, float *pitch, float eye[3], float target[3]);

    t_ring_entry m_ringA[kRingSize] = {};
    t_ring_entry m_ringB[kRingSize] = {};
    int m_ringIndex = 0;
    int m_smoothing = 0;
    float m_smoothingWindow = 0.0f;
    CRailwayVehicle *m_followTarget = nullptr;
    int m_followPermitted = 0;  // between the editor simulation's start and stop
    t_follow_settings m_settings = {};
    t_follow_state m_follow = {};
};
