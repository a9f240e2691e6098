#pragma once

#include "COMMON/angles.h"

struct t_particle;

// Shared pieces of the effect kinds' emission and motion.

// The horizontal part (x, z) of a velocity tilted a random phi of up to 45 degrees
// from the vertical: horizontal x sin phi in a random direction. Answers cos phi.
float RandomTilt(float horizontal, float velocity[3]);
// A tilted velocity as RandomTilt, with vertical speed cos phi x random x vertical.
void RandomConeVelocity(float horizontal, float vertical, float velocity[3]);
// Normalises the vector unless it is nearly zero, then multiplies it by factor.
void NormalizeTimes(float vector[3], float factor);
// The particle starts at the point with the velocity, both also kept as its start.
void Launch(t_particle *particle, const float position[3], const float velocity[3]);
// Position = start + start velocity x age x speedFactor.
void MoveLinear(t_particle *particle, float age, float speedFactor = 1.0f);
// Alpha = fade x 255, clamped to 0..255; the colour's other bytes stay.
void SetAlphaFromFade(t_particle *particle);
// Lowers the alpha by amount, not below 0; the remaining alpha.
int FadeAlpha(t_particle *particle, float amount);
// Faded out or fallen below the ground plane.
bool IsSpent(const t_particle *particle);
// The entry of a five-entry table for the program's detail level (0 to 4).
int ForDetailLevel(const int (&byLevel)[5]);
