// The track editor's mouse gestures: delete, place, pick up to move or turn, the move
// or turn itself, and its end, where a colliding piece is undone.

#include "EDITOR/editor_host.h"
#include "EDITOR/editor_picking.h"
#include "EDITOR/panel_shared.h"
#include "EDITOR/track_catalog.h"
#include "EDITOR/track_editor_local.h"

#include "COMMON/reporters.h"
#include "INPUT/input_event.h"
#include "OS/app_services.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/bridge_track.h"
#include "SCENE/RAILWAYGRAPH/catalog_track.h"
#include "SCENE/RAILWAYGRAPH/expandable_track.h"
#include "SCENE/RAILWAYGRAPH/graph_result.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/track_math.h"
#include "SCENE/RAILWAYGRAPH/tunnel_track.h"
#include "SCENE/scene.h"
#include "UI/ui_combo_button.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const char *const kHelpMoving = "Railway movement - hold left button and drag the mouse. If the railway cannot be "
                                "moved to a location, a red box appears.";
const char *const kHelpTurnSpecial = "Railway rotation & enlargement : hold left mouse button and move the mouse to "
                                     "define the rotation angle and length of railway";
const char *const kHelpTurnNew = "Railway rotation - hold left mouse button and move mouse to define rotation angle";
const char *const kHelpTurnPicked =
    "Railway rotation - hold right mouse button and move mouse to define rotation angle";
const char *const kErrorColliding = "Railway colliding with another railway or with terrain is not allowed";
const char *const kErrorOccupied =
    "There's a train on the railway.  You cannot perform any operation until the train is removed";
const char *const kErrorNotRemoved = "Railway cannot be removed.";
const char *const kErrorNoRailway = "No railway is selected";
const char *const kErrorLevel = "Cannot place railway on that level of terrain elevation";
const char *const kErrorSelect = "Select railway to work with";

// Caps the dot product in TrackTurnAngle so rounding after normalising never hands acos a value
// outside [-1, 1]. It also keeps each turn's size between about 0.0141 rad (acos 0.9999) and pi
// minus that.
constexpr float kLargestCosine = 0.9999f;

// ShapeKind tests bridge, then tunnel, then expandable, so a piece that answers yes to more than
// one query takes the first kind.
enum { SHAPE_NONE, SHAPE_BRIDGE, SHAPE_TUNNEL, SHAPE_EXPANDABLE };

t_track_panel &Panel()
{
    return g_TrackPanel;
}

int ShapeKind(CBaseTrack *piece)
{
    if (piece->IsBridge())
        return SHAPE_BRIDGE;
    if (piece->IsTunnel())
        return SHAPE_TUNNEL;
    if (piece->IsExpandable())
        return SHAPE_EXPANDABLE;
    return SHAPE_NONE;
}

// Fills from/to only for the three special kinds; for a plain piece both arrays keep whatever they
// held before.
void ReadShape(CBaseTrack *piece, float from[3], float to[3])
{
    switch (ShapeKind(piece)) {
    case SHAPE_BRIDGE:
        static_cast<CBridgeTrack *>(piece)->GetEndPoints(from, to);
        break;
    case SHAPE_TUNNEL:
        static_cast<CTunnelTrack *>(piece)->GetEndPoints(from, to);
        break;
    case SHAPE_EXPANDABLE:
        static_cast<CExpandableTrack *>(piece)->GetEndPoints(from, to);
        break;
    default:
        break;
    }
}

// Each special kind is reshaped through its own graph edit call. Plain pieces are left alone here
// and are turned by RotateTrack in TurnPieceTo instead.
void LayShape(CBaseTrack *piece, const float from[3], const float to[3])
{
    CRailwayGraph *graph = EditorGraph();
    switch (ShapeKind(piece)) {
    case SHAPE_BRIDGE:
        graph->EditSpecialTrack1(piece, from, to);
        break;
    case SHAPE_TUNNEL:
        graph->EditSpecialTrack2(piece, from, to);
        break;
    case SHAPE_EXPANDABLE:
        graph->EditSpecialTrack3(piece, from, to);
        break;
    default:
        break;
    }
}

bool Ray(int x, int y, float origin[3], float direction[3])
{
    return g_AppServices->ScreenToRay(x, y, origin, direction) != 0;
}

