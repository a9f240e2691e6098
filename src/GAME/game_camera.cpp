/*
 * Builds and plays one shared camera path. FlyTo, TourFlight and MoveTo each call BeginPath, then
 * AppendKey for their keys, then FinishPath. BeginPath either starts from the camera at rest or
 * cuts the running path down to one key that holds its state and rates at that moment. Update
 * evaluates the path at a time, turns the angles back into an orientation with
 * SetCameraFromAngles, and records the height above the last flight's terrain. GetCameraState and
 * SetCameraFromAngles are the two directions of one angle convention, so keys read from a real
 * camera and keys built with AnglesForLookAt interpolate alike.
 */
#include "GAME/game_camera.h"

#include "MAIN/application.h"

#include "COMMON/camera.h"
#include "COMMON/reporters.h"
#include "COMMON/vector3.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "platform/win/crt_rand.h"

#include <algorithm>
#include <cmath>

CGameCamera g_GameCamera;

namespace {

// Capacity reserved for a fresh path; the builders here add at most three keys after key 0.
constexpr size_t kInitialKeys = 16;
// Below this the cosine of the middle angle leaves the first and last undefined.
constexpr float kGimbalLimit = 0.0001f;

// The fly-to swings out to three times its final offset, sideways by one, and comes
// to rest one unit lower than the camera stood above the ground, never above 1500.
constexpr float kFlyToTension = -0.5f;
constexpr float kSwingOut = 3.0f;
constexpr float kBelowFormerHeight = 1.0f;
constexpr float kHighestFlyTo = 1500.0f;

// The tour flight keys lie 1000 from the target, 1000 and then 1300 above it.
constexpr float kTourTension = -0.5f;
constexpr float kTourReach = 1000.0f;
constexpr float kTourOverHeight = 1000.0f;
constexpr float kTourFinalHeight = 1300.0f;
// Closer than this the way in is taken from the view direction.
constexpr float kTourNear = 100.0f;
// An approach angle at or below this means: choose one.
constexpr float kAutomaticApproachLimit = -200.0f;
constexpr float kApproachTurn = 0.785398163f;  // 45 degrees
// Horizontal lengths below this count as none, as for a view straight down.
constexpr float kShortHorizontal = 0.0001f;

// The grid band the terrain's surface interpolation is asked within.
constexpr float kSurfaceBandLow = 5.0f;
constexpr float kSurfaceBandHigh = 250.0f;

// +1 or -1 by the parity of the program's next random number.
float RandomSide()
{
    // An odd number gives -1 and an even one gives +1.
    return (platform::CrtRand() & 1) ? -1.0f : 1.0f;
}

// The horizontal part of v made unit: false when it has (almost) none.
bool HorizontalUnit(const float v[3], float out[3])
{
    // Only x and z count, so (3, 7, 4) has length 5 and gives (0.6, 0, 0.8).
    const float length = std::sqrt(v[0] * v[0] + v[2] * v[2]);
    if (length < kShortHorizontal)
        return false;
    out[0] = v[0] / length;
    out[1] = 0.0f;
    out[2] = v[2] / length;
    return true;
}

// Rotation matrices for column vectors.
void RotationX(float a, float m[3][3])
{
    // For a positive angle, RotationX turns +z toward -y, RotationY turns +z toward +x and
    // RotationZ turns +x toward +y; each is copied out in row-major order.
    const float c = std::cos(a), s = std::sin(a);
    const float r[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, c, -s}, {0.0f, s, c}};
    std::copy(&r[0][0], &r[0][0] + 9, &m[0][0]);
}
void RotationY(float a, float m[3][3])
{
    const float c = std::cos(a), s = std::sin(a);
    const float r[3][3] = {{c, 0.0f, s}, {0.0f, 1.0f, 0.0f}, {-s, 0.0f, c}};
    std::copy(&r[0][0], &r[0][0] + 9, &m[0][0]);
}
void RotationZ(float a, float m[3][3])
{
    const float c = std::cos(a), s = std::sin(a);
    const float r[3][3] = {{c, -s, 0.0f}, {s, c, 0.0f}, {0.0f, 0.0f, 1.0f}};
    std::copy(&r[0][0], &r[0][0] + 9, &m[0][0]);
}
// out is a times b; it must not alias a or b, because it is written while they are still being
// read.
void Multiply(const float a[3][3], const float b[3][3], float out[3][3])
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
}

}  // namespace

