// The game sound handler of CGameCampaign: the railway vehicles' idle and running
// loops while a simulation runs, and the one-shot sounds of the railway's reports.
// The sounds and the loop playing belong to each vehicle.

#include "GAME/game_campaign.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/graph_result.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/railway_simulation.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/scene.h"

#include <cmath>

namespace {

// A vehicle's sounds, in the order it loads them.
enum : int {
    SOUND_STANDING = 0,
    SOUND_SIGNAL1 = 1,
    SOUND_SIGNAL2 = 2,
    SOUND_BREAKING = 3,
    SOUND_SPEED1 = 4,  // the running loops, slowest first, to SOUND_SPEED4 = 7
    SOUND_COLLISION = 8,
};
constexpr int kNoLoop = -1;

// The running loop for a speed rounded to a multiple of 4: the lowest speed of each
// loop, fastest first; below them the standing loop.
struct t_speed_loop {
    float lowestSpeed;
    int loop;
};
constexpr t_speed_loop kSpeedLoops[] = {{30.0f, SOUND_SPEED1 + 3}, {25.0f, SOUND_SPEED1 + 2},
                                        {15.0f, SOUND_SPEED1 + 1}, {5.0f, SOUND_SPEED1}};
constexpr float kSpeedRounding = 4.0f;

int LoopForSpeed(float speed)
{
    const float rounded = std::floor(std::fabs(speed) / kSpeedRounding + 0.5f) * kSpeedRounding;
    for (const t_speed_loop &band : kSpeedLoops)
        if (rounded >= band.lowestSpeed)
            return band.loop;
    return SOUND_STANDING;
}

void PlayOnce(CRailwayVehicle *vehicle, int sound)
{
    if (t_sound_handle handle = vehicle->GetSound(sound))
        g_RailwayApp->PlaySound(handle, 1, 0);
}

// The sound once from the train's first locomotive, if it has one.
void PlayFromLocomotive(CTrain *train, int sound)
{
    if (CRailwayVehicle *locomotive = train->GetFirstLocomotive())
        PlayOnce(locomotive, sound);
}

template <typename Action> void ForEachVehicle(CTrain *train, Action action)
{
    for (t_list_node<CRailwayVehicle *> *node = FirstNode(train->GetVehicles()); node; node = node->next)
        action(node->item);
}

template <typename Action> void ForEachVehicle(CScene *scene, Action action)
{
    for (t_list_node<CTrain *> *node = FirstNode(scene->GetRailwayGraph()->GetTrains()); node; node = node->next)
        ForEachVehicle(node->item, action);
}

void StartIdleLoops(CRailwayVehicle *vehicle)
{
    vehicle->SetCurrentSound(kNoLoop);
    if (vehicle->IsLocomotive())
        PlayOnce(vehicle, SOUND_SIGNAL1);
    if (t_sound_handle standing = vehicle->GetSound(SOUND_STANDING)) {
        g_RailwayApp->PlaySound(standing, 1, 1);
        vehicle->SetCurrentSound(SOUND_STANDING);
    }
}

void StopAllLoops(CRailwayVehicle *vehicle)
{
    vehicle->StopSounds();
    vehicle->SetCurrentSound(kNoLoop);
}

void SwitchLoop(CRailwayVehicle *vehicle, int loop)
{
    if (vehicle->GetCurrentSound() == loop)
        return;
    if (vehicle->IsLocomotive())
        PlayOnce(vehicle, SOUND_SIGNAL1);
    if (vehicle->GetCurrentSound() != kNoLoop)
        g_RailwayApp->PlaySound(vehicle->GetSound(vehicle->GetCurrentSound()), 0, 0);
    t_sound_handle handle = vehicle->GetSound(loop);
    if (handle)
        g_RailwayApp->PlaySound(handle, 1, 1);
    vehicle->SetCurrentSound(handle ? loop : kNoLoop);
}

void RailwayReportSounds(const t_graph_result *result)
{
    ASSERT(result);
    CTrain *train = static_cast<CTrain *>(result->operand[0].pointer);
    switch (result->code) {
    case GRAPH_TRAIN_AHEAD:
        PlayFromLocomotive(train, SOUND_COLLISION);
        break;
    case GRAPH_SPEED_CHANGED: {
        // The report comes before the train takes its new speed (the third operand).
        const int loop = LoopForSpeed(result->operand[2].value);
        ForEachVehicle(train, [loop](CRailwayVehicle *vehicle) { SwitchLoop(vehicle, loop); });
        break;
    }
    case GRAPH_HARD_BRAKING:
        ForEachVehicle(train, [](CRailwayVehicle *vehicle) { PlayOnce(vehicle, SOUND_BREAKING); });
        break;
    case GRAPH_BRIDGE_OR_TUNNEL:
        PlayFromLocomotive(train, SOUND_SIGNAL2);
        break;
    default:
        break;
    }
}

}  // namespace

void CGameCampaign::OnSoundEvent(t_game_event *event)
{
    switch (event->code) {
    case GAMEEVENT_SIMULATION_STARTED:
        ForEachVehicle(m_scene, StartIdleLoops);
        break;
    case GAMEEVENT_SIMULATION_STOPPED:
        ForEachVehicle(m_scene, StopAllLoops);
        break;
    case GAMEEVENT_RAILWAY:
        RailwayReportSounds(static_cast<const t_graph_result *>(event->data));
        break;
    default:
        break;
    }
}
