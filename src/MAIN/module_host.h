#pragma once

#include "MAIN/game_module.h"

#include "COMMON/tglist.h"
#include "COMMON/reporters.h"

#include <cstdint>
#include <memory>

class CApplication;
class CGFX2D;
class CTextMenu;
class CUIBase;
class CUIToolbar;
class CScene;
class IAppScene;

// A per-frame callback; the handle AddFrameCallback returns.
typedef void (*t_frame_function)(void *context);
struct t_frame_callback;

// The application's slots that modules, editors and the scene share: the current game
// module, the current scene, the active toolbar, the modal dialog and the chooser, the
// camera and UI locks, the simulation and camera-control switches, the frame
// callbacks, the status message that follows the pointer and the message line. Main
// thread only.
// Whatever opens to take the player's input (a modal dialog, the chooser, a list that
// raises the UI lock) closes the hotkey help first: the player sees what F1, Escape and
// the clicks then act on.
class CModuleHost {
public:
    static constexpr int kMaxFrameCallbacks = 32;

    explicit CModuleHost(CApplication &app);
    ~CModuleHost();  // frees the frame callbacks left; deletes no scene
    CModuleHost(const CModuleHost &) = delete;
    CModuleHost &operator=(const CModuleHost &) = delete;

    // Sends the old module (if any) event 2 and deletes it, then installs the module
    // (not null: assertion) and returns its answer to event 1.
    int SetGameModule(CGameModule *module);
    CGameModule *GetGameModule() const { return m_module; }
    // Deletes the current module after its event 2; none afterwards.
    void DeleteGameModule();
    // Sends the current module an event; 0 when there is none.
    int SendGameEvent(int32_t code, float time, void *data = nullptr);

    // The current scene as the loop, the camera and picking use it (null: none); not
    // owned. Replaces a loaded scene made current before.
    void SetScene(IAppScene *scene);
    IAppScene *GetScene() const { return m_scene; }
    // Makes a loaded scene current (null: none), also for the ray tests the terrain's
    // skin generator asks. It stays its maker's to delete, once another (or none) is
    // current.
    void SetCurrentScene(CScene *scene);
    CScene *GetCurrentScene() const { return m_currentScene; }
    // Deletes the loaded scene that is current, if any; no scene is current afterwards.
    void DeleteCurrentScene();
    // Runs the scene's simulation step with time 0 and step 0, when there is a scene.
    void SceneZeroStep();

    // Replacing the toolbar closes an open combo list of the one it replaces, which
    // holds the UI lock.
    void SetActiveToolbar(CUIToolbar *toolbar);
    CUIToolbar *GetActiveToolbar() const { return m_toolbar; }
    // Whether the pointer is over the active toolbar or any of its children.
    bool IsPointerOverToolbar();

    // The fixed-step simulation runs only while it is 1.
    void SetSimulationRunning(int running);
    int IsSimulationRunning() const { return m_simulationRunning; }
    void EnableCameraControl(int enable) { m_cameraControl = enable; }
    int IsCameraControlEnabled() const { return m_cameraControl; }

    // A function (not null: assertion) called with its context in every frame, in order
    // of registration. A callback may remove itself or another while the frame runs.
    t_frame_callback *AddFrameCallback(t_frame_function function, void *context);
    int RemoveFrameCallback(t_frame_callback *callback);
    // Calls every callback registered when the call starts; more than 32 is an
    // assertion failure.
    void RunFrameCallbacks();

    // True while no camera drag, camera key or keyboard orbit runs and the credits are
    // not showing: only then may a modal dialog or a chooser be installed.
    bool CanShowModal();
    // Installs the menu (after its Reset) when CanShowModal holds: 1, else 0 and nothing
    // changes. Null always removes the modal dialog: 1.
    int ShowModal(CTextMenu *menu);
    CTextMenu *GetModal() const { return m_modal; }
    // The same rule for the chooser, without a reset.
    int SetChooser(CUIBase *chooser);
    CUIBase *GetChooser() const { return m_chooser; }
    // Asks the question with "Yes" and "No" and runs the main loop until it is answered:
    // 1 for "Yes", 0 for "No" or when the program is asked to quit meanwhile. The
    // question is installed once the camera allows a modal dialog.
    int AskYesNo(const char *question);

    // Raise (non-zero) or lower a nesting count; each returns the new count, which must
    // never go negative (assertion).
    int LockCamera(int raise);
    int LockUI(int raise);
    bool IsCameraLocked() const;
    bool IsUILocked() const;

    // The status text follows the pointer for 1 s + 0.05 s a character.
    int ShowStatusMessage(const char *text);
    int ShowStatusMessageF(const char *format, ...) JQX_PRINTF(2, 3);
    // The message line: timed for 1 s + 0.1 s a character, or (timed 0) until replaced.
    // Returns timed.
    int ShowMessage(int timed, const char *format, ...) JQX_PRINTF(3, 4);
    const char *GetStatusMessage() const { return m_status; }
    const char *GetMessage() const { return m_message; }
    // Counts the messages shown, so that the same text shown again reads as new.
    unsigned GetMessageSerial() const { return m_messageSerial; }
    void DrawStatusMessage(CGFX2D *gfx, float time);
    void DrawMessage(CGFX2D *gfx, float time);

private:
    static int AnswerQuestion(int index);
    void CloseHotkeyHelp();

    CApplication &m_app;
    CGameModule *m_module = nullptr;
    IAppScene *m_scene = nullptr;
    CScene *m_currentScene = nullptr;
    std::unique_ptr<IAppScene> m_sceneAdapter;
    CUIToolbar *m_toolbar = nullptr;
    CTextMenu *m_modal = nullptr;
    CUIBase *m_chooser = nullptr;
    int m_cameraLock = 0;
    int m_uiLock = 0;
    int m_simulationRunning = 0;
    int m_cameraControl = 1;
    TGList<t_frame_callback *> m_callbacks;
    char m_status[1024] = {};
    bool m_statusShown = false;
    float m_statusStart = 0.0f;
    float m_statusDuration = 0.0f;
    char m_message[1024] = {};
    bool m_messageShown = false;
    unsigned m_messageSerial = 0;
    bool m_messageTimed = false;
    float m_messageStart = 0.0f;
    float m_messageDuration = 0.0f;
};
