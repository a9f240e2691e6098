#pragma once

#include "GAME/L_CAMPAIGN/tutorial_scripts.h"

#include <string>

class CGFX2D;
class CLevelCampaign;
class CSplineCam;
class CTrain;
struct t_frame_callback;
struct t_game_event;

// The tutorial of levels 1 to 6: the step being played, the camera flight to its train
// or piece with the arrow marker over it, the wait of the timed steps, the step's text,
// and the answer to which orders the step lets through. Without a script it allows
// everything and draws nothing. Its frame callback (the text) is registered while it
// lives.
class CLevelTutorial {
public:
    static constexpr float kTextWidth = 984.0f;

    // The script of the level's index (none outside 1 to 6).
    explicit CLevelTutorial(CLevelCampaign &level);
    ~CLevelTutorial();
    CLevelTutorial(const CLevelTutorial &) = delete;
    CLevelTutorial &operator=(const CLevelTutorial &) = delete;

    // Another script (null: none); step 0, no wait, no flight.
    void SetScript(const t_tutorial_script *script);
    const t_tutorial_script *GetScript() const { return m_script; }
    int GetStepIndex() const { return m_step; }
    void SetStepIndex(int index) { m_step = index; }
    // The step being played; the all-zero record after the last step.
    const t_tutorial_step &GetCurrentStep() const;

    // Performs the current step at time: ends the last flight and marker, flies to the
    // step's train or piece (marking it for operations 2, 3, 4, 8 and 9) and starts the
    // wait of operations 6, 11 and 12.
    void RunTutorial(float time);
    // The next step, performed (after the awaited action).
    void Advance(float time);
    // A running wait whose seconds have passed ends and the tutorial advances.
    void UpdateWait(float time);
    bool IsWaiting() const { return m_waitActive; }
    // The flight of the step, stepped on each update.
    void UpdateFlight(t_game_event *event);
    // Ends the flight, the marker and the wait.
    void EndFlight();
    // A flight to that train ends (the train leaves the level).
    void OnTrainRemoved(CTrain *train);

    // Which orders the step lets through. Without a script: all of them.
    int32_t GetAllowedButtons() const;
    // An order with the function (1 to 6) to the train with the id.
    bool AllowsTrainOrder(int32_t trainId, int function) const;
    bool AllowsPointSwitch(int32_t pieceId) const;
    bool AllowsTeleportClick() const;
    // The step waits for a left click anywhere.
    bool IsMessageStep() const;

    // The marker, the step's text, "Click to continue ..." and the pulsing arrow over
    // the first allowed button, while the level is not stopped and the step index is
    // below the script's count.
    void DrawTutorialText(CGFX2D *gfx, float time);

    // The text as drawn in width at glyph width gw: one line when narrower than width,
    // else cut at the last space, comma or full stop before the characters that fit
    // (that character dropped), or where they stop fitting when there is none.
    // Answers the number of lines (1 or 2).
    static int WrapText(CGFX2D *gfx, const char *text, float width, float gw, std::string lines[2]);

private:
    static void FrameCallback(void *context);
    // Starts the flight to the step's train or piece, and its marker: false without a
    // target.
    bool FlyToTarget(const t_tutorial_step &step, float time);

    CLevelCampaign &m_level;
    const t_tutorial_script *m_script = nullptr;
    int m_step = 0;
    CSplineCam *m_flight = nullptr;
    CTrain *m_flightTrain = nullptr;
    bool m_marked = false;
    float m_markerPosition[3] = {};
    bool m_waitActive = false;
    float m_waitStart = 0.0f;
    float m_waitDuration = 0.0f;
    t_frame_callback *m_callback = nullptr;
};
