// The editor's host over the running application (g_App).

#include "EDITOR/editor_host.h"

#include "GAME/game_campaign.h"
#include "GAME/scene_chooser.h"
#include "MAIN/application.h"
#include "MAIN/view_queries.h"

#include "SCENE/scene.h"

namespace {

// Forwards each IEditorHost request to the application's module host, main loop, camera or input,
// or to the global scene choosers. It keeps no state of its own.
class CAppEditorHost : public IEditorHost {
public:
    int AskYesNo(const char *question) override { return g_App->Modules().AskYesNo(question); }
    // The text goes through a "%s" format, so a percent sign in it is printed as it is and never
    // read as a format directive.
    void ShowMessage(int timed, const char *text) override { g_App->Modules().ShowMessage(timed, "%s", text); }
    int ShowModal(CTextMenu *menu) override { return g_App->Modules().ShowModal(menu); }
    const char *ChooseUserScene() override { return ::ChooseUserScene(); }
    const char *ChooseUserSceneSave() override { return ::ChooseUserSceneSave(); }

    void SetActiveToolbar(CUIToolbar *toolbar) override { g_App->Modules().SetActiveToolbar(toolbar); }
    void RestartSimulationSchedule() override { g_App->Loop().OnSimulationResumed(); }
    void Quit() override { g_App->Quit(); }

    CScene *GetScene() override { return g_App->Modules().GetCurrentScene(); }
    void ReplaceScene(CScene *scene) override
    {
        CModuleHost &modules = g_App->Modules();
        // The old scene is fetched before the swap and deleted only after the module host and a
        // campaign game module point at the new one, so neither is left holding the deleted scene.
        CScene *old = modules.GetCurrentScene();
        modules.SetCurrentScene(scene);
        // Only a game module that is a CGameCampaign is given the new scene.
        if (auto *module = dynamic_cast<CGameCampaign *>(modules.GetGameModule()))
            module->SetScene(scene);
        delete old;
    }
    CCamera *GetCamera() override { return &g_App->Camera().GetCamera(); }
    void SetHeightAboveGround(float height) override
    {
        g_App->Camera().SetHeightAboveGround(height, g_App->GameTime());
    }
    void SceneZeroStep() override { g_App->Modules().SceneZeroStep(); }
    void SetSimulationRunning(int running) override { g_App->Modules().SetSimulationRunning(running); }
    void SendGameEvent(int32_t code) override { g_App->Modules().SendGameEvent(code, 0.0f); }

    int LockCamera(int raise) override { return g_App->Modules().LockCamera(raise); }
    t_frame_callback *AddFrameCallback(t_frame_function function, void *context) override
    {
        return g_App->Modules().AddFrameCallback(function, context);
    }
    int RemoveFrameCallback(t_frame_callback *callback) override
    {
        return g_App->Modules().RemoveFrameCallback(callback);
    }
    bool IsPointerOverToolbar() override { return g_App->Modules().IsPointerOverToolbar(); }
    bool IsCtrlDown() override { return g_App->Input().IsCtrlDown(); }
    bool IsShiftDown() override { return g_App->Input().IsShiftDown(); }
    bool IsPerspectiveView() override { return ::IsPerspectiveView(); }
    // Both out-pointers must be valid; they receive the application's current mouse position.
    void GetPointer(int *x, int *y) override
    {
        *x = g_App->Input().MouseX();
        *y = g_App->Input().MouseY();
    }

protected:
    // The base class's RestartMainLoop calls this and aborts if it comes back, so it relies on the
    // loop's restart not returning.
    void LeaveLoopStep() override { g_App->Loop().RestartMainLoop(); }
};

// The application host lives for the whole program, and s_host starts at it, so EditorHost() works
// before any test installs a double.
CAppEditorHost s_appHost;
IEditorHost *s_host = &s_appHost;

}  // namespace

IEditorHost &EditorHost()
{
    return *s_host;
}

void SetEditorHost(IEditorHost *host)
{
    // Null puts the application host back, so s_host never becomes null and EditorHost() can
    // always dereference it.
    s_host = host ? host : &s_appHost;
}

IEditorHost &ApplicationEditorHost()
{
    // Gives the real host even while a test double is installed through SetEditorHost.
    return s_appHost;
}