// Where the ray through the point meets the level plane at the height, in front.
bool ScreenToPlane(int x, int y, float height, float point[3])
{
    // Rays nearly parallel to the plane (|dy| below kShortestVector) are refused, since t would
    // blow up. A negative t means the plane lies behind the eye. Example: origin y 100, direction
    // y -0.5, height 0 gives t 200. The y is then set exactly to height so that rounding cannot
    // drift it.
    float origin[3], direction[3];
    if (!Ray(x, y, origin, direction) || std::fabs(direction[1]) < kShortestVector)
        return false;
    const float t = (height - origin[1]) / direction[1];
    if (t < 0.0f)
        return false;
    for (int k = 0; k < 3; ++k)
        point[k] = origin[k] + direction[k] * t;
    point[1] = height;
    return true;
}

void SavePlacement(CBaseTrack *piece)
{
    // Stores all that Recreate needs to lay the piece again: matrix, catalogue name, marker type
    // and, for special pieces, the two end points.
    t_track_placement &saved = Panel().saved;
    piece->GetMatrix(saved.matrix);
    saved.name = piece->GetCatalogTrack()->GetName();
    saved.markerType = piece->GetMarkerType();
    ReadShape(piece, saved.shapeFrom, saved.shapeTo);
}

void RemovePiece(CBaseTrack *piece)
{
    t_graph_result result;
    // The graph's result is discarded; this is used only where the removal is expected to succeed.
    const int removed = EditorGraph()->RemoveTrack(piece, &result);
    ASSERT(removed);
}

// The piece made again where it was saved, with its marker and shape.
CBaseTrack *Recreate(int connect)
{
    const t_track_placement &saved = Panel().saved;
    // connect goes straight to CreateTrackAt. PickUp passes 0 for a move and 1 for a turn, and
    // FinishTrackGesture passes 1 when it restores a rejected piece.
    CBaseTrack *piece = EditorGraph()->CreateTrackAt(saved.name.c_str(), saved.matrix, saved.markerType, connect);
    ASSERT(piece);
    LayShape(piece, saved.shapeFrom, saved.shapeTo);
    return piece;
}

// The picked-up piece is taken out and laid again, free of its neighbours.
void PickUp(CBaseTrack *piece, int connect)
{
    // The placement must be saved before the piece is removed, because the pointer is gone
    // afterwards. existed = 1 tells FinishTrackGesture to lay the piece back at this saved place
    // if the new spot collides.
    SavePlacement(piece);
    Panel().existed = 1;
    RemovePiece(piece);
    EditorScene()->BuildTrackGeometry(0);
    Panel().piece = Recreate(connect);
}

void StartGesture(int mode)
{
    // Only one gesture overlay may exist; FinishTrackGesture removes it and unlocks the camera,
    // which stays locked so the drag does not move the view.
    ASSERT(!Panel().overlay);
    Panel().overlay = EditorHost().AddFrameCallback(TrackOverlayCallback, nullptr);
    Panel().mode = mode;
    EditorHost().LockCamera(1);
}

void FindPivot(const float grab[3])
{
    // The graph picks, from the grab point, which end is grabbed (grabEnd) and the point the piece
    // turns about (pivot).
    EditorGraph()->FindTrackEnds(Panel().piece, grab, &Panel().grabEnd, Panel().pivot);
}

// The end of the piece that is joined to the railway; -1 when none is.
int JoinedEnd(CBaseTrack *piece)
{
    // Returns the first linked end in index order.
    for (int end = 0; end < piece->GetNumEnds(); ++end)
        if (piece->GetEnd(end)->linkedTrack)
            return end;
    return -1;
}

// A piece laid at a free end joins it with the end nearest the click. Turned about its
// farthest end, that joined end would swing away and the piece come loose; it turns
// about the joint instead, its farthest end following the pointer.
void TurnAboutJoint(int joined)
{
    CBaseTrack *piece = Panel().piece;
    const float *joint = piece->GetEnd(joined)->position;
    std::copy(joint, joint + 3, Panel().pivot);
    // Starting at -1 lets even the joint itself (distance 0) be taken, so grabEnd is always set.
    // Distances are squared and in the xz plane only, and the strict > keeps the lower index on a
    // tie. Example: ends at 0 and 10 from the joint give grabEnd = the second.
    float farthestDistance = -1.0f;
    for (int end = 0; end < piece->GetNumEnds(); ++end) {
        const float *position = piece->GetEnd(end)->position;
        const float dx = position[0] - joint[0], dz = position[2] - joint[2];
        if (dx * dx + dz * dz > farthestDistance) {
            farthestDistance = dx * dx + dz * dz;
            Panel().grabEnd = end;
        }
    }
}