// angles[1] is the arcsine of element (1,2); angles[0] comes from column 2 and angles[2] from row
// 1, each divided by that angle's cosine.
void CGameCamera::GetCameraState(CCamera *camera, float position[3], float angles[3])
{
    camera->GetPosition(position);
    float m[9];
    camera->GetOrientation(m);
    auto at = [&m](int row, int column) { return m[row * 3 + column]; };
    // A slightly denormal orientation may put the sine past 1.
    const float m12 = std::clamp(at(1, 2), -1.0f, 1.0f);
    const float c = std::sqrt(1.0f - m12 * m12);
    angles[1] = -std::atan2(-m12, c);
    // Near plus or minus 90 degrees of angles[1] the cosine is about 0, so angles[0] is set to 0
    // and the whole turn goes into angles[2], read from row 0.
    if (c > kGimbalLimit) {
        angles[0] = -std::atan2(at(0, 2) / c, at(2, 2) / c);
        angles[2] = -std::atan2(at(1, 0) / c, at(1, 1) / c);
    } else {
        angles[0] = 0.0f;
        angles[2] = -std::atan2(-at(0, 1), at(0, 0));
    }
}

void CGameCamera::SetCameraFromAngles(const float position[3], const float angles[3], CCamera *camera)
{
    // The orientation's rows are the columns of Rz(a2) Rx(a1) Ry(a0).
    float y[3][3], x[3][3], z[3][3], xy[3][3], zxy[3][3];
    RotationY(angles[0], y);
    RotationX(angles[1], x);
    RotationZ(angles[2], z);
    // Ry acts first on a column vector, so angles[0] turns about y, then angles[1] tilts about x
    // and angles[2] rolls about z.
    Multiply(x, y, xy);
    Multiply(z, xy, zxy);
    float orientation[9];
    // Transposes into the row-major layout that GetCameraState reads with at(row, column).
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            orientation[i * 3 + j] = zxy[j][i];
    camera->Set(position, orientation);
}

void CGameCamera::AnglesForLookAt(const float eye[3], const float target[3], float angles[3])
{
    // A throwaway camera with zero roll; only its angles are kept and its position is discarded.
    CCamera camera;
    camera.LookAt(eye, target, 0.0f);
    float position[3];
    GetCameraState(&camera, position, angles);
}

void CGameCamera::TerrainSurfaceAt(CGridBlock *terrain, float x, float z, float point[3], float normal[3])
{
    // Zeroed first, so every early return leaves a zero point and normal.
    for (int k = 0; k < 3; ++k)
        point[k] = normal[k] = 0.0f;
    if (!terrain || !terrain->GetVertices())
        return;
    float frame[9];
    terrain->GetFrame(frame);
    // Grid coordinates relative to frame elements 0 and 2: with frame[0] at 0 and spacing 10, x
    // 120 is column 12.
    const float column = (x - frame[0]) / terrain->GetSpacingX();
    const float row = (z - frame[2]) / terrain->GetSpacingZ();
    // The interpolation needs a whole cell beyond the point.
    const float high = std::min(kSurfaceBandHigh, static_cast<float>(terrain->GetSide() - 1));
    // For a side of 129, high is 128, so columns and rows from 5 up to just below 128 are sampled;
    // outside that band the zeros stay.
    if (column >= kSurfaceBandLow && column < high && row >= kSurfaceBandLow && row < high)
        terrain->InterpolateSurface(column, row, point, normal, 1.0f);
}

