#pragma once

#include "UI/ui_events.h"

class CUIToolbar;
struct t_input_event;

// The campaign editor panel: a left click gives the railway piece under the pointer the
// game function chosen in the panel (a bridge lifetime, hidden railway, a teleport of a
// colour, the destination gate or an obstacle) as its marker, or takes it off again
// with a second identical click; delete mode takes a piece's marker off, and the
// clear-all dialog every marker. The pieces themselves stay. Main thread only.

// The panel's modes.
enum {
    CAMPAIGN_MODE_INACTIVE = 9000,
    CAMPAIGN_MODE_ASSIGNING = 9001,
    CAMPAIGN_MODE_DELETE = 9002,
    CAMPAIGN_MODE_CLEAR_ALL = 9003,
};

// Builds the panel's toolbar "Edit campaigns" (hidden) as a child of the editor's root
// toolbar, and its clear-all dialog.
CUIToolbar *CreateCampaignEditor();
// Deletes the clear-all dialog and forgets the panel's state; the toolbar goes with
// the root toolbar.
void DestroyCampaignEditor();

// The shell's notifications {4, 5, 104} and the panel's buttons and list items {102}.
void CampaignEditorUICallback(t_event_notify *notify);
// Mouse buttons and keys while the panel is active.
void CampaignEditorInputEvent(const t_input_event *event);
// The clear-all dialog's answer: 0 ("Yes") takes every marker off; every answer
// closes it.
int CampaignEditorResetAnswer(int answer);

// The mode (CAMPAIGN_MODE_*).
int GetCampaignEditorMode();
