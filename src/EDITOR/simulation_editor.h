#pragma once

#include "UI/ui_events.h"

class CUIToolbar;
struct t_input_event;

// The simulation panel: while it is active the application's railway simulation runs
// the scene being edited. A click starts, stops or reverses a single train, switches
// a free point or toggles a semaphore; two buttons start or stop every train. The
// current game module hears when the trains start (9) and stop (10). Main thread only.

// The panel's modes.
enum {
    SIMULATION_MODE_INACTIVE = 10000,
    SIMULATION_MODE_RUNNING = 10001,
};

// Builds the panel's toolbar "Simulation" (hidden) as a child of the editor's root
// toolbar.
CUIToolbar *CreateSimulationPanel();
// Forgets the panel's state; the toolbar goes with the root toolbar.
void DestroySimulationPanel();

// The shell's notifications {4, 5, 104} and the panel's buttons {102}.
void SimulationUICallback(t_event_notify *notify);
// Mouse buttons and Escape while the panel is active.
void SimulationInputEvent(const t_input_event *event);

// The mode (SIMULATION_MODE_*).
int GetSimulationMode();
