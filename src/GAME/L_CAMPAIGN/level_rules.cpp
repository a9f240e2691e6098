// The rules that run by themselves: the clock, the rising water and drowning, the
// timers of each frame, trains leaving the level, winning and losing, pausing, and
// the game effects.

#include "GAME/L_CAMPAIGN/level_campaign.h"

#include "GAME/L_CAMPAIGN/intro_tour.h"
#include "GAME/L_CAMPAIGN/level_campaign_local.h"
#include "GAME/L_CAMPAIGN/level_toolbar.h"
#include "GAME/L_CAMPAIGN/level_tutorial.h"
#include "GAME/level_signature.h"
#include "MAIN/application.h"

#include "COMMON/camera.h"
#include "COMMON/reporters.h"
#include "SCENE/FX/gr_fx.h"
#include "SCENE/FX/particle_effect.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/level_items.h"
#include "SCENE/scene.h"

#include <algorithm>
#include <cmath>

namespace {

// A teleport grows from this size to this size plus the growth while it activates.
constexpr float kTeleportStartSize = 31.25f;
// A teleport starts at 31.25 and reaches 31.25 + 93.75 = 125 when fully active.
constexpr float kTeleportGrowth = 93.75f;
// How hard the stones' effect shakes the camera, less with the distance.
constexpr float kStonesShakeAmplitude = 40.0f;
// The shake strength is 40 − 0.02 × distance, so a blast 500 units away shakes with 30.
constexpr float kStonesShakeFalloff = 0.02f;
// The retirement flight flies to the lost train in steps of this many seconds.
constexpr float kRetireFlightStep = 1.0f;

// Each game effect: its sound and the particle effect at each vehicle.
struct t_game_effect {
    const char *sound;
    // This points to a CGrFx member that creates one particle effect. PlayGameEffect calls it with
    // a null argument.
    CParticleEffect *(CGrFx::*make)(void *spare);
};
// The table is indexed by effect code, so its order must match the EFFECT_ codes one for one.
const t_game_effect kGameEffects[EFFECT_COUNT] = {
    {"DATA\\SOUNDS\\GAME\\action_success.wav", &CGrFx::NewSphere},
    {"DATA\\SOUNDS\\GAME\\train_derailed.wav", &CGrFx::NewPuff},
    {"DATA\\SOUNDS\\GAME\\train_derailed_stones.wav", &CGrFx::NewExplosion},
    {"DATA\\SOUNDS\\GAME\\train_saved.wav", &CGrFx::NewFireworks},
    {"DATA\\SOUNDS\\GAME\\train_explode.wav", &CGrFx::NewExplosion},
    {"DATA\\SOUNDS\\GAME\\teleport_success.wav", &CGrFx::NewTeleport},
    {"DATA\\SOUNDS\\GAME\\teleport_not_success.wav", &CGrFx::NewPuff},
    {"DATA\\SOUNDS\\GAME\\bridge_destroyed.wav", &CGrFx::NewExplosion},
    {"DATA\\SOUNDS\\GAME\\train_derailed_water.wav", &CGrFx::NewPuff},
};

float DistanceFromCamera(const float point[3])
{
    float eye[3];
    g_App->Camera().GetCamera().GetPosition(eye);
    const float dx = point[0] - eye[0], dy = point[1] - eye[1], dz = point[2] - eye[2];
    // This is the straight-line distance from the camera's eye to the point.
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void CLevelCampaign::UpdateRules(float time)
{
    // A level with a time limit waits for the player's first order.
    if (g_LevelItems.timeSet && !m_clockRunning)
        return;
    // The steps run in order: transfers, drowning, pending checks, rebuilt markers, piece removal,
    // and the water level last.
    UpdateTransfers(time);
    if (g_LevelItems.waterSet)
        UpdateDrowning(time);
    UpdatePendingChecks(time);
    UpdateRebuiltMarkers();
    RemovePiecesInGame();
    // The water is raised after drowning is checked, so this frame's drowning test compares
    // against the previous frame's water level.
    UpdateWater();
}

void CLevelCampaign::UpdateRailway(float time)
{
    UpdateTimers(m_scene->GetRailwayGraph(), time);
}

// Without a positive time limit there is nothing to rise over: the water stays down.
void CLevelCampaign::UpdateWater()
{
    if (!g_LevelItems.waterSet || !m_clockRunning || g_LevelItems.time <= 0)
        return;
    const float limit = static_cast<float>(g_LevelItems.time);
    // The water rises linearly from kBaseWaterLevel to kBaseWaterLevel + water as the clock runs
    // out. With a limit of 100, 25 left and water 40, the level is 0.75 × 40 = 30 above the base.
    SetWaterLevel((1.0f - m_timeLeft / limit) * static_cast<float>(g_LevelItems.water) + kBaseWaterLevel);
}

void CLevelCampaign::UpdateDrowning(float time)
{
    // The drowned trains are collected first and retired afterwards, so both record lists are
    // walked before any train's state changes.
    std::vector<CTrain *> drowned;
    for (auto *list : {&m_trainsToSaveList, &m_serviceTrains})
        for (const auto &record : *list)
            if (record->function != FUNCTION_RETIRED && record->height < GetWaterLevel())
                drowned.push_back(record->train);
    for (CTrain *train : drowned) {
        PlayGameEffect(train, time, EFFECT_DROWNED, 0);
        // The lost flag is set, so a drowned train that was to be saved ends the level as lost.
        RetireTrain(train, 1);
    }
}

void CLevelCampaign::UpdateTimers(CRailwayGraph *graph, float time)
{
    ASSERT(graph);
    // The clock, fuses, teleport growth and the tutorial wait advance only while the level runs
    // and is not over. Retired trains and expired effects are cleared in every call.
    if (!m_stopped && !m_levelOver) {
        if (m_clockRunning) {
            const float elapsed = time - m_clockLast;
            // When the time left is not more than the time elapsed since the last tick, the level
            // is lost. For example, 0.5 s left with 0.6 s elapsed loses.
            if (m_timeLeft <= elapsed) {
                LoseByTime();
            } else {
                m_timeLeft -= elapsed;
                m_clockLast = time;
            }
        }
        // The fuses: a bomber explodes where it stands.
        std::vector<CTrain *> exploded;
        // Exploded trains are collected first, because RemoveTrain erases their records from
        // m_serviceTrains through ForgetTrain.
        for (const auto &record : m_serviceTrains) {
            if (!record->timerActive)
                continue;
            record->timerLeft -= time - record->timerLast;
            record->timerLast = time;
            if (record->timerLeft <= 0.0f) {
                record->timerActive = 0;
                exploded.push_back(record->train);
            }
        }
        for (CTrain *train : exploded) {
            PlayGameEffect(train, time, EFFECT_STONES, 0);
            RemoveTrain(train);
        }
        for (auto it = m_teleportAnimations.begin(); it != m_teleportAnimations.end();) {
            const float remaining = it->duration - (time - it->start);
            const bool done = remaining <= 0.0f;
            // The growth fraction is 1 − remaining / kTeleportActivationSeconds. Half the time
            // remaining gives 0.5, which is a size of 31.25 + 46.875 = 78.125.
            const float grown = done ? 1.0f : 1.0f - remaining / kTeleportActivationSeconds;
            graph->UpdateMarker(it->teleport, grown * kTeleportGrowth + kTeleportStartSize);
            // erase returns the next element, so the loop advances only when the animation is
            // kept.
            it = done ? m_teleportAnimations.erase(it) : it + 1;
        }
        m_tutorialScript->UpdateWait(time);
    }
    // Every train in m_retired is added with a nonzero state, so each one is removed from the
    // graph on the next call.
    RemoveRetiredTrains();
    CGrFx *effects = m_scene->GetEffects();
    // An effect is dropped once its duration has passed since it started. It is taken out of CGrFx
    // only when the scene has effects.
    for (auto it = m_timedEffects.begin(); it != m_timedEffects.end();) {
        if (time - it->start < it->duration) {
            ++it;
            continue;
        }
        if (effects && it->effect)
            effects->Remove(it->effect);
        it = m_timedEffects.erase(it);
    }
}

void CLevelCampaign::LoseByTime()
{
    m_levelOver = 1;
    // Stopping the clock keeps the water and the timer from moving after the loss.
    m_clockRunning = 0;
    ReportOutcome(GAMEEVENT_LEVEL_LOST);
}

void CLevelCampaign::Win(CTrain *train, float time)
{
    // Every saved train counts down the trains still to save. For example, 2 goes to 1 with no
    // outcome, and 1 goes to 0 and wins.
    if (--m_trainsToSave == 0) {
        m_levelOver = 1;
        // Only the level with index 0 writes signature.dat into its level directory on winning.
        if (m_levelIndex == 0) {
            const std::string directory = LevelDirectory();
            WriteLevelSignature(directory.c_str(), (directory + "signature.dat").c_str());
        }
        ReportOutcome(GAMEEVENT_LEVEL_WON);
    }
    // Whether the level is won or not, the saved train gets the fireworks effect and is retired
    // without being lost.
    PlayGameEffect(train, time, EFFECT_SAVED, 0);
    RetireTrain(train, 0);
}

void CLevelCampaign::RetireTrain(CTrain *train, int lost)
{
    // The flag is set before the duplicate check, so it is set again even for a train that is
    // already retired.
    train->SetGameFlag(0, 0);
    for (const t_retired_train &retired : m_retired)
        if (retired.train == train)
            return;
    const float now = g_App->GameTime();
    // The train is queued with state 1, which makes RemoveRetiredTrains delete it in the next
    // UpdateTimers call.
    m_retired.push_back({1, now, train});
    if (t_train_record *record = FindRecord(train))
        record->function = FUNCTION_RETIRED;
    // A service train, or a train to save that is not lost, only retires. Losing a train to save
    // flies the camera to it and ends the level.
    if (!IsTrainToSave(train) || !lost)
        return;
    float centre[3];
    if (VehicleCentre(train, 0, centre))
        FlyTo(&m_retireFlight, centre, now);
    m_levelOver = 1;
    m_clockRunning = 0;
    ReportOutcome(GAMEEVENT_LEVEL_LOST);
}

void CLevelCampaign::RemoveRetiredTrains()
{
    // The trains are collected first, because RemoveTrain erases entries from m_retired while it
    // removes each train.
    std::vector<CTrain *> leaving;
    for (const t_retired_train &retired : m_retired)
        if (retired.state)
            leaving.push_back(retired.train);
    for (CTrain *train : leaving)
        RemoveTrain(train);
}

// Every reference the level holds to the train goes before the train does, so that
// nothing the level runs later can reach it.
void CLevelCampaign::RemoveTrain(CTrain *train)
{
    CRailwayGraph *graph = m_scene->GetRailwayGraph();
    ASSERT(graph);
    // Only a train found in the graph's list is removed. Calling this twice with the same pointer
    // does nothing the second time.
    bool inGraph = false;
    for (t_list_node<CTrain *> *node = FirstNode(graph->GetTrains()); node && !inGraph; node = node->next)
        inGraph = node->item == train;
    if (!train || !inGraph)
        return;
    ForgetTrain(train);
    // Clearing the pick stops the follow marker from being drawn over a train that is gone.
    if (m_pickedTrain == train) {
        m_pickedTrain = nullptr;
        m_pickTime = -1.0f;
    }
    if (CRailwayVehicle *followed = GetFollowedVehicle())
        if (followed->GetTrain() == train)
            FollowVehicle(nullptr);
    m_tutorialScript->OnTrainRemoved(train);
    m_introTour->OnTrainRemoved(train);
    // The graph deletes the train last, after every holder of the pointer has let it go.
    graph->DeleteTrain(train);
}

void CLevelCampaign::ForgetTrain(CTrain *train)
{
    // This assumes the train's record is in the list that ListOf returns.
    if (auto *list = ListOf(train))
        list->erase(std::find_if(list->begin(), list->end(), [train](const auto &record) {
            return record->train == train;
        }));
    train->SetGameRecord(nullptr);
    m_retired.erase(std::remove_if(m_retired.begin(), m_retired.end(),
                                   [train](const t_retired_train &retired) { return retired.train == train; }),
                    m_retired.end());
    m_pendingChecks.erase(std::remove_if(m_pendingChecks.begin(), m_pendingChecks.end(),
                                         [train](const t_pending_check &check) { return check.train == train; }),
                          m_pendingChecks.end());
    m_transfers.erase(std::remove_if(m_transfers.begin(), m_transfers.end(),
                                     [train](const t_teleport_transfer &transfer) { return transfer.train == train; }),
                      m_transfers.end());
}

void CLevelCampaign::StartClock()
{
    // The clock starts with the full time limit and counts from the current game time.
    SetClock(1, static_cast<float>(g_LevelItems.time), g_App->GameTime());
}

void CLevelCampaign::StopSimulation()
{
    CRailwayGraph *graph = m_scene->GetRailwayGraph();
    ASSERT(graph);
    m_stopped = 1;
    // The train speeds are saved before the simulation stops, and StartSimulation restores them.
    graph->SaveTrainSpeeds();
    CModuleHost &modules = g_App->Modules();
    modules.SetSimulationRunning(0);
    modules.SceneZeroStep();
}

void CLevelCampaign::StartSimulation()
{
    CRailwayGraph *graph = m_scene->GetRailwayGraph();
    ASSERT(graph);
    const float now = g_App->GameTime();
    m_toolbar->ShowToolbar();
    // The time the level stood still does not count.
    m_clockLast = now;
    for (const auto &record : m_serviceTrains)
        if (record->timerActive)
            record->timerLast = now;
    graph->RestoreTrainSpeeds();
    RunSimulation(now);
}

void CLevelCampaign::RunSimulation(float time)
{
    g_App->Modules().SetSimulationRunning(1);
    m_stopped = 0;
    m_scene->SimulateStep(time, kFirstSimulationStep);
}

// The last argument is not used.
void CLevelCampaign::PlayGameEffect(CTrain *train, float time, int code, int)
{
    ASSERT(code >= 0 && code < EFFECT_COUNT);
    const t_game_effect &kind = kGameEffects[code];
    CGrFx *effects = m_scene->GetEffects();
    const int vehicles = train->GetVehicles()->num();
    float first[3];
    // When the first vehicle has no centre, nothing is shown and no sound plays.
    if (!VehicleCentre(train, 0, first))
        return;
    for (int i = 0; i < vehicles && effects; ++i) {
        float centre[3];
        VehicleCentre(train, i, centre);
        // Each vehicle gets its own effect, which lasts kEffectSeconds before UpdateTimers removes
        // it.
        CParticleEffect *effect = (effects->*kind.make)(nullptr);
        if (!effect)
            continue;
        effect->SetPosition(centre[0], centre[1], centre[2]);
        m_timedEffects.push_back({1, time, kEffectSeconds, effect});
    }
    PlayLevelSound(kind.sound, first);
    if (code == EFFECT_STONES) {
        const float distance = DistanceFromCamera(first);
        // The camera shakes only when the explosion is nearer than kShakeDistance to it.
        if (distance < kShakeDistance)
            g_App->Overlays().StartCameraShake(time, kShakeSeconds,
                                               kStonesShakeAmplitude - kStonesShakeFalloff * distance);
    }
}
