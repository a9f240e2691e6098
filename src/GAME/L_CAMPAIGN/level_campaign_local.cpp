/*
 * Shared helpers for level play: one fixed set of 3D sound parameters, sampling a piece's routes
 * into a flat point list, a distance test over such a list, and axle positions of a train's
 * vehicles. SamplePiecePoints fills the x, y, z triples that IsNearPoints later scans.
 * VehicleCentre and TrainEnds both place the train's vehicles first and then read the placements
 * the train holds, so both fail when that placement fails.
 */
#include "GAME/L_CAMPAIGN/level_campaign_local.h"

#include "MAIN/application.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/train.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSoundNearest = 100.0f;
constexpr float kSoundFarthest = 10000.0f;
constexpr float kSoundGain = 0.2f;
constexpr float kSoundValueA = 1.0f;
constexpr float kSoundValueB = 0.5f;
// Route samples lie at most this far apart.
constexpr double kSampleSpacing = 10.0;

}  // namespace

void PlayLevelSound(const char *file, const float position[3])
{
    g_App->Sound().PlaySound3D(file, position, kSoundNearest, kSoundFarthest, kSoundGain, kSoundValueA,
                               kSoundValueB);
}

void SamplePiecePoints(CBaseTrack *piece, std::vector<float> *points)
{
    points->clear();
    for (int route = 0; route < piece->GetNumRoutes(); ++route) {
        const double length = piece->GetRouteLength(route);
        // The step count is the route length over the spacing, rounded up and at least 1: a route
        // of 25 gives 3 steps, sampled at 0, 8.33, 16.67 and 25; a route of length 0 still gives
        // one step and its single point twice.
        const int steps = std::max(1, static_cast<int>(std::ceil(length / kSampleSpacing)));
        // The bound is inclusive, so both ends of every route are sampled.
        for (int i = 0; i <= steps; ++i) {
            double point[3];
            piece->GetRoutePoint(route, length * i / steps, point);
            for (double coordinate : point)
                points->push_back(static_cast<float>(coordinate));
        }
    }
}

bool IsNearPoints(const std::vector<float> &points, const float position[3], float distance)
{
    // Only whole triples are read, so one or two trailing floats are ignored; squared distances
    // avoid a square root, and the strict comparison means a point exactly at the distance does
    // not count.
    for (size_t i = 0; i + 2 < points.size(); i += 3) {
        const float dx = points[i] - position[0], dy = points[i + 1] - position[1], dz = points[i + 2] - position[2];
        if (dx * dx + dy * dy + dz * dz < distance * distance)
            return true;
    }
    return false;
}

bool VehicleCentre(CTrain *train, int vehicle, float centre[3])
{
    const int count = train->GetVehicles()->num();
    // The index is checked before placing, so an out-of-range vehicle returns false without
    // placing the train.
    if (vehicle < 0 || vehicle >= count || !train->PlaceVehicles(train->GetPlacements()))
        return false;
    const t_vehicle_placement &placement = train->GetPlacements()[vehicle];
    for (int k = 0; k < 3; ++k)
        centre[k] = static_cast<float>((placement.frontAxle[k] + placement.backAxle[k]) / 2.0);
    return true;
}

bool TrainEnds(CTrain *train, float front[3], float rear[3])
{
    const int count = train->GetVehicles()->num();
    // An empty train has no ends, and count - 1 below needs at least one vehicle.
    if (count == 0 || !train->PlaceVehicles(train->GetPlacements()))
        return false;
    const t_vehicle_placement *placements = train->GetPlacements();
    for (int k = 0; k < 3; ++k) {
        front[k] = static_cast<float>(placements[0].frontAxle[k]);
        rear[k] = static_cast<float>(placements[count - 1].backAxle[k]);
    }
    return true;
}
