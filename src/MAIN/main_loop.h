#pragma once

#include "platform/win/window_messages.h"

#include <functional>

class CApplication;
struct t_input_event;

// How the loop handles the window messages; tests put a double in its place.
class IMessagePump {
public:
    virtual ~IMessagePump() = default;
    // Handles the messages waiting, without waiting.
    virtual void Pump() = 0;
    // Waits a while (about 100 ms at most) for a message, then handles all waiting.
    virtual void WaitAndPump() = 0;
};

// The main loop: one step pumps the window messages, drains the input queue into the
// modal dialog, the chooser, the game module, the editor and the camera, runs the
// fixed-step simulation at 75 steps a second, sends the hover and pick events and
// renders at most one frame every 2 ms, with a sound update 10 times a second. It also
// pauses and resumes the application and answers the device's and the window's
// events. Nested loops (a question, a chooser) run the same step.
class CMainLoop {
public:
    static constexpr float kSimulationStep = 1.0f / 75.0f;
    static constexpr float kFrameInterval = 0.002f;
    static constexpr float kSoundInterval = 0.1f;
    static constexpr float kHoverDelay = 0.065f;

    explicit CMainLoop(CApplication &app);

    // Null puts the platform's window pump back.
    void SetMessagePump(IMessagePump *pump);
    // Handles the waiting window messages through the pump, without waiting.
    void PumpMessages() { m_pump->Pump(); }

    void MainLoopStep();
    // Runs MainLoopStep until done() holds (checked before every step) or the program is
    // asked to quit: true when done.
    bool RunNestedLoop(const std::function<bool()> &done);
    // Abandons the rest of the input handling of the step under way (of the outermost
    // one, when nested loops are running): the outermost step goes on with its check of
    // the pause and its input queue. Does not return.
    [[noreturn]] void RestartMainLoop();

    // Pausing records the pause, stops the input and mutes the effects; resuming takes
    // the paused time out of game time. A pause while paused, or a resume while running,
    // does nothing.
    void PauseApplication(int pause);
    bool IsPaused() const;

    // The simulation has just been switched on: its first step carries only the time
    // from now, not the time it was stopped.
    void OnSimulationResumed();

    // The per-step work.
    void UpdateFrame(float time);
    void RenderFrame(float time, int present);
    void SoundUpdate(float time);

    // The render device's events: 0 close, 1 size, 3 redraw, 7/9 resume, 8/10 pause.
    static int DeviceEventCallback(int code, int *size, void *data);
    void OnDeviceEvent(int code, const void *data);
    // Every message of the main window passes here before the default procedure.
    platform::LRESULT AppWindowProc(platform::HWND window, uint32_t message, platform::WPARAM wparam,
                                    platform::LPARAM lparam);

    // The 3D view is drawn only while it is on (the campaign's selection screen turns
    // it off); on at start.
    void SetSceneView(int on) { m_sceneView = on; }
    int GetSceneView() const { return m_sceneView; }

    int GetGraphicsFrames() const { return m_graphicsFrames; }
    int GetSoundFrames() const { return m_soundFrames; }

private:
    void DrainInput();
    void HandleInputEvent(t_input_event &event, bool &stop);
    void SendHoverAndPick(float time);
    void DrawFrame2D(float time, float frameLength);
    void DrawRenderInfo();

    CApplication &m_app;
    IMessagePump *m_pump;
    int m_depth = 0;  // steps running, nested ones included

    float m_stepTime = 0.0f;
    float m_nextSimulationTime = 0.0f;
    float m_lastSimulationTime = 0.0f;
    float m_lastStepLength = 0.0f;
    float m_nextFrameTime = 0.0f;
    float m_lastFrameTime = 0.0f;
    float m_lastSoundTime = 0.0f;
    double m_statisticsTime = 0.0;
    int m_statisticsFrames = 0;
    int m_statisticsTriangles = 0;
    float m_framesPerSecond = 0.0f;
    float m_trianglesPerSecond = 0.0f;
    int m_graphicsFrames = 0;
    int m_soundFrames = 0;
    int m_sceneView = 1;
};