void DeleteTrackAt(int x, int y)
{
    CBaseTrack *piece = PickTrackUnder(x, y);
    if (!piece)
        return;
    t_graph_result result;
    if (EditorGraph()->RemoveTrack(piece, &result)) {
        // The removed piece may have been the panel's current piece, so the pointer is cleared.
        Panel().piece = nullptr;
        EditorScene()->BuildTrackGeometry(0);
    } else {
        ShowHelp(kErrorNotRemoved);
    }
}

void PickUpToMove(CBaseTrack *piece, int x, int y)
{
    // Checked before anything changes, so an occupied piece is left exactly as it was.
    if (IsTrackOccupied(piece)) {
        ShowHelp(kErrorOccupied);
        return;
    }
    // The move runs on the level plane at the piece's own height.
    Panel().workHeight = piece->GetHeight();
    PickUp(piece, 0);
    StartGesture(TRACK_MODE_MOVING);
    ShowHelp(kHelpMoving);
    // TrackMouseMove projects this pointer and the next one onto that plane and moves the piece by
    // the difference.
    Panel().lastX = x;
    Panel().lastY = y;
}

void PlaceNew(int x, int y)
{
    float hit[3];
    if (!ScreenToTerrain(x, y, hit))
        return;
    float level;
    if (!SnapTrackLevel(hit[0], hit[2], &level)) {
        ShowHelp(kErrorLevel);
        return;
    }
    CUIComboButton *category = Panel().category;
    // With no category combo, or no catalogue name for the selected item, nothing is created.
    const char *name = category ? TrackItemName(Panel().categoryId, category->GetSelected()) : nullptr;
    if (!name) {
        ShowHelp(kErrorNoRailway);
        return;
    }
    // Identity rotation with the translation in the fourth column: the piece stands at the terrain
    // hit, lifted to the snapped level.
    const float matrix[4][4] = {{1, 0, 0, hit[0]}, {0, 1, 0, level}, {0, 0, 1, hit[2]}, {0, 0, 0, 1}};
    CBaseTrack *piece = EditorGraph()->CreateTrackAt(name, matrix, -1, 1);
    if (!piece) {
        // The catalogue is data: a missing entry is told, not fatal.
        EditorHost().ShowMessage(0, ("Track catalogue has no piece \"" + std::string(name) + "\"").c_str());
        return;
    }
    Panel().piece = piece;
    Panel().existed = 0;
    Panel().workHeight = level;
    // For a special piece its current ends become the saved shape, so TurnPieceTo keeps shapeFrom
    // fixed and moves the other end to the pointer.
    const bool special = ShapeKind(piece) != SHAPE_NONE;
    if (special)
        ReadShape(piece, Panel().saved.shapeFrom, Panel().saved.shapeTo);
    ShowHelp(special ? kHelpTurnSpecial : kHelpTurnNew);
    StartGesture(TRACK_MODE_TURNING);
    const float grab[3] = {hit[0], level, hit[2]};
    // A piece that came out joined turns about its joint; a free one gets its pivot from the click
    // point.
    const int joined = JoinedEnd(piece);
    if (joined >= 0)
        TurnAboutJoint(joined);
    else
        FindPivot(grab);
    // A zero-angle turn about the chosen pivot, so the piece goes through RotateTrack once before
    // the pointer has moved.
    EditorGraph()->RotateTrack(piece, Panel().pivot, 0.0f);
}

void PickUpToTurn(int x, int y)
{
    CBaseTrack *piece = PickTrackUnder(x, y);
    // A missing piece and an occupied one get the same message.
    if (!piece || IsTrackOccupied(piece)) {
        ShowHelp(kErrorSelect);
        return;
    }
    const float height = piece->GetHeight();
    float ground[3];
    // Projected before PickUp, so a failed projection leaves the piece untouched.
    if (!ScreenToPlane(x, y, height, ground))
        return;
    Panel().workHeight = height;
    PickUp(piece, 1);
    const bool special = ShapeKind(Panel().piece) != SHAPE_NONE;
    ShowHelp(special ? kHelpTurnSpecial : kHelpTurnPicked);
    StartGesture(TRACK_MODE_TURNING);
    FindPivot(ground);
    // The special shape runs from the pivot to the grabbed end, so the first move keeps the pivot
    // end fixed and drags the other end.
    if (special) {
        std::copy(Panel().pivot, Panel().pivot + 3, Panel().saved.shapeFrom);
        const float *end = Panel().piece->GetEnd(Panel().grabEnd)->position;
        std::copy(end, end + 3, Panel().saved.shapeTo);
    }
}

