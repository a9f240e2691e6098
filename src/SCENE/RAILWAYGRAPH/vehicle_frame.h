#pragma once

// The 4 x 4 matrices of a vehicle's frames, in the engine layout: row-major, mapping
// column vectors, translation in the last column.

// The frame that stands on an axle line: its axes u, v (MakePerpendicularBasis) and
// the direction as columns, the origin as translation. The direction is normalised;
// one too short to normalise (equal axle points) is taken as the model's forward
// axis (0, 0, 1), so the frame always has an inverse.
void BuildAxleFrame(const float origin[3], const float direction[3], float frame[4][4]);

// The inverse by cofactors and the determinant; false, inverse untouched, when the
// determinant is 0.
bool InvertMatrix(const float matrix[4][4], float inverse[4][4]);

// out = a x b; out may not alias a or b.
void MultiplyMatrix(const float a[4][4], const float b[4][4], float out[4][4]);

// out = matrix x (point, 1); out may not alias point.
void TransformPoint(const float matrix[4][4], const float point[3], float out[3]);

void SetIdentity(float matrix[4][4]);
