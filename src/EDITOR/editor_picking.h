#pragma once

class CBaseTrack;
class CRailwayGraph;

// What the editors' pointer meets in the scene being edited (the editor host's scene).

// The heights railway pieces lie at: ground level and the upper level.
constexpr float kTrackLevels[2] = {10.0f, 305.0f};

// The scene's railway graph; a scene always has one (assertion).
CRailwayGraph *EditorGraph();
// The pick ray through a point of the 1024 x 768 virtual screen, as far as the editors
// look: its start and the vector to its far end. False when the application has no ray.
bool EditorRay(int x, int y, float origin[3], float reach[3]);
// Where that ray first meets the terrain.
bool ScreenToTerrain(int x, int y, float hit[3]);
// The railway piece the ray picks, or null.
CBaseTrack *PickTrackUnder(int x, int y);
// Whether a train stands on the piece.
bool IsTrackOccupied(CBaseTrack *piece);
