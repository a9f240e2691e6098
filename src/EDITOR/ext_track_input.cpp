// The extended track editor's input: keys, and the mouse gestures that create and
// shape segments and move networks of placed track. Every gesture ends in EndGesture,
// whether by its button's release, deactivation or the shell's Done.

#include "EDITOR/ext_track_editor.h"

#include "EDITOR/editor_host.h"
#include "EDITOR/ext_track_segment.h"
#include "EDITOR/panel_shared.h"

#include "INPUT/input_event.h"
#include "MAIN/app_input.h"
#include "MAIN/application.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"

#include <cmath>

namespace {

// The middle button's bit. A press never takes it for a drag, and a release that carries it is
// ignored by ButtonUp.
constexpr int kMiddleButton = 4;
// A new segment's end lies this far from its start.
constexpr float kNewSegmentLength = 10.0f;
// Radians a handle or a network turns per unit of vertical mouse movement.
constexpr float kTurnPerUnit = 0.02f;
// The snake keeps the samples of the last second, and only samples apart by more
// than 1 from its oldest.
constexpr double kSnakeSpan = 1000.0;
constexpr float kSnakeStep = 1.0f;
// InitSnake seeds a sample this far back along the handle's direction, so GetSnake has a direction
// before the pointer has moved.
constexpr float kSnakeLead = 10.0f;
// The float the move sets and nothing reads.
constexpr float kUnusedMoveValue = 10.0f;

// The host's Ctrl test takes either Ctrl key; only the left one frees events here.
bool KeyHeld(int scan)
{
    // Without an application there is no input state, so no key counts as held.
    return g_App && g_App->Input().IsKeyDown(scan);
}

}  // namespace

// Returns 1 to claim the event and 0 to let it pass. An active editor claims every event, even
// types it ignores. Only the low 16 bits of the type choose the case.
int CExtTrackEditor::InputEvent(const t_input_event *event)
{
    // Only the left Ctrl frees the event for the camera.
    if (!m_active || KeyHeld(SCAN_CTRL))
        return 0;
    switch (event->type & 0xFFFF) {
    case INPUT_KEYDOWN:
        // Keys do nothing while a handle is dragged or a network is being moved.
        if (!m_dragSegment && !m_moveActive)
            KeyDown(event->scan);
        break;
    case INPUT_BUTTONDOWN:
        ButtonDown(event->button);
        break;
    case INPUT_MOUSEMOVE:
        MouseMove(*event);
        break;
    case INPUT_BUTTONUP:
        ButtonUp(event->button);
        break;
    default:
        break;
    }
    return 1;
}

// The flag means the host camera is locked once per gesture, however many times this runs.
// EndGesture unlocks it only when the flag is set.
void CExtTrackEditor::LockCamera()
{
    if (m_cameraLocked)
        return;
    EditorHost().LockCamera(1);
    m_cameraLocked = 1;
}

// Picks what a press acts on, in this order: a segment handle, then a segment's pieces, then a
// placed piece (right button), or a placed piece or the ground for a new segment (left button).
// The right button locks the camera because its vertical movement turns things instead.
void CExtTrackEditor::ButtonDown(int button)
{
    // Presses over the toolbar, or while a handle or network is already in hand, start nothing.
    if (EditorHost().IsPointerOverToolbar() || m_dragSegment || m_moveActive)
        return;
    int taken = 0;
    // Only one of left and right may drag at a time: a left press during a right drag takes
    // nothing, and the reverse. A press carrying both bits takes the left.
    if ((button & kLeftButton) && !(m_dragButtons & kRightButton))
        taken = kLeftButton;
    else if ((button & kRightButton) && !(m_dragButtons & kLeftButton))
        taken = kRightButton;
    // A press that takes no drag (the middle button, or the other one during a drag)
    // starts nothing: no release would end it.
    if (!taken)
        return;
    // The button is recorded before the ray is taken, so a press whose ray fails is still ended by
    // its release.
    m_dragButtons |= taken;
    const bool right = taken == kRightButton;
    t_mouse_ray ray;
    if (!MouseRay(&ray))
        return;
    int end = 0;
    CBaseTrack *piece = nullptr;
    // A handle wins over the track under it. The segment is unlocked for reshaping and saved, so
    // that S_ChooseConfig can restore this shape when a drag leaves no path.
    if (CExtTrackSegment *segment = SelectSegment(ray, &end)) {
        m_dragSegment = m_activeSegment = segment;
        m_dragEnd = end;
        segment->Unlock();
        segment->SaveState();
        if (right)
            LockCamera();
    } else if (CExtTrackSegment *owner = SelectMidSegment(ray, &piece)) {
        m_activeSegment = owner;
        m_pickedTrack = piece;
        if (right)
            LockCamera();
    } else if (right) {
        // With the right button only a placed piece matters. A miss leaves a press that does
        // nothing until its release.
        m_pickedTrack = InsideTrack(ray);
        if (m_pickedTrack)
            LockCamera();
    } else {
        float ground[3];
        // A ray that misses the terrain starts nothing.
        if (!GetPlanePos(ray, ground, -1.0f))
            return;
        // A placed piece under the pointer is picked for moving. Otherwise a new segment starts at
        // the ground point.
        m_pickedTrack = InsideTrack(ray);
        if (!m_pickedTrack)
            StartSegment(ray, ground);
    }
}

