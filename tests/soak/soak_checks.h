#pragma once

class CApplication;
class CRailwayGraph;

// What must hold after every event of a soak; each check fails the current test.

// The railway's sections cover every piece exactly once, links between pieces are
// mutual, and the sections and trains keep their own invariants.
void CheckRailway(CRailwayGraph *graph);

// Once nothing is held and no dialog, chooser, open list or help screen is up, the
// camera and the UI are no longer locked.
void CheckLocksReleased(CApplication &app);

// The process's resident memory, in kB.
long ResidentKb();