void TurnPieceTo(const float point[3])
{
    CBaseTrack *piece = Panel().piece;
    if (ShapeKind(piece) != SHAPE_NONE) {
        LayShape(piece, Panel().saved.shapeFrom, point);
        return;
    }
    const float *pivot = Panel().pivot;
    const float *end = piece->GetEnd(Panel().grabEnd)->position;
    // e is taken from where the grabbed end lies now, so the angle is what remains between that
    // end and the pointer. m uses workHeight, not the pointer's y.
    const float e[3] = {end[0] - pivot[0], end[1] - pivot[1], end[2] - pivot[2]};
    const float m[3] = {point[0] - pivot[0], Panel().workHeight - pivot[1], point[2] - pivot[2]};
    EditorGraph()->RotateTrack(piece, pivot, TrackTurnAngle(e, m));
}

}  // namespace

// The angle comes from the clamped dot product of the two normalised vectors. Its sign comes from
// m.x*e.z - m.z*e.x: a value of zero or more gives a negative angle. Example: e (1,0,0) and m
// (0,0,1) give dot 0, angle pi/2, and the sign term is -1, so the result is +pi/2.
float TrackTurnAngle(const float e[3], const float m[3])
{
    float a[3] = {e[0], e[1], e[2]};
    float b[3] = {m[0], m[1], m[2]};
    NormaliseIfLong(a);
    NormaliseIfLong(b);
    const float cosine = std::clamp(a[0] * b[0] + a[1] * b[1] + a[2] * b[2], -kLargestCosine, kLargestCosine);
    const float angle = std::acos(cosine);
    return m[0] * e[2] - m[2] * e[0] >= 0.0f ? -angle : angle;
}

void TrackButtonDown(const t_input_event &event)
{
    IEditorHost &host = EditorHost();
    const int mode = Panel().mode;
    // Ignored over the toolbar, with Ctrl held, or while a move or turn is under way.
    if (host.IsPointerOverToolbar() || host.IsCtrlDown() || (mode != TRACK_MODE_IDLE && mode != TRACK_MODE_DELETE))
        return;
    int x, y;
    host.GetPointer(&x, &y);
    if (mode == TRACK_MODE_DELETE) {
        if (event.button & kLeftButton) {
            DeleteTrackAt(x, y);
        } else if (event.button & kRightButton) {
            LeaveTrackDeleteMode();
        }
        return;
    }
    // Left on a piece picks it up to move; left on empty ground places a new piece; right picks a
    // piece up to turn.
    if (event.button & kLeftButton) {
        if (CBaseTrack *piece = PickTrackUnder(x, y))
            PickUpToMove(piece, x, y);
        else
            PlaceNew(x, y);
    } else if (event.button & kRightButton) {
        PickUpToTurn(x, y);
    }
}

void TrackMouseMove()
{
    int x, y;
    EditorHost().GetPointer(&x, &y);
    const float height = Panel().workHeight;
    if (Panel().mode == TRACK_MODE_MOVING) {
        float from[3], to[3];
        // Both points lie on the same plane and only the x and z difference is passed on. If
        // either projection fails, lastX and lastY stay put, so the next move is measured from the
        // older point.
        if (!ScreenToPlane(Panel().lastX, Panel().lastY, height, from) || !ScreenToPlane(x, y, height, to))
            return;
        EditorGraph()->MoveTrack(Panel().piece, to[0] - from[0], to[2] - from[2]);
        Panel().lastX = x;
        Panel().lastY = y;
    } else if (Panel().mode == TRACK_MODE_TURNING) {
        float point[3];
        if (ScreenToPlane(x, y, height, point))
            TurnPieceTo(point);
    }
}

void FinishTrackGesture()
{
    t_track_panel &panel = Panel();
    // Only move and turn gestures end here; other modes return without touching the overlay.
    if (panel.mode != TRACK_MODE_MOVING && panel.mode != TRACK_MODE_TURNING)
        return;
    IEditorHost &host = EditorHost();
    host.LockCamera(0);
    ASSERT(panel.overlay);
    host.RemoveFrameCallback(panel.overlay);
    panel.overlay = nullptr;
    CRailwayGraph *graph = EditorGraph();
    graph->UpdateTrack(panel.piece, 1);
    // A colliding piece is removed. If it was picked up, it is laid again at its saved place; a
    // newly placed piece simply vanishes.
    if (graph->TestPlacement(panel.piece, EditorScene())) {
        ShowHelp(kTrackHelpIdle);
    } else {
        ShowHelp(kErrorColliding);
        RemovePiece(panel.piece);
        if (panel.existed)
            Recreate(1);
    }
    panel.mode = TRACK_MODE_IDLE;
    // The gesture is over in every case: no current piece, and the track geometry is rebuilt.
    panel.piece = nullptr;
    EditorScene()->BuildTrackGeometry(0);
}
