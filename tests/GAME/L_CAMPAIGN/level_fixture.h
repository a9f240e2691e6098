#pragma once

#include "fixed_width_gfx2d.h"

#include "GAME/L_CAMPAIGN/level_campaign.h"
#include "GAME/game_scene_fixture.h"

#include "SCENE/level_items.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

// A train to save (id 1) on track 4 and a service train (id 2) on track 8.
inline const char kTrainToSaveAndServiceTrain[] = "TRAIN { 4, 60.000000, 1, 2,1,\"80\",1,\"12\"}\n"
                                                  "TRAIN { 8, 40.000000, 1, 1,2,\"80\"}\n";

// Nowhere near the level: where a marker stands when no one drew it.
constexpr float kNowhere = -12345.0f;

// A level over a straight line of ten 87-unit tracks along x (ids 1 to 10, track i's
// end 0 at x = 87 (i - 1)) and a point after them (id 11), with the trains given as
// railway-file TRAIN records (a locomotive and a wagon take about 190 units); the
// level (campaign index 0, not activated) has its trains collected.
class LevelTest : public GameSceneTest {
protected:
    static constexpr float kTrackLength = 87.0f;

    void TearDown() override
    {
        m_level.reset();
        g_LevelItems = {};
        GameSceneTest::TearDown();
    }

    CLevelCampaign *MakeLevel(const std::string &trains, int trainCount, int levelIndex = 0)
    {
        WriteFixtureFolder(m_folder);
        std::string railway = std::to_string(trainCount) + " // num trains\n";
        char track[256];
        for (int id = 1; id <= 10; ++id) {
            snprintf(track, sizeof(track),
                     "TRACK { \"6101\",%d,-1,0,1,0.000000,%f,10.000000,0.000000,1.000000,0.000000,0.000000,"
                     "0.000000,0.000000,-1.000000 }\n",
                     id, kTrackLength * static_cast<float>(id - 1));
            railway += track;
        }
        railway += "TRACK { \"6171\",11,-1,0,1,0.000000,870.000000,10.000000,0.000000,1.000000,0.000000,0.000000,"
                   "0.000000,0.000000,-1.000000 }\n";
        m_folder.Write("scene_rgraph.dat", railway + trains);
        m_scene = std::make_unique<CScene>();
        EXPECT_EQ(m_scene->Load(SceneFileOf(m_folder).c_str()), 1);
        m_scene->UpdateVehicleMatrices();
        m_app.Modules().SetCurrentScene(m_scene.get());
        m_level = std::make_unique<CLevelCampaign>(m_scene.get(), nullptr, levelIndex);
        m_level->CollectTrains();
        return m_level.get();
    }

    CTrain *TrainWithId(int32_t id) { return m_scene->GetRailwayGraph()->FindTrain(id); }

    std::unique_ptr<CLevelCampaign> m_level;
};
