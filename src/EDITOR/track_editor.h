#pragma once

#include "UI/ui_events.h"

class CUIToolbar;
struct t_input_event;

// The track editor panel: pieces of four catalogue categories are placed on the ground
// at the two track levels, turned (bridges, tunnels and expandable pieces stretched)
// while a mouse button is held, picked up to be moved or turned, deleted one by one or
// all at once. A gesture whose piece ends up colliding is undone. Every change goes
// through the scene's railway graph. Main thread only.

// The panel's tool modes.
enum {
    TRACK_MODE_INACTIVE = 6000,
    TRACK_MODE_IDLE = 6001,
    TRACK_MODE_MOVING = 6002,
    TRACK_MODE_TURNING = 6003,
    TRACK_MODE_DELETE = 6004,
    TRACK_MODE_CLEAR_ALL = 6005,
};

// Builds the panel's toolbar "Track editor" (hidden) as a child of the editor's root
// toolbar, and its clear-all dialog.
CUIToolbar *CreateTrackEditor();
// Deletes the clear-all dialog and forgets the panel's state; the toolbar goes with
// the root toolbar.
void DestroyTrackEditor();

// The shell's notifications {4, 5, 104} and the panel's buttons {102}.
void TrackEditorUICallback(t_event_notify *notify);
// Mouse buttons, moves and keys while the panel is active.
void TrackEditorInputEvent(const t_input_event *event);
// The clear-all dialog's answer: 0 ("Yes") clears the railway; every answer closes it.
int TrackEditorResetAnswer(int answer);
// Each frame while a piece is moved or turned: a red box around it while it may not
// stand where it is.
void TrackOverlayCallback(void *context);

// 1 when the terrain at (x, z) lies within 20 of a track level (10 or 305), with the
// nearer level (10 on a tie); otherwise 0 with 10.
int SnapTrackLevel(float x, float z, float *level);

// The tool mode (TRACK_MODE_*).
int GetTrackEditorMode();

// The signed angle that turns a piece about its pivot so that its grab end, at e from
// the pivot, points along m: each vector is normalised when it is at least 0.00001
// long, the cosine is kept within +-0.9999, and the angle is negative when
// m.x e.z - m.z e.x >= 0.
float TrackTurnAngle(const float e[3], const float m[3]);
