// Loading a level: its scene behind the loading screen, the game objects of its pieces
// (stone barriers, bridge lifetimes, teleports, pieces still to be built) and the
// records of its trains.

#include "GAME/L_CAMPAIGN/level_campaign.h"

#include "GAME/L_CAMPAIGN/intro_tour.h"
#include "GAME/L_CAMPAIGN/level_campaign_local.h"
#include "GAME/L_CAMPAIGN/level_toolbar.h"
#include "GAME/level_info.h"
#include "GAME/main_campaign_local.h"
#include "MAIN/application.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/railway_simulation.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/level_items.h"
#include "SCENE/scene.h"
#include "SCENE/scene_files.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

// The campaign's scene folders: "L" and the level's folder number under this.
constexpr char kDemoScenesFolder[] = "DATA\\SCENES\\DEMO\\";
// Stone barriers stand this far back from an open end, along the track.
constexpr float kObstacleSetBack = 40.0f;
// The railway simulation of a level looks this far ahead at the least and at most.
constexpr float kLevelLookAheadMin = 2.0f;
constexpr float kLevelLookAheadMax = 1.0f;

}  // namespace

std::string CLevelCampaign::LevelDirectory() const
{
    if (m_levelIndex == 0) {
        std::string path = m_userScenePath;
        if (!path.empty() && path.back() != '\\' && path.back() != '/')
            path += '\\';
        return path;
    }
    char folder[32];
    std::snprintf(folder, sizeof folder, "L%02d\\", LevelDirectoryNumber(m_levelIndex));
    return std::string(kDemoScenesFolder) + folder;
}

int CLevelCampaign::LoadLevel()
{
    const float time = g_App->GameTime();
    m_levelOver = 0;
    m_outcomeSent = 0;
    m_loadFailed = 0;
    std::memset(&g_LevelItems, 0, sizeof g_LevelItems);
    ClearLevelLists();

    const std::string directory = LevelDirectory();
    const std::string path = directory + kSceneSceneFile;
    // The loading screen shows the level's title and description while it loads.
    t_level_info info;
    const bool hasInfo = ReadLevelInfoFile((directory + kSceneInfoFile).c_str(), &info) != 0;
    const char *description = info.description.c_str();
    const t_loading_info loading = {info.title.c_str(), info.author.c_str(), 1, &description,
                                    m_levelIndex ? g_App->Settings().levels.finished[m_levelIndex - 1] : 0};
    CLoadingScreen &screen = g_App->Loading();
    screen.SetLevelInfo(hasInfo ? &loading : nullptr);

    CScene *scene = new (std::nothrow) CScene;
    ASSERT(scene);
    if (!scene->Load(path.c_str()) || !scene->LoadItems(path.c_str())) {
        screen.SetLevelInfo(nullptr);
        return FailLoad(scene, directory.c_str());
    }
    m_scene = scene;
    BuildGameObjects(time);
    CollectTrains();

    m_clockRunning = 0;
    screen.SetLevelInfo(nullptr);
    g_App->Modules().SetCurrentScene(scene);
    SetWaterLevel(kBaseWaterLevel);

    m_toolbar->LayoutToolbar();
    ASSERT(m_toolbar->BuildToolbar());
    m_toolbar->ShowToolbar();
    m_toolbar->SelectFunction(0);

    if (m_tutorial) {
        // A tutorial starts with the world running and no tour.
        m_introTour->SetIntroFlag(false);
        RunSimulation(time);
    }
    return 1;
}

// Ending the program here would lose the player's level states, kept only until
// shutdown: the level answers the failure instead, and the campaign leaves it.
int CLevelCampaign::FailLoad(CScene *failed, const char *directory)
{
    delete failed;
    m_levelOver = 1;
    m_loadFailed = 1;
    g_App->Modules().ShowMessage(1, "%s : %s", "Error loading", directory);
    return 0;
}

void CLevelCampaign::BuildGameObjects(float)
{
    CRailwayGraph *graph = m_scene->GetRailwayGraph();
    ASSERT(graph);
    std::vector<CBaseTrack *> pieces;
    for (t_list_node<CBaseTrack *> *node = FirstNode(graph->GetTracks()); node; node = node->next)
        pieces.push_back(node->item);
    for (CBaseTrack *piece : pieces) {
        if (!IsDestinationGate(piece) && !IsTeleport(piece))
            PlaceObstacles(piece);
        if (IsBridge(piece))
            SetBridgeLifetime(piece);
        if (IsTeleport(piece))
            m_teleports.push_back({piece, 0});
    }
    for (CBaseTrack *piece : pieces)
        if (IsPieceToBuild(piece))
            RemovePieceInGame(piece);
}

// A stone barrier before every open end, looking along the track.
void CLevelCampaign::PlaceObstacles(CBaseTrack *piece)
{
    for (int i = 0; i < piece->GetNumEnds(); ++i) {
        const t_track_end *end = piece->GetEnd(i);
        if (end->linkedTrack)
            continue;
        const float *d = end->direction;
        const float *s = end->side;
        const float up[3] = {d[1] * s[2] - d[2] * s[1], d[2] * s[0] - d[0] * s[2], d[0] * s[1] - d[1] * s[0]};
        float matrix[4][4] = {};
        for (int k = 0; k < 3; ++k) {
            matrix[k][0] = d[k];
            matrix[k][1] = up[k];
            matrix[k][2] = -s[k];
            matrix[k][3] = end->position[k] + kObstacleSetBack * d[k];
        }
        matrix[3][3] = 1.0f;
        PlaceObstacle(matrix);
    }
}

void CLevelCampaign::CollectTrains()
{
    CRailwaySimulation *simulation = m_scene->GetSimulation();
    ASSERT(simulation);
    simulation->SetLookAheadMin(kLevelLookAheadMin);
    simulation->SetLookAheadMax(kLevelLookAheadMax);
    for (t_list_node<CTrain *> *node = FirstNode(m_scene->GetRailwayGraph()->GetTrains()); node;
         node = node->next) {
        CTrain *train = node->item;
        for (int flag = 0; flag < kTrainGameFlags; ++flag)
            train->SetGameFlag(flag, 0);
        // Every train waits for the player's order.
        train->SetRunning(0);
        AddTrainRecord(train, FUNCTION_NONE);
    }
    m_trainsToSave = static_cast<int>(m_trainsToSaveList.size());
}
