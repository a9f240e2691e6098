#pragma once

#include <vector>

class CCamera;
class CGridBlock;

// One key of a camera path: where the camera is, its three angles (GetCameraState),
// the Kochanek-Bartels shape of the curve through the key, the time slope there (0:
// the camera is at rest, 1: uniform) and the tangents built for it.
struct t_camera_key {
    float position[3];
    float angles[3];
    float tension, continuity, bias;
    float slope;
    float time;  // game seconds
    float in[6];   // incoming tangent of position and angles
    float out[6];  // outgoing tangent
};
static_assert(sizeof(t_camera_key) == 92, "a camera key is 23 floats");

// Moves the application's camera along a timed path of keys. Three builders start a
// path from the camera where it is: a fly-to toward a point on the ground, a tour
// flight toward a point of interest, and a plain move. A path started while another
// runs carries on from the camera's position and velocity at that moment, so flights
// chain without a jolt. Every instance shares one key list, so only one path exists
// at a time, whoever started it. Durations and steps must be above 0 (assertion).
class CGameCamera {
public:
    // Whether the last flight was over this ground.
    bool FliesOver(const CGridBlock *terrain) const { return m_terrain == terrain; }
    // Swings out to one side and settles over the target, one unit below the camera's
    // former height above the ground (at most at height 1500), looking at the target.
    void FlyTo(CGridBlock *terrain, float time, CCamera *camera, const float target[3], float duration);
    // Three keys step seconds apart: back from the camera, up over the target, then
    // down to look at it from 1000 away and 1300 up: from approachAngle (radians), or
    // from 45 degrees to a random side of the way in when approachAngle <= -200.
    void TourFlight(CGridBlock *terrain, float time, CCamera *camera, const float target[3], float step,
                    float approachAngle);
    // To the position and angles, arriving at rest after duration.
    void MoveTo(float time, const float position[3], const float angles[3], float duration);

    // Places the camera on the path at time and records its height above the ground:
    // 1, or 0 when there is no path or time lies outside it.
    int Update(float time, CCamera *camera);
    // 1 when there is no path or time lies outside it.
    int IsPathDone(float time);
    // Position and angles on the path at time (derivative 0), or their rates per second
    // (derivative 1): 0, or -1 when time lies outside the path.
    int Evaluate(float time, int derivative, float position[3], float angles[3]);

    // The camera's position and angles, and the camera from them: SetCameraFromAngles
    // gives back an orientation GetCameraState reads as the same angles.
    static void GetCameraState(CCamera *camera, float position[3], float angles[3]);
    static void SetCameraFromAngles(const float position[3], const float angles[3], CCamera *camera);
    // The angles of a camera at eye looking at target.
    static void AnglesForLookAt(const float eye[3], const float target[3], float angles[3]);
    // The ground's point and normal under (x, z); both zero on an empty terrain and
    // outside the grid's band [5, min(250, N - 1)).
    static void TerrainSurfaceAt(CGridBlock *terrain, float x, float z, float point[3], float normal[3]);

    // The shared path, for the tests.
    static const std::vector<t_camera_key> &Keys() { return s_keys; }

private:
    // Key 0 of a new path (the camera at rest), or the running path's state at time
    // when it is continued.
    void BeginPath(float time, CCamera *camera, float tension);
    void AppendKey(const float position[3], const float angles[3], float tension, float slope, float time);
    // Continuity of angles, the continued key's units, then the tangents.
    void FinishPath();
    void BuildTangents(int first);
    // The segment holding time, or -1.
    int FindSegment(float time);

    static std::vector<t_camera_key> s_keys;
    // 0: the path starts at rest; 1: key 0 carries the rates per second of the path it
    // continues; 2: they are converted to the segment's units.
    static int s_continued;

    CGridBlock *m_terrain = nullptr;  // of the last flight; its ground under the camera is recorded
};

// The program-wide controller the double-click fly-to uses.
extern CGameCamera g_GameCamera;
