#pragma once

#include "GAME/follow_settings.h"
#include "MAIN/application.h"

#include "DEVICE/d3d8_render.h"
#include "INPUT/input_event.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_application.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/scene.h"
#include "SCENE/scene_folder_fixture.h"
#include "support/temp_folder.h"
#include "support/test_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The services the scene and the railway reach (g_RailwayApp): the pick ray the test
// points, numbered sound handles (1, 2, ...) and every PlaySound call.
class CGameTestServices : public CSilentRailwayApplication {
public:
    struct t_play {
        uintptr_t sound;
        int play, loop;
    };

    int ScreenToRay(int, int, float origin[3], float direction[3]) override
    {
        for (int k = 0; k < 3; ++k) {
            origin[k] = rayOrigin[k];
            direction[k] = rayDirection[k];
        }
        return 1;
    }
    t_sound_handle CreateSound(const char *, int) override { return reinterpret_cast<t_sound_handle>(++m_sounds); }
    int PlaySound(t_sound_handle sound, int play, int loop) override
    {
        played.push_back({reinterpret_cast<uintptr_t>(sound), play, loop});
        return 1;
    }
    // A ray straight down onto (x, z).
    void PointAt(float x, float z)
    {
        const float origin[3] = {x, 3000.0f, z}, down[3] = {0.0f, -1.0f, 0.0f};
        for (int k = 0; k < 3; ++k) {
            rayOrigin[k] = origin[k];
            rayDirection[k] = down[k];
        }
    }

    float rayOrigin[3] = {0.0f, 3000.0f, 0.0f};
    float rayDirection[3] = {0.0f, -1.0f, 0.0f};
    std::vector<t_play> played;

private:
    uintptr_t m_sounds = 0;
};

// The offscreen device with the services' pick ray, as the application asks it.
class CRayDevice : public CRendDeviceDX8 {
public:
    explicit CRayDevice(CGameTestServices &services) : m_services(services) {}
    int ScreenToRay(float x, float y, float *origin, float *direction) override
    {
        return m_services.ScreenToRay(static_cast<int>(x), static_cast<int>(y), origin, direction);
    }

private:
    CGameTestServices &m_services;
};

// The application (g_App) on a clock the test sets, the ray device and a test input,
// over the sample data's program folder; scenes are loaded from a folder of the test's
// own holding the scene folder fixture: a terrain with a hill, the railway of the
// railway file's round trip with a train of wagons only added, and a junction at the
// upper track level.
class GameSceneTest : public ::testing::Test {
protected:
    GameSceneTest() : m_device(m_services), m_app([this] { return m_now; }) {}

    void SetUp() override
    {
        m_here = std::make_unique<CurrentDirectory>(SCENE_PROGRAM_FOLDER);
        ASSERT_EQ(m_device.Init(64, 64, 2, 0x88E, nullptr), 1);
        g_RendDevice = &m_device;
        m_app.SetDevice(&m_device);
        m_app.SetInputObject(&m_input);
        m_app.Input().SetScreenSize(1024, 768);
        SetRailwayApplication(&m_services);
        m_savedSettings = DefaultFollowSettings;
    }
    void TearDown() override
    {
        DefaultFollowSettings = m_savedSettings;
        m_app.Modules().DeleteGameModule();
        m_app.Modules().SetCurrentScene(nullptr);
        m_scene.reset();
        SetRailwayApplication(nullptr);
        m_app.SetDevice(nullptr);
        g_RendDevice = nullptr;
        m_here.reset();
    }

    // The fixture scene, loaded and made current, with its trains in place.
    CScene *LoadScene()
    {
        WriteFixtureFolder(m_folder);
        std::string railway = FixtureRailway();
        const std::string count = "2 // num trains";
        railway.replace(railway.find(count), count.size(), "3 // num trains");
        railway += "TRACK { \"6171\",20,-1,0,1,0.000000,-1000.000000,305.000000,1000.000000,1.000000,0.000000,"
                   "0.000000,0.000000,0.000000,-1.000000 }\n"
                   "TRAIN { 8, 20.000000, 1, 2,4,\"12\",4,\"13\"}\n";
        m_folder.Write("scene_rgraph.dat", railway);
        m_scene = std::make_unique<CScene>();
        EXPECT_EQ(m_scene->Load(SceneFileOf(m_folder).c_str()), 1);
        m_scene->UpdateVehicleMatrices();
        m_app.Modules().SetCurrentScene(m_scene.get());
        return m_scene.get();
    }
    static std::string SceneFileOf(const TempFolder &folder) { return folder.PathOf("scene_scene.dat"); }

    // The trains in the railway file's order: the locomotive with a wagon, the
    // locomotive alone, the two wagons.
    CTrain *Train(int index)
    {
        t_list_node<CTrain *> *node = FirstNode(m_scene->GetRailwayGraph()->GetTrains());
        for (; node && index > 0; --index)
            node = node->next;
        return node ? node->item : nullptr;
    }

    // Events as the application sends them.
    static t_game_event Event(int32_t code, float time, void *data = nullptr)
    {
        t_game_event event;
        event.code = code;
        event.time = time;
        event.data = data;
        return event;
    }
    static t_input_event Input(uint32_t type, float time, int32_t scanOrButton = 0)
    {
        t_input_event input = {};
        input.type = type;
        input.time = time;
        if (type == INPUT_KEYDOWN || type == INPUT_KEYUP)
            input.scan = scanOrButton;
        else
            input.button = scanOrButton;
        return input;
    }

    double m_now = 100.0;
    CGameTestServices m_services;
    CRayDevice m_device;
    CApplication m_app;
    CTestInput m_input;
    TempFolder m_folder;
    std::unique_ptr<CScene> m_scene;
    std::unique_ptr<CurrentDirectory> m_here;
    t_follow_settings m_savedSettings = {};
};
