#pragma once

// What the editors ask of the view: which of the two views is showing, where a point of
// the map overlay lies on the ground, and whether the player is dragging the camera.
// They read the running application (g_App), which must exist.

// The scale the map overlay is drawn at: world units per screen pixel.
constexpr float kMapViewScale = 13.0f;

// True while the map overlay (key M) covers the 3D view.
bool IsMapView();
// True while the 3D view shows without the map.
bool IsPerspectiveView();
// The ground (x, z) under a point of the virtual 1024 x 768 screen as the map overlay
// shows it: centred on the camera, its horizontal heading pointing up.
void VirtualToMapView(float virtualX, float virtualY, float *x, float *z);
// True while a mouse drag turns or pans the camera.
bool IsCameraDragging();
