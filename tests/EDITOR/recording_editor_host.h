#pragma once

#include "EDITOR/editor_host.h"

#include "COMMON/camera.h"
#include "SCENE/RAILWAYGRAPH/railway_application.h"
#include "SCENE/scene.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

// What a restart of the main loop throws in the tests: the step under way ends there.
struct t_test_restart {};

// The editor's host as the tests drive it, also the widgets' application services: it
// answers questions and the choosers from a script and application textures from a
// table, records messages, status lines, modal dialogs, active toolbars, restarts and
// quits, zero steps, the simulation's switching and game events, counts the camera and
// UI locks, keeps frame callbacks, and holds the current scene (deleting the one a load
// replaces), or leaves the scene, the camera, the simulation and the game module to the
// running application (sceneHost). Its rays look straight down onto the pointer's
// ground point.
class CRecordingEditorHost : public IEditorHost, public CSilentRailwayApplication {
public:
    ~CRecordingEditorHost() override { delete scene; }

    int AskYesNo(const char *question) override
    {
        questions.push_back(question);
        if (answers.empty())
            return 0;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowMessage(int, const char *text) override { messages.push_back(text); }
    int ShowModal(CTextMenu *menu) override
    {
        modal = menu;
        return 1;
    }
    const char *ChooseUserScene() override { return Next(loadNames, m_loadName); }
    const char *ChooseUserSceneSave() override { return Next(saveNames, m_saveName); }

    void SetActiveToolbar(CUIToolbar *toolbar) override { activeToolbar = toolbar; }
    void RestartSimulationSchedule() override { ++simulationRestarts; }
    void Quit() override { quit = true; }

    CScene *GetScene() override { return sceneHost ? sceneHost->GetScene() : scene; }
    void ReplaceScene(CScene *replacement) override
    {
        if (sceneHost) {
            sceneHost->ReplaceScene(replacement);
            return;
        }
        delete scene;
        scene = replacement;
    }
    CCamera *GetCamera() override { return sceneHost ? sceneHost->GetCamera() : &camera; }
    void SceneZeroStep() override
    {
        ++zeroSteps;
        if (sceneHost)
            sceneHost->SceneZeroStep();
        else if (scene)
            scene->SimulateStep(0.0f, 0.0f);
    }
    void SetSimulationRunning(int running) override
    {
        simulationRunning = running;
        if (sceneHost)
            sceneHost->SetSimulationRunning(running);
    }
    void SendGameEvent(int32_t code) override
    {
        gameEvents.push_back(code);
        if (sceneHost)
            sceneHost->SendGameEvent(code);
    }
    void SetHeightAboveGround(float height) override
    {
        heightAboveGround = height;
        if (sceneHost)
            sceneHost->SetHeightAboveGround(height);
    }

    int LockCamera(int raise) override { return cameraLock += raise ? 1 : -1; }
    t_frame_callback *AddFrameCallback(t_frame_function function, void *context) override
    {
        callbacks.push_back({function, context});
        return reinterpret_cast<t_frame_callback *>(callbacks.size());
    }
    int RemoveFrameCallback(t_frame_callback *) override
    {
        if (callbacks.empty())
            return 0;
        callbacks.pop_back();
        return 1;
    }
    bool IsPointerOverToolbar() override { return overToolbar; }
    bool IsCtrlDown() override { return ctrlDown; }
    bool IsShiftDown() override { return shiftDown; }
    bool IsPerspectiveView() override { return perspective; }
    void GetPointer(int *x, int *y) override
    {
        *x = pointerX;
        *y = pointerY;
    }
    // Straight down from 3000 onto the ground point of the pointer: x = pointer x - 512,
    // z = 384 - pointer y.
    int ScreenToRay(int x, int y, float origin[3], float direction[3]) override
    {
        origin[0] = static_cast<float>(x - 512);
        origin[1] = 3000.0f;
        origin[2] = static_cast<float>(384 - y);
        direction[0] = 0.0f;
        direction[1] = -1.0f;
        direction[2] = 0.0f;
        return 1;
    }

    // The widgets' UI lock.
    int LockUI(int raise) override { return uiLock += raise ? 1 : -1; }
    int ShowStatusMessage(const char *text) override
    {
        statusMessages.push_back(text);
        return 0;
    }
    // The application textures the test gave; none for the others.
    t_bitmap *GetAppTexture(int index) override
    {
        const auto found = appTextures.find(index);
        return found == appTextures.end() ? nullptr : found->second;
    }

    struct t_callback {
        t_frame_function function;
        void *context;
    };

    std::deque<int> answers;
    std::deque<std::string> loadNames, saveNames;  // "" for a cancelled chooser
    std::vector<std::string> questions, messages, statusMessages;
    std::map<int, t_bitmap *> appTextures;
    CTextMenu *modal = nullptr;
    CUIToolbar *activeToolbar = nullptr;
    int restarts = 0;
    int simulationRestarts = 0;
    bool quit = false;
    CScene *scene = nullptr;
    // When set, the current scene, the camera, the simulation and the game module are
    // this host's (the application's).
    IEditorHost *sceneHost = nullptr;
    int zeroSteps = 0;
    int simulationRunning = 0;
    std::vector<int32_t> gameEvents;
    CCamera camera;
    float heightAboveGround = 0.0f;
    int cameraLock = 0;
    int uiLock = 0;
    std::vector<t_callback> callbacks;
    bool overToolbar = false;
    bool ctrlDown = false;
    bool shiftDown = false;
    bool perspective = true;
    int pointerX = 512, pointerY = 384;

protected:
    void LeaveLoopStep() override
    {
        ++restarts;
        throw t_test_restart{};
    }

private:
    static const char *Next(std::deque<std::string> &names, std::string &kept)
    {
        if (names.empty())
            return nullptr;
        kept = names.front();
        names.pop_front();
        return kept.empty() ? nullptr : kept.c_str();
    }

    std::string m_loadName, m_saveName;
};
