#pragma once

// Level play as the player meets it: a small level folder written by the scene's own
// save, played as a user scene (campaign index 0) under a recording parent module, on
// the real main loop with a clock the test moves, on the offscreen device. Clicks go
// where the test points the pick ray: straight down onto the train or the piece.

#include "GAME/L_CAMPAIGN/level_campaign.h"
#include "GAME/game_scene_fixture.h"
#include "GAME/game_splinecam.h"
#include "MAIN/app_doubles.h"

#include "COMMON/camera.h"
#include "INPUT/input_event.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/level_items.h"
#include "SCENE/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The quick-save keys' scan codes: F5 saves, F6 loads.
constexpr int kScanF5 = 63;
constexpr int kScanF6 = 64;

// The module the level reports to: it hands the level every event and writes down what
// the level reports. It deletes the level, then the level's own scene.
class CRecordingParent : public CGameCampaign {
public:
    explicit CRecordingParent(CScene *scene) : CGameCampaign(scene, nullptr) {}
    ~CRecordingParent() override
    {
        if (!m_child)
            return;
        CScene *levelScene = m_child->GetScene();
        delete m_child;
        if (levelScene != m_scene) {
            if (g_App->Modules().GetCurrentScene() == levelScene)
                g_App->Modules().SetCurrentScene(nullptr);
            delete levelScene;
        }
    }
    void Adopt(CGameCampaign *level) { m_child = level; }
    int OnEvent(t_game_event *event) override
    {
        if (m_child)
            m_child->OnEvent(event);
        return 0;
    }
    void OnChildEvent(t_game_event *event) override { reports.push_back(event->code); }
    int Reported(int code) const { return static_cast<int>(std::count(reports.begin(), reports.end(), code)); }

    std::vector<int> reports;
};

// Level play that writes down its game effects and the trains it took out of the
// railway.
class CRecordingLevelPlay : public CLevelCampaign {
public:
    using CLevelCampaign::CLevelCampaign;
    void PlayGameEffect(CTrain *train, float time, int code, int extra) override
    {
        effects.push_back({train->GetId(), code});
        CLevelCampaign::PlayGameEffect(train, time, code, extra);
    }
    void RemoveTrain(CTrain *train) override
    {
        bool inGraph = false;
        for (t_list_node<CTrain *> *node = FirstNode(GetScene()->GetRailwayGraph()->GetTrains()); node;
             node = node->next)
            inGraph = inGraph || node->item == train;
        if (inGraph)
            ++removals[train->GetId()];
        CLevelCampaign::RemoveTrain(train);
    }
    int EffectsOf(int32_t trainId, int code) const
    {
        return static_cast<int>(std::count_if(effects.begin(), effects.end(), [&](const t_effect &effect) {
            return effect.train == trainId && effect.code == code;
        }));
    }

    struct t_effect {
        int32_t train;
        int code;
    };
    std::vector<t_effect> effects;
    std::map<int32_t, int> removals;
};

class LevelPlayTest : public GameSceneTest {
protected:
    static constexpr float kTrackLength = 87.0f;
    static constexpr float kTrackLevel = 10.0f;
    static constexpr double kStep = 0.125;  // exact in binary: clock sums stay exact

    void SetUp() override
    {
        GameSceneTest::SetUp();
        // The railway's reports reach the running module through the application.
        SetRailwayApplication(&m_app);
        m_app.Loop().SetMessagePump(&m_pump);
        m_app.Loop().SetSceneView(0);
        g_LevelItems = {};
        m_builder = std::make_unique<CScene>();
        m_graph = m_builder->GetRailwayGraph();
    }
    void TearDown() override
    {
        m_app.Modules().DeleteGameModule();
        m_app.Modules().SetCurrentScene(nullptr);
        m_builder.reset();
        g_LevelItems = {};
        GameSceneTest::TearDown();
    }

