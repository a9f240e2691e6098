/*
 * Runs one step of the application's loop. The step pumps window messages, waiting a bounded time
 * while paused, and drains queued input into a modal menu or into the game module, editor router,
 * chooser, camera and current UI element. When the game is not paused and frame time has come, it
 * runs the fixed-step simulation, hover and pick, vehicle matrices and rendering. Nested loops
 * call the same step, and a depth counter lets only the outermost step catch the restart
 * exception, so a restart unwinds through every nested step.
 */
#include "MAIN/main_loop.h"

#include "MAIN/app_scene.h"
#include "MAIN/application.h"
#include "MAIN/entry_points.h"
#include "MAIN/text_menu.h"

#include "INPUT/input.h"
#include "INPUT/input_event.h"
#include "SOUND/music_player.h"
#include "UI/ui_base.h"
#include "UI/ui_events.h"
#include "platform/win/quit_signal.h"
#include "platform/win/window_sdl.h"

namespace {

// The pick ray ends at origin + direction * this value, the segment handed to the vehicle pick.
constexpr float kPickRayLength = 9999.0f;

// The exception that carries a restart to the outermost step; private to the loop.
struct t_restart_main_loop {};

// The platform's window pump: waiting is a bounded wait, so that a paused game still
// sees its quit flag.
// Ctrl+C, SIGTERM and the desktop's quit close the window.
class CPlatformPump : public IMessagePump {
public:
    void Pump() override
    {
        platform::PumpWindowMessages();
        CloseOnQuitRequest();
    }
    void WaitAndPump() override
    {
        platform::WaitWindowMessages(kPausedWaitMs);
        CloseOnQuitRequest();
    }

private:
    static constexpr int kPausedWaitMs = 100;
    static constexpr int kWindowClose = 0;

    static void CloseOnQuitRequest()
    {
        // A pending quit becomes the loop's device event 0 (close); when g_App is null the request
        // is consumed and dropped.
        if (platform::TakeQuitRequest() && g_App)
            g_App->Loop().OnDeviceEvent(kWindowClose, nullptr);
    }
};

// The default pump, shared by every loop; SetMessagePump(nullptr) points back here.
CPlatformPump s_platformPump;

// Counts the steps running, nested ones included, for their whole life.
struct t_depth {
    int &depth;
    explicit t_depth(int &d) : depth(d) { ++depth; }
    ~t_depth() { --depth; }
};

}  // namespace

CMainLoop::CMainLoop(CApplication &app) : m_app(app), m_pump(&s_platformPump) {}

void CMainLoop::SetMessagePump(IMessagePump *pump)
{
    m_pump = pump ? pump : &s_platformPump;
}

bool CMainLoop::IsPaused() const
{
    return m_app.Clock().IsPaused();
}

void CMainLoop::MainLoopStep()
{
    // A step started from inside DrainInput (for example by AskYesNo's nested loop) sees a depth
    // of 2 or more, so it is not outermost.
    t_depth depth(m_depth);
    const bool outermost = m_depth == 1;
    // Captured once, so input, simulation and rendering of this step all use the same game time.
    m_stepTime = m_app.GameTime();
    if (IsPaused())
        m_pump->WaitAndPump();
    else
        m_pump->Pump();
    // After a restart the loop checks the pause again and drains what is left in the queue.
    for (;;) {
        if (IsPaused())
            return;
        // Nested steps do not catch, so a restart propagates through RunNestedLoop up to the
        // outermost step.
        if (!outermost) {
            DrainInput();
            break;
        }
        try {
            DrainInput();
            break;
        } catch (const t_restart_main_loop &) {
            // The restart lands here and goes on with the pause check.
        }
    }
    // Rendering is gated by m_nextFrameTime, which is never advanced here.
    if (!IsPaused() && m_stepTime >= m_nextFrameTime) {
        UpdateFrame(m_stepTime);
        if (IAppScene *scene = m_app.Modules().GetScene())
            scene->UpdateVehicleMatrices(m_stepTime);
        RenderFrame(m_stepTime, 1);
    }
}

bool CMainLoop::RunNestedLoop(const std::function<bool()> &done)
{
    while (!done()) {
        if (m_app.QuitRequested())
            return false;
        MainLoopStep();
    }
    return true;
}

void CMainLoop::RestartMainLoop()
{
    throw t_restart_main_loop{};
}

void CMainLoop::DrainInput()
{
    t_input_event event;
    bool stop = false;
    // Draining ends when the queue is empty, when a handler sets stop, or when a pause starts
    // mid-queue.
    while (!stop && m_app.Input().NextInputEvent(&event, m_stepTime)) {
        HandleInputEvent(event, stop);
        if (IsPaused())
            stop = true;
    }
}

