#pragma once

#include "MAIN/app_scene.h"
#include "MAIN/application.h"
#include "MAIN/game_module.h"

#include "DEVICE/d3d8_render.h"
#include "screen_host_double.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

// A scene that writes down the steps it is asked for and answers picks as told.
class CRecordingScene : public IAppScene {
public:
    void SimulateStep(float time, float step) override { steps.emplace_back(time, step); }
    void UpdateVehicleMatrices(float) override { ++matrixUpdates; }
    void UpdateVehicleSounds() override { ++soundUpdates; }
    void Render(CRendDevice *, float, float, CCamera *, float, float, int) override { ++renders; }
    void RenderMapView(CRendDevice *, CCamera *, const float *, float, float, float, float, float) override {}
    void *PickVehicleOnRay(const float *, const float *) override
    {
        ++picks;
        return pickAnswer;
    }
    float GetTerrainHeight(float, float) override { return terrainHeight; }
    int HitTerrain(const float *, const float *, float *) override { return 0; }
    void OnDetailLevelChanged() override { ++detailChanges; }

    std::vector<std::pair<float, float>> steps;
    int matrixUpdates = 0, soundUpdates = 0, renders = 0, picks = 0, detailChanges = 0;
    void *pickAnswer = nullptr;
    float terrainHeight = 0.0f;
};

// A module that writes down every event code it gets, with a hook for the test.
class CRecordingModule : public CGameModule {
public:
    explicit CRecordingModule(std::vector<int> &codes) : m_codes(codes) {}
    int OnEvent(t_game_event *event) override
    {
        m_codes.push_back(event->code);
        if (onEvent)
            onEvent(*event);
        return event->code == GAMEEVENT_ACTIVATE ? 7 : 0;
    }
    std::function<void(const t_game_event &)> onEvent;

private:
    std::vector<int> &m_codes;
};

// A window pump that runs the test's hook instead of handling messages.
class CTestPump : public IMessagePump {
public:
    void Pump() override
    {
        ++pumps;
        if (onPump)
            onPump();
    }
    void WaitAndPump() override
    {
        ++waits;
        if (onPump)
            onPump();
    }
    int pumps = 0, waits = 0;
    std::function<void()> onPump;
};

// The application on a clock the test moves, an offscreen device, a recording scene and
// module, a test input and pump.
class AppTest : public ::testing::Test {
protected:
    AppTest() : m_app([this] { return m_raw; }) {}

    void SetUp() override
    {
        ASSERT_EQ(m_device.Init(64, 64, 2, 0x88E, nullptr), 1);
        m_app.SetDevice(&m_device);
        m_app.SetInputObject(&m_input);
        m_app.Loop().SetMessagePump(&m_pump);
        m_app.Input().SetScreenSize(1024, 768);
        m_module = new CRecordingModule(m_codes);
        m_app.Modules().SetGameModule(m_module);
        m_app.Modules().SetScene(&m_scene);
    }
    void TearDown() override
    {
        m_app.Modules().DeleteGameModule();
        m_app.Modules().SetScene(nullptr);
    }

    // One step at each raw time from..to by the step given.
    void StepThrough(double from, double to, double step)
    {
        for (m_raw = from; m_raw < to - 1e-9; m_raw += step)
            m_app.Loop().MainLoopStep();
    }
    int Count(int code) const { return static_cast<int>(std::count(m_codes.begin(), m_codes.end(), code)); }
    void Queue(uint32_t type, int a = 0, int b = 0, int button = 0)
    {
        t_input_event event = {};
        event.type = type;
        event.x = a;
        event.y = b;
        event.button = button;
        m_input.events.push_back(event);
    }

    double m_raw = 0.0;
    CApplication m_app;
    CRendDeviceDX8 m_device;
    CTestInput m_input;
    CTestPump m_pump;
    CRecordingScene m_scene;
    std::vector<int> m_codes;
    CRecordingModule *m_module = nullptr;
};