    // ---- Writing the level ----
    // A straight line of 87-unit tracks along +x at the track level, end 0 of the first
    // at x; the pieces in order.
    std::vector<CBaseTrack *> LayLine(int count, float x = 0.0f, float z = 0.0f)
    {
        std::vector<CBaseTrack *> pieces;
        const float direction[3] = {1.0f, 0.0f, 0.0f}, side[3] = {0.0f, 0.0f, -1.0f};
        for (int i = 0; i < count; ++i) {
            const float position[3] = {x + kTrackLength * static_cast<float>(i), kTrackLevel, z};
            pieces.push_back(m_graph->CreateTrack(m_graph->FindCatalogTrack("6101"), -1, position, direction, side,
                                                  kNoMarker, 1, 0.0));
            EXPECT_NE(pieces.back(), nullptr);
        }
        return pieces;
    }
    // A train of the vehicles (a locomotive first) with its front at the distance along
    // the piece, heading towards end 1 (+1) or end 0 (-1).
    CTrain *PlaceTrain(int32_t id, CBaseTrack *piece, float distance, int direction,
                       const std::vector<const char *> &vehicles)
    {
        CTrain *train = m_graph->CreateTrain(m_graph->FindCatalogTrain(vehicles[0]), id);
        EXPECT_NE(train, nullptr);
        t_graph_result result = {};
        EXPECT_EQ(m_graph->PlaceTrain(train, piece, distance, direction, &result), 1) << result.code;
        for (size_t i = 1; i < vehicles.size(); ++i)
            EXPECT_EQ(m_graph->AddVehicleByName(train, vehicles[i], &result), 1) << result.code;
        return train;
    }
    CTrain *TrainToSave(int32_t id, CBaseTrack *piece, float distance, int direction = 1)
    {
        return PlaceTrain(id, piece, distance, direction, {"53_1", "12"});
    }
    CTrain *ServiceTrain(int32_t id, CBaseTrack *piece, float distance, int direction = 1)
    {
        return PlaceTrain(id, piece, distance, direction, {"53_1"});
    }
    void Mark(CBaseTrack *piece, int32_t subKind) { m_graph->UpdateTrackMarker(piece, subKind); }
    // The folder written by the scene's save, the items as given.
    std::string SaveLevel(const t_level_items &items)
    {
        g_LevelItems = items;
        CCamera camera;
        const float eye[3] = {300.0f, 1500.0f, -800.0f}, target[3] = {300.0f, 0.0f, 0.0f};
        camera.LookAt(eye, target, 0.0f);
        EXPECT_EQ(m_builder->Save(&camera, SceneFileOf(m_folder).c_str()), 1);
        return m_folder.Path() + "/";
    }

    // ---- Playing it ----
    // The level of the saved folder under the recording parent, activated.
    void Play()
    {
        m_parent = new CRecordingParent(m_builder.get());
        m_level = new CRecordingLevelPlay(m_builder.get(), m_parent, 0);
        m_level->SetUserScenePath((m_folder.Path() + "/").c_str());
        m_parent->Adopt(m_level);
        m_app.Modules().SetGameModule(m_parent);
        Step();
    }
    CScene *LevelScene() { return m_level->GetScene(); }
    CRailwayGraph *LevelGraph() { return LevelScene()->GetRailwayGraph(); }
    CTrain *Train(int32_t id) { return LevelGraph()->FindTrain(id); }
    CBaseTrack *Piece(int32_t id) { return LevelGraph()->FindTrack(id); }
    float Now() { return m_app.GameTime(); }

    // One main loop step kStep later.
    void Step()
    {
        m_now += kStep;
        m_app.Loop().MainLoopStep();
    }
    void RunFor(double seconds)
    {
        for (double t = 0.0; t < seconds - 1e-9; t += kStep)
            Step();
    }
    // Steps until the condition holds, at most the seconds: whether it held.
    template <class Condition>
    bool RunUntil(double seconds, Condition condition)
    {
        for (double t = 0.0; t < seconds - 1e-9; t += kStep) {
            if (condition())
                return true;
            Step();
        }
        return condition();
    }

    // A left (1) or right (2) button press straight over the world point (x, z), a
    // quarter second after the last step, so that no two clicks make a double-click.
    void ClickAt(float x, float z, int button = 1)
    {
        RunFor(0.25);
        m_services.PointAt(x, z);
        t_input_event event = {};
        event.type = INPUT_BUTTONDOWN;
        event.button = button;
        m_input.events.push_back(event);
        event.type = INPUT_BUTTONUP;
        m_input.events.push_back(event);
        Step();
    }
    // A press over the middle of the train's first vehicle.
    void ClickTrain(int32_t id, int button = 1)
    {
        CTrain *train = Train(id);
        ASSERT_NE(train, nullptr);
        const float(*world)[4] = FirstNode(train->GetVehicles())->item->GetWorldMatrix();
        ClickAt(world[0][3], world[2][3], button);
    }
    // The intro tour ends with a left click on open ground; the world runs.
    void StartGame() { ClickAt(-5000.0f, -5000.0f); }
    float FrontX(int32_t id)
    {
        CTrain *train = Train(id);
        return FirstNode(train->GetVehicles())->item->GetWorldMatrix()[0][3];
    }
    bool InAnyList(CTrain *train)
    {
        for (const auto *list : {&m_level->GetTrainsToSave(), &m_level->GetServiceTrains()})
            for (const auto &record : *list)
                if (record->train == train)
                    return true;
        for (const t_retired_train &retired : m_level->GetRetiredTrains())
            if (retired.train == train)
                return true;
        for (const t_pending_check &check : m_level->GetPendingChecks())
            if (check.train == train)
                return true;
        for (const t_teleport_transfer &transfer : m_level->GetTransfers())
            if (transfer.train == train)
                return true;
        return false;
    }

    CTestPump m_pump;
    std::unique_ptr<CScene> m_builder;  // the scene the level is written from; the parent's scene
    CRailwayGraph *m_graph = nullptr;
    CRecordingParent *m_parent = nullptr;
    CRecordingLevelPlay *m_level = nullptr;
};