void CGameCamera::BeginPath(float time, CCamera *camera, float tension)
{
    // A path of two or more keys still running at time is continued: key 0 becomes the path's
    // state now, so the next segment starts at the camera's current velocity instead of at rest.
    if (s_keys.size() >= 2 && !IsPathDone(time)) {
        t_camera_key key = s_keys[0];
        float rates[3];
        Evaluate(time, 0, key.position, key.angles);
        Evaluate(time, 1, key.out, rates);
        // The angle rates go into out[3..5] after the position rates in out[0..2]; they are per
        // second here, and s_continued 1 tells FinishPath to convert them.
        std::copy(rates, rates + 3, key.out + 3);
        key.slope = 1.0f;
        key.time = time;
        // Only the new key 0 survives. It keeps the old key 0's tension, continuity and bias, not
        // the tension argument.
        s_keys.assign(1, key);
        s_continued = 1;
        return;
    }
    // shrink_to_fit and then reserve drop any large old buffer and start again at 16 keys.
    s_keys.clear();
    s_keys.shrink_to_fit();
    s_keys.reserve(kInitialKeys);
    s_continued = 0;
    // Zero-initialised: slope 0 holds the camera at rest at key 0, continuity and bias are 0, and
    // FinishPath fills the tangents.
    t_camera_key key = {};
    GetCameraState(camera, key.position, key.angles);
    key.tension = tension;
    key.time = time;
    s_keys.push_back(key);
}

void CGameCamera::AppendKey(const float position[3], const float angles[3], float tension, float slope, float time)
{
    // Continuity, bias and tangents stay 0 until FinishPath; the builders here append keys in
    // increasing time.
    t_camera_key key = {};
    std::copy(position, position + 3, key.position);
    std::copy(angles, angles + 3, key.angles);
    key.tension = tension;
    key.slope = slope;
    key.time = time;
    s_keys.push_back(key);
}

void CGameCamera::FlyTo(CGridBlock *terrain, float time, CCamera *camera, const float target[3], float duration)
{
    ASSERT(duration > 0.0f);
    // Recorded so that Update measures the height above this ground and FliesOver can tie the
    // flight to its scene.
    m_terrain = terrain;
    BeginPath(time, camera, kFlyToTension);
    float from[3], away[3];
    camera->GetPosition(from);
    for (int k = 0; k < 3; ++k)
        away[k] = from[k] - target[k];
    NormaliseIfLongEnough(away);
    const float height = g_App->Camera().GetHeightAboveGround();
    const float r = height / 2.0f;
    const float side = RandomSide();
    const float up = height - kBelowFormerHeight;

    // With a height of 200, r is 100 and up is 199. The swing key stands 300 out along away and
    // 100 to the chosen side, and the rest key 100 out. Both are 199 above the target, and the
    // rest key is never above y 1500. Only away's x and z are used; (-away z, away x) is its
    // horizontal perpendicular.
    const float swing[3] = {target[0] + kSwingOut * r * away[0] - side * r * away[2], target[1] + up,
                            target[2] + kSwingOut * r * away[2] + side * r * away[0]};
    const float rest[3] = {target[0] + r * away[0], std::min(target[1] + up, kHighestFlyTo),
                           target[2] + r * away[2]};
    float angles[3];
    AnglesForLookAt(swing, target, angles);
    // Halfway the camera is still moving (slope 1) and at the end it is at rest (slope 0). Both
    // keys have tension 0, while a fresh key 0 has -0.5.
    AppendKey(swing, angles, 0.0f, 1.0f, time + duration / 2.0f);
    AnglesForLookAt(rest, target, angles);
    AppendKey(rest, angles, 0.0f, 0.0f, time + duration);
    FinishPath();
}

