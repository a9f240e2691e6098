#pragma once

// What the track editor's files share: the panel's state and the steps that more than
// one event takes.

#include "EDITOR/panel_delete_switch.h"
#include "EDITOR/track_editor.h"

#include <cstdint>
#include <string>

class CBaseTrack;
class CUIComboButton;
struct t_frame_callback;

// Where a picked-up piece stood, to put it back when its new place is refused; a
// bridge, tunnel or expandable piece also keeps the two points of its shape.
struct t_track_placement {
    float matrix[4][4];
    std::string name;
    int32_t markerType;
    float shapeFrom[3];
    float shapeTo[3];
};

struct t_track_panel : t_deleting_panel {
    t_track_panel() { mode = TRACK_MODE_INACTIVE; }
    CUIComboButton *category = nullptr;  // the list button pressed last since activation
    int categoryId = -1;
    CBaseTrack *piece = nullptr;         // being moved or turned
    int existed = 0;                     // the piece was picked up, not just placed
    t_track_placement saved = {};
    float workHeight = 0.0f;             // of the plane mouse points are taken in
    int lastX = 0, lastY = 0;            // the pointer at the last move
    float pivot[3] = {};                 // the end farthest from the grab
    int grabEnd = 0;                     // the end nearest the grab
    t_frame_callback *overlay = nullptr;
};
extern t_track_panel g_TrackPanel;

// The help texts.
extern const char *const kTrackHelpIdle;

// Delete mode off: the Delete button up, mode idle, the idle help.
void LeaveTrackDeleteMode();

// Mouse buttons and moves (the gestures).
void TrackButtonDown(const t_input_event &event);
void TrackMouseMove();
// Ends a move or turn as releasing the button does: the camera unlocked, the overlay
// gone, the piece re-placed and, when it collides, put back or removed; mode idle.
// Nothing outside a gesture.
void FinishTrackGesture();