// Creates a segment with its end handle in hand. From a free track end, the segment continues that
// end's line. Elsewhere it lies along +x: ground (0,10,0) gives end (10,10,0) and directions
// (1,0,0). That length is exactly kShortestSegment, which is just enough to pass SetEnd's check.
void CExtTrackEditor::StartSegment(const t_mouse_ray &ray, const float ground[3])
{
    if (!CreateSegment())
        return;
    CExtTrackSegment *segment = m_dragSegment;
    m_dragEnd = 1;
    float position[3], direction[3];
    if (CBaseTrack *piece = GetBestTrack(ray, position, direction, -1.0f)) {
        // On a free end: the segment leaves the end straight ahead.
        m_startTrack = piece;
        // When the start sits on a track end, later drags of the end keep the end's direction,
        // because DragHandle passes m_freeStart as SetEnd's straight flag.
        m_freeStart = 0;
        segment->SetStart(position, direction);
        const float ahead[3] = {-direction[0], 0.0f, -direction[2]};
        const float end[3] = {position[0] + kNewSegmentLength * ahead[0], position[1],
                              position[2] + kNewSegmentLength * ahead[2]};
        // The int form runs first for its length check, which sets m_valid. The direction form
        // only stores. Since ahead equals the stored start direction, the segment begins straight.
        segment->SetEnd(end, 0);
        segment->SetEnd(end, ahead);
    } else {
        m_freeStart = 1;
        segment->SetStart(ground);
        const float end[3] = {ground[0] + kNewSegmentLength, ground[1], ground[2]};
        segment->SetEnd(end, 1);
    }
    // Saved after placement, so a failed choice later restores this shape.
    segment->SaveState();
    segment->Update();
    float start[3], startDir[3];
    segment->GetStart(start, startDir);
    InitSnake(start, startDir, ExtTrackTimeMs());
}

// While a button is held, a picked piece takes every move for the network. Otherwise only a
// dragged handle reacts. Vertical movement turns: a change of 10 in y gives 0.2 radians.
void CExtTrackEditor::MouseMove(const t_input_event &event)
{
    if (EditorHost().IsPointerOverToolbar())
        return;
    t_mouse_ray ray;
    if (!MouseRay(&ray))
        return;
    if (m_pickedTrack && m_dragButtons) {
        MoveNetwork(ray, event);
        return;
    }
    if (!m_dragSegment)
        return;
    const float turn = kTurnPerUnit * static_cast<float>(event.y - event.prev_y);
    // The left button moves the handle to the pointer. The right button turns the picked handle's
    // direction in place.
    if (m_dragButtons & kLeftButton) {
        DragHandle(ray);
    } else if (m_dragButtons & kRightButton) {
        if (m_dragEnd)
            m_dragSegment->RotateEnd(turn);
        else
            m_dragSegment->RotateStart(turn);
        m_dragSegment->Update();
    }
}

// Moves the dragged handle and keeps its height. If a free track end at that height is within
// reach, the handle snaps to it and takes its direction. Otherwise the handle goes to the
// pointer's point on that height. With Shift, it is aimed along the recent pointer path. Without
// Shift, the end follows SetEnd's straight rule and the start keeps its direction.
void CExtTrackEditor::DragHandle(const t_mouse_ray &ray)
{
    CExtTrackSegment *segment = m_dragSegment;
    float point[3], direction[3];
    if (m_dragEnd)
        segment->GetEnd(point, direction);
    else
        segment->GetStart(point, direction);
    // The handle's height limits which track ends can snap and sets the plane the ground point is
    // taken on.
    const float height = point[1];
    float position[3], trackDirection[3];
    if (GetBestTrack(ray, position, trackDirection, height)) {
        if (m_dragEnd) {
            segment->SetEnd(position, 0);  // too near the start leaves no path
            segment->SetEnd(position, trackDirection);
        } else {
            segment->SetStart(position, trackDirection);
        }
    } else {
        GetPlanePos(ray, point, height);
        if (EditorHost().IsShiftDown()) {
            AddSnake(point, ExtTrackTimeMs());
            float back[3];
            if (GetSnake(back)) {
                // GetSnake points from the newest sample back to the oldest, so it is negated to
                // follow the motion, and y is dropped. For example, oldest (0,0,0) and newest
                // (3,0,4) give back (-0.6,0,-0.8) and along (0.6,0,0.8).
                const float along[3] = {-back[0], 0.0f, -back[2]};
                if (m_dragEnd) {
                    segment->SetEnd(point, 0);
                    segment->SetEnd(point, along);
                } else {
                    segment->SetStart(point, along);
                }
            }
        } else if (m_dragEnd) {
            segment->SetEnd(point, m_freeStart);
        } else {
            segment->SetStart(point);
        }
    }
    // Update runs for every outcome. An end too near the start leaves the segment invalid, and
    // Update then drops its approximation.
    segment->Update();
}

