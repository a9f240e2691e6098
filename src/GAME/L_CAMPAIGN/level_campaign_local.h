#pragma once

// What level play's own files share: the rules' numbers and a few helpers on trains
// and pieces.

#include "GAME/L_CAMPAIGN/level_campaign.h"

#include <vector>

class CBaseTrack;
class CTrain;

// Distances at which a train's end counts as at a piece, and a Builder's track end as
// at a removed piece.
constexpr float kNearPieceDistance = 30.0f;
// The seconds a game effect shows, a bomber's fuse, a teleport's activation.
constexpr float kEffectSeconds = 1.8f;
constexpr float kBomberFuseSeconds = 0.5f;
constexpr float kTeleportActivationSeconds = 5.0f;
// The first step of a simulation switched on by the level.
constexpr float kFirstSimulationStep = 0.005f;
// Repulsing trains and the stones' effect shake the camera nearer than this, for this
// long, less with the distance.
constexpr float kShakeDistance = 2000.0f;
constexpr float kShakeSeconds = 0.6f;
// The water's height with no water risen.
constexpr float kBaseWaterLevel = -100.0f;
// Pick rays and the hover ray reach this far.
constexpr float kLevelRayLength = 99999.0f;

// Every positional sound of level play: heard from 100 to 10000, gain 0.2, then the
// emitter's two further values.
void PlayLevelSound(const char *file, const float position[3]);

// Points along every route of the piece, at most 10 apart, ends included (x, y, z
// after each other).
void SamplePiecePoints(CBaseTrack *piece, std::vector<float> *points);
// Whether a point of the list lies closer than the distance to the position.
bool IsNearPoints(const std::vector<float> &points, const float position[3], float distance);

// The midpoint of the vehicle's axles; false when the train stands on no track.
bool VehicleCentre(CTrain *train, int vehicle, float centre[3]);
// The front axle of the first vehicle and the back axle of the last: the train's two
// ends; false when the train stands on no track.
bool TrainEnds(CTrain *train, float front[3], float rear[3]);
