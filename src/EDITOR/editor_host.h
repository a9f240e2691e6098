#pragma once

#include "MAIN/module_host.h"

#include <cstdint>
#include <cstdlib>

class CCamera;
class CScene;
class CTextMenu;
class CUIToolbar;

// What the editor asks of the application beyond its services to the engine
// (g_AppServices: textures, texture options, world rays, the UI lock): messages and
// questions, the modal dialog and the scene choosers, the active toolbar and the main
// loop, the current scene and the camera, the railway simulation and the game module,
// the camera lock and frame callbacks, the pointer, the Shift key and the view.
// The running application answers by default; tests install a recording double.
// Main thread only.
class IEditorHost {
public:
    virtual ~IEditorHost() = default;

    // 1 for "Yes", 0 for "No"; the main loop runs until it is answered.
    virtual int AskYesNo(const char *question) = 0;
    // The message line, timed or (0) until replaced; the text is shown as it is.
    virtual void ShowMessage(int timed, const char *text) = 0;
    // Installs the modal dialog (null removes it): 1, or 0 when none may come up now.
    virtual int ShowModal(CTextMenu *menu) = 0;
    // The user scene chosen to load or to save, or null; the name may still be unsafe.
    virtual const char *ChooseUserScene() = 0;
    virtual const char *ChooseUserSceneSave() = 0;

    virtual void SetActiveToolbar(CUIToolbar *toolbar) = 0;
    // Ends the main-loop step under way; does not return.
    [[noreturn]] void RestartMainLoop()
    {
        LeaveLoopStep();
        std::abort();  // LeaveLoopStep never returns
    }
    // The fixed-step simulation takes up its schedule from the current time.
    virtual void RestartSimulationSchedule() = 0;
    // Sets the quit flag: the program ends after the current step.
    virtual void Quit() = 0;

    // The current scene, or null.
    virtual CScene *GetScene() = 0;
    // Makes the loaded scene current and the game module's, then deletes the one it
    // replaces.
    virtual void ReplaceScene(CScene *scene) = 0;
    virtual CCamera *GetCamera() = 0;
    // The camera's height above the ground that the camera controls keep.
    virtual void SetHeightAboveGround(float height) = 0;
    // A simulation step of no length on the current scene: the vehicles take their
    // places on the track at once.
    virtual void SceneZeroStep() = 0;
    // Runs (non-zero) or stops the application's railway simulation.
    virtual void SetSimulationRunning(int running) = 0;
    // The event {code, time 0} to the current game module, when there is one.
    virtual void SendGameEvent(int32_t code) = 0;

    // Raise (non-zero) or lower the camera lock; the new count.
    virtual int LockCamera(int raise) = 0;
    virtual t_frame_callback *AddFrameCallback(t_frame_function function, void *context) = 0;
    virtual int RemoveFrameCallback(t_frame_callback *callback) = 0;
    // Over the active toolbar or one of its children.
    virtual bool IsPointerOverToolbar() = 0;
    virtual bool IsCtrlDown() = 0;
    virtual bool IsShiftDown() = 0;
    // The 3D view shows, without the map overlay.
    virtual bool IsPerspectiveView() = 0;
    // The pointer in the virtual 1024 x 768 screen.
    virtual void GetPointer(int *x, int *y) = 0;

protected:
    // Leaves the main-loop step under way by the loop's restart point; never returns.
    virtual void LeaveLoopStep() = 0;
};

// The host the editor uses; the running application's unless a test installed another.
IEditorHost &EditorHost();
// Null puts the application's host back.
void SetEditorHost(IEditorHost *host);
// The host over the running application, whichever host is installed.
IEditorHost &ApplicationEditorHost();
