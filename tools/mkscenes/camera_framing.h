#pragma once

#include <vector>

// A point of the scene the start camera must show: world x, y and z.
struct t_focus_point {
    float x;
    float y;
    float z;
};

// Where a start camera stands and looks so that the points (at least one) fill the
// game's view of 90 x 75 degrees, seen from the compass heading (degrees from +x
// towards +z) looking down a third of the way to straight down, with room to spare at
// the view's edges for what lies around the points.
void FrameFocusPoints(const std::vector<t_focus_point> &points, float headingDegrees, float eye[3],
                      float target[3]);