void CGameCamera::TourFlight(CGridBlock *terrain, float time, CCamera *camera, const float target[3], float step,
                             float approachAngle)
{
    ASSERT(step > 0.0f);
    m_terrain = terrain;
    BeginPath(time, camera, kTourTension);
    float from[3], view[3], toTarget[3], sight[3], way[3];
    camera->GetPosition(from);
    camera->GetDirection(view);
    for (int k = 0; k < 3; ++k)
        toTarget[k] = target[k] - from[k];
    // A camera looking straight down sights along its way to the target, or +z.
    if (!HorizontalUnit(view, sight) && !HorizontalUnit(toTarget, sight)) {
        sight[0] = sight[1] = 0.0f;
        sight[2] = 1.0f;
    }
    // The way in is the horizontal direction to the target, or the sight line when the target is
    // within 100 or straight above or below.
    if (std::sqrt(Dot3(toTarget, toTarget)) < kTourNear || !HorizontalUnit(toTarget, way))
        std::copy(sight, sight + 3, way);

    float back[3], over[3], final[3];
    for (int k = 0; k < 3; ++k) {
        // back is offset by sight minus way, so a camera already looking along its way in keeps
        // its place for the first step. over stands 1000 short of the target along the way in, and
        // since way has no y it ends up exactly 1000 above.
        back[k] = from[k] + kTourReach * (sight[k] - way[k]);
        over[k] = target[k] - kTourReach * way[k];
    }
    over[1] += kTourOverHeight;
    if (approachAngle <= kAutomaticApproachLimit) {
        // Back along the way in, turned a quarter of a right angle to either side.
        const float turn = RandomSide() * kApproachTurn, c = std::cos(turn), s = std::sin(turn);
        // This is minus way rotated by turn, so final lies 1000 from the target on the side the
        // camera came from, 45 degrees off that line.
        final[0] = target[0] + kTourReach * (-way[0] * c - way[2] * s);
        final[2] = target[2] + kTourReach * (way[0] * s - way[2] * c);
    } else {
        // A given angle runs in the x-z plane from +x toward +z: 0 puts final at target x + 1000,
        // and pi/2 puts it at target z + 1000.
        final[0] = target[0] + kTourReach * std::cos(approachAngle);
        final[2] = target[2] + kTourReach * std::sin(approachAngle);
    }
    final[1] = target[1] + kTourFinalHeight;

    float angles[3];
    AnglesForLookAt(back, target, angles);
    // The keys are a step apart and the last one is at rest; every key of the tour, a fresh key 0
    // included, has tension -0.5.
    AppendKey(back, angles, kTourTension, 1.0f, time + step);
    AnglesForLookAt(over, target, angles);
    AppendKey(over, angles, kTourTension, 1.0f, time + 2.0f * step);
    AnglesForLookAt(final, target, angles);
    AppendKey(final, angles, kTourTension, 0.0f, time + 3.0f * step);
    FinishPath();
}

void CGameCamera::MoveTo(float time, const float position[3], const float angles[3], float duration)
{
    ASSERT(duration > 0.0f);
    // Always moves the application's camera and leaves m_terrain as the last flight set it, so
    // Update still records the height over that ground.
    BeginPath(time, &g_App->Camera().GetCamera(), 0.0f);
    AppendKey(position, angles, 0.0f, 0.0f, time + duration);
    FinishPath();
}

int CGameCamera::Update(float time, CCamera *camera)
{
    float position[3], angles[3];
    // Outside the path Evaluate answers -1, and the camera is left untouched.
    if (Evaluate(time, 0, position, angles) < 0)
        return 0;
    SetCameraFromAngles(position, angles, camera);
    if (m_terrain) {
        float ground[3], normal[3];
        TerrainSurfaceAt(m_terrain, position[0], position[2], ground, normal);
        // Outside the sampled band the ground point is 0, so the recorded height is then the
        // camera's own y.
        g_App->Camera().SetHeightAboveGround(position[1] - ground[1], time);
    }
    return 1;
}