// The first move of a gesture marks the network around the picked piece and records the pick point
// at that piece's height. Later moves only set where the network goes (left) or how far it turns
// (right). Nothing is moved until EndGesture calls DoneMRList.
void CExtTrackEditor::MoveNetwork(const t_mouse_ray &ray, const t_input_event &event)
{
    if (!m_moveActive) {
        const float height = m_pickedTrack->GetHeight();
        float pick[3];
        GetPlanePos(ray, pick, height);
        // A refused network leaves m_moveActive clear, so each further move tries again.
        if (!BuildMRList(m_pickedTrack))
            return;  // a train stands on the network
        std::copy(pick, pick + 3, m_pickPoint);
        // The move point starts at the pick point and the angle at zero, so a release without
        // movement leaves the network where it was.
        std::copy(pick, pick + 3, m_movePoint);
        m_moveAngle = 0.0f;
        m_unusedTen = kUnusedMoveValue;
        m_moveActive = 1;
    }
    if (m_dragButtons & kLeftButton)
        GetPlanePos(ray, m_movePoint, -1.0f);  // a miss keeps the last point
    else if (m_dragButtons & kRightButton)
        m_moveAngle += kTurnPerUnit * static_cast<float>(event.y - event.prev_y);
}

// Left wins when both bits arrive together. Only the release of the button that holds the drag
// ends the gesture.
void CExtTrackEditor::ButtonUp(int button)
{
    int released = 0;
    if (button & kLeftButton)
        released = kLeftButton;
    else if (button & kRightButton)
        released = kRightButton;
    if ((button & kMiddleButton) || !(released & m_dragButtons))
        return;
    EndGesture();
    m_dragButtons &= ~released;
}

// Applies any network move, locks the dragged segment again and unlocks the camera, then clears
// every pick so the next press starts afresh. With nothing under way, only the cleared fields
// change.
void CExtTrackEditor::EndGesture()
{
    // DoneMRList applies the move held in m_pickPoint, m_movePoint and m_moveAngle.
    if (m_moveActive)
        DoneMRList();
    m_moveActive = 0;
    if (m_dragSegment)
        m_dragSegment->Lock();
    m_dragSegment = nullptr;
    if (m_cameraLocked)
        EditorHost().LockCamera(0);
    m_cameraLocked = 0;
    m_pickedTrack = nullptr;
    m_startTrack = nullptr;
    m_freeStart = 0;
}

// Seeds two samples: one kSnakeLead back along the direction, dated a full span earlier, and the
// point itself now. For example, point (0,0,0) with direction (1,0,0) at time 5000 gives (-10,0,0)
// at 4000 and (0,0,0) at 5000, so GetSnake returns (-1,0,0) at once.
void CExtTrackEditor::InitSnake(const float point[3], const float direction[3], double time)
{
    m_snake.clear();
    t_snake_sample behind = {{point[0] - kSnakeLead * direction[0], point[1] - kSnakeLead * direction[1],
                              point[2] - kSnakeLead * direction[2]},
                             time - kSnakeSpan};
    t_snake_sample now = {{point[0], point[1], point[2]}, time};
    m_snake.push_back(behind);
    m_snake.push_back(now);
}

void CExtTrackEditor::AddSnake(const float point[3], double time)
{
    // Samples older than the span are dropped, but two always stay so a direction remains. The
    // seeded back sample is exactly a span old, so it goes as soon as time advances.
    while (m_snake.size() > 2 && m_snake.front().time < time - kSnakeSpan)
        m_snake.erase(m_snake.begin());
    if (!m_snake.empty()) {
        const float *oldest = m_snake.front().point;
        const float d[3] = {point[0] - oldest[0], point[1] - oldest[1], point[2] - oldest[2]};
        if (std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) <= kSnakeStep)
            return;
    }
    m_snake.push_back({{point[0], point[1], point[2]}, time});
}

// Returns the unit vector from the newest sample to the oldest. Returns 0 when there are fewer
// than two samples or when the two coincide.
int CExtTrackEditor::GetSnake(float direction[3]) const
{
    if (m_snake.size() < 2)
        return 0;
    const float *oldest = m_snake.front().point, *newest = m_snake.back().point;
    float d[3] = {oldest[0] - newest[0], oldest[1] - newest[1], oldest[2] - newest[2]};
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (length <= 0.0f)
        return 0;
    for (int k = 0; k < 3; ++k)
        direction[k] = d[k] / length;
    return 1;
}
