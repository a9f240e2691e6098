#pragma once

// Where a pick ray meets the horizontal plane y = height: (x, z) in hit. False, hit
// untouched, for a ray too close to parallel to the plane to meet it usefully.
bool MeetShapePlane(const float origin[3], const float direction[3], float height, float hit[2]);
