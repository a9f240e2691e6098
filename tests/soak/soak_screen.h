#pragma once

#include <vector>

class CApplication;

// A point worth clicking, in the virtual screen.
struct t_soak_target {
    int x;
    int y;
};

// What a person could click now, from the widgets' own rectangles: the items of the
// modal dialog when one is open; else the chooser's widgets when it is open; else the
// active widgets of the tree the current widget belongs to (the active toolbar, its
// open lists, a campaign screen).
std::vector<t_soak_target> ClickTargets(CApplication &app);