void CMainLoop::HandleInputEvent(t_input_event &event, bool &stop)
{
    CModuleHost &modules = m_app.Modules();
    // A modal menu takes the event exclusively and ends draining, so the menu sees one event per
    // step.
    if (CTextMenu *modal = modules.GetModal()) {
        modal->InputEvent(m_app.GetDevice(), &event);
        stop = true;
        return;
    }
    CUIBase *chooser = modules.GetChooser();
    // The game module sees input only with no chooser and no UI lock.
    if (!chooser && !modules.IsUILocked())
        modules.SendGameEvent(GAMEEVENT_INPUT, 0.0f, &event);
    if (!modules.IsUILocked())
        AppEntryPoints().editorInputRouter(&event);
    // Re-read because the game event or the editor router may have installed or removed a chooser.
    chooser = modules.GetChooser();
    CUIBase *current = CUIBase::GetCurrent();
    CAppInput &input = m_app.Input();
    // Only the low 16 bits of the type select the kind of event.
    switch (event.type & 0xFFFF) {
    case INPUT_KEYUP:
    case INPUT_KEYDOWN:
    case INPUT_WHEEL: {
        // 1 marks a key press; key release and wheel both give 0.
        t_ui_key_event key = {(event.type & 0xFFFF) == INPUT_KEYDOWN ? 1 : 0, event.character & 0xFFFF, event.scan};
        if (chooser) {
            chooser->OnEvent(UI_EVENT_KEY, &key);
            break;
        }
        m_app.Camera().CameraKeyControl(event, m_stepTime);
        // Re-read so that a UI element made current during the camera's key handling gets the key.
        if ((current = CUIBase::GetCurrent()))
            current->OnEvent(UI_EVENT_KEY, &key);
        break;
    }
    case INPUT_MOUSEMOVE: {
        t_ui_pointer_event pointer = {input.MouseX(), input.MouseY()};
        if (chooser) {
            chooser->OnEvent(UI_EVENT_POINTER, &pointer);
            // A pointer move given to the chooser ends draining for this step, and the camera does
            // not see it.
            stop = true;
            break;
        }
        if (current)
            current->OnEvent(UI_EVENT_POINTER, &pointer);
        m_app.Camera().MouseCameraControl(m_stepTime);
        break;
    }
    case INPUT_BUTTONUP:
    case INPUT_BUTTONDOWN: {
        t_ui_button_event button = {(event.type & 0xFFFF) == INPUT_BUTTONDOWN ? 1 : 0, event.button, input.MouseX(),
                                    input.MouseY()};
        if (chooser) {
            chooser->OnEvent(UI_EVENT_BUTTON, &button);
            stop = true;
            break;
        }
        // A camera lock keeps the button from the UI element, but the camera still gets it.
        if (!modules.IsCameraLocked() && current)
            current->OnEvent(UI_EVENT_BUTTON, &button);
        m_app.Camera().MouseButtonControl(event);
        break;
    }
    default:
        break;
    }
}

void CMainLoop::OnSimulationResumed()
{
    // The first step after this carries only the time since now, not the time the simulation was
    // off.
    m_lastSimulationTime = m_app.GameTime();
}

void CMainLoop::UpdateFrame(float time)
{
    // Before the next simulation time, hover and pick are skipped too.
    if (IsPaused() || time < m_nextSimulationTime)
        return;
    CModuleHost &modules = m_app.Modules();
    IAppScene *scene = modules.GetScene();
    // A simulation switched on within this step has had no time to run: a step of no
    // length would halt every train.
    const bool timeToRun = time == 0.0f || time > m_lastSimulationTime;
    if (scene && modules.IsSimulationRunning() && timeToRun) {
        // For example, time 2.00 with last 1.98 gives a step of 0.02.
        m_lastStepLength = time - m_lastSimulationTime;
        if (time == 0.0f)
            scene->SimulateStep(0.0f, 0.0f);
        else
            scene->SimulateStep(time, m_lastStepLength);
        m_lastSimulationTime = time;
        // Late steps are dropped, not caught up: with next 1.000 and time 1.050, next becomes
        // 1.0133, which is still behind, so it is reset to 1.0633.
        m_nextSimulationTime += kSimulationStep;
        if (time > m_nextSimulationTime)
            m_nextSimulationTime = time + kSimulationStep;
    }
    SendHoverAndPick(time);
}

void CMainLoop::SendHoverAndPick(float time)
{
    CAppInput &input = m_app.Input();
    // The pending flag is cleared before the blocking checks, so a hover that is blocked is
    // dropped, not retried.
    if (!input.HoverPending() || time - input.LastMoveTime() <= kHoverDelay)
        return;
    input.ClearHover();
    CModuleHost &modules = m_app.Modules();
    const bool dragging = m_app.Camera().IsDragging();
    if (modules.IsCameraLocked() || modules.GetModal() || modules.GetChooser() ||
        m_app.Overlays().CreditsShowing() || dragging)
        return;
    modules.SendGameEvent(GAMEEVENT_HOVER, time);
    // The editor, or no game module, gets the hover event but no pick.
    if (m_app.IsEditor() || !modules.GetGameModule())
        return;
    IAppScene *scene = modules.GetScene();
    float origin[3], direction[3];
    if (!scene || !input.ScreenToRay(input.MouseX(), input.MouseY(), origin, direction))
        return;
    const float end[3] = {origin[0] + direction[0] * kPickRayLength, origin[1] + direction[1] * kPickRayLength,
                          origin[2] + direction[2] * kPickRayLength};
    // The picked vehicle's pointer travels as the event data.
    if (void *train = scene->PickVehicleOnRay(origin, end))
        modules.SendGameEvent(GAMEEVENT_PICK, time, train);
}
