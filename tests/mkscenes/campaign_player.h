#pragma once

// The main campaign played headless as a player would: the application's module on the
// sample data, real level play, every action a real click where its target shows on
// the screen, and a clock the player moves in the simulation's own steps.

#include "GAME/L_CAMPAIGN/level_campaign.h"
#include "MAIN/app_doubles.h"
#include "MAIN/application.h"

#include "DEVICE/d3d8_render.h"
#include "support/temp_folder.h"
#include "support/test_input.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CBaseTrack;
class CMainCampaign;
class CScene;

// The toolbar's functions, as a kPressFunction move and PressFunction name them.
constexpr int32_t kBuild = 1;
constexpr int32_t kRepair = 2;
constexpr int32_t kActivate = 3;
constexpr int32_t kStop = 4;
constexpr int32_t kBomb = 5;
constexpr int32_t kGo = 6;

// One timed action of a scripted solution. `at` is seconds of game time after the intro
// tour ended.
enum class PlayerMove {
    kPressFunction,  // id: the function number (1 Builder .. 5 Bomber, 6 "Go !"): its toolbar button
    kOrderTrain,     // id: train id: a left click on the train (gives the selected function's order)
    kSwitchPoint,    // id: piece id of a point or semaphore: a left click on it
    kClickTeleport,  // id: piece id of a teleport: a left click on it
    kClickAnywhere,  // id unused: a left click on open ground (tutorial messages)
};
struct t_player_move {
    double at;
    PlayerMove move;
    int32_t id;
};
using t_solution = std::vector<t_player_move>;

// The real main campaign as the application's module, on the sample data in the build
// dir's DATA tree, with real level play, on the offscreen device, the silent sound output
// and a clock the player steps by the simulation's 1/75 s. Every action is real input:
// the camera is moved over the target and the click goes where the target projects on
// the screen. One player at a time (the application and the campaign are program-wide).
class CCampaignPlayer {
public:
    CCampaignPlayer();
    ~CCampaignPlayer();  // the campaign and its level deleted, the application's globals cleared
    CCampaignPlayer(const CCampaignPlayer &) = delete;
    CCampaignPlayer &operator=(const CCampaignPlayer &) = delete;

    // Starts the campaign's level (1..12) as the campaign's selection screen would, the
    // intro tour running. Returns false with a gtest failure when it cannot.
    bool StartLevel(int level);
    // The left click that ends the intro tour; returns once the world runs.
    void EndTour();
    // Steps the clock.
    void Run(double seconds);
    // Steps until the condition holds, at most the seconds: whether it held.
    template <class Condition>
    bool RunUntil(double seconds, Condition condition)
    {
        for (double run = 0.0; run < seconds; run += kStep) {
            if (condition())
                return true;
            Step();
        }
        return condition();
    }

    // The single actions; each returns whether the level took it (false: refused /
    // nothing there).
    bool PressFunction(int function);
    bool ClickTrain(int32_t id);
    bool ClickPiece(int32_t id);
    // A left click on the plain piece beyond the point's end: whether the point's
    // route changed.
    bool ClickBeyondPoint(int32_t id, int end);
    // A left click along the piece, where no train stands in the way: whether any
    // point's route changed.
    bool ClickSwitchesAPoint(CBaseTrack *piece);
    bool ClickAnywhere();
    // A key pressed and released; its DirectInput scan code (F5 63 saves, F6 64 loads).
    void PressKey(int scan);
    // The pointer moved onto the entry of the load menu ("LOAD GAME") and clicked
    // there: false when no menu shows or the pointer does not select the entry.
    bool ChooseLoadMenuEntry(int index);

    // Plays the moves at their times, then runs until the level reports won or lost or
    // `timeout` seconds pass. Returns true when it was won (event 4) with no train to
    // save lost.
    bool Play(const t_solution &solution, double timeout);
    // The click on "Level complete" that lets the campaign go on to the next level.
    void ContinueAfterWin();

    CLevelCampaign *Level();      // the level being played (null between levels)
    int CurrentLevel() const;     // campaign index of the level being played, 0 if none
    bool Won() const;             // the campaign heard event 4 from the level
    bool Lost() const;            // the campaign heard event 7 from the level
    double Now() const { return m_now; }
    // The player's level states (1 finished), index 0 for level 1.
    uint8_t *LevelStates();
    // Game time (seconds) since the intro tour ended; in a level without one (the
    // tutorial's), since the level started.
    double PlayTime() const { return m_now - m_tourEnded; }

    // The simulation's step.
    static constexpr double kStep = 1.0 / 75.0;

private:
    // One simulation step kStep later; every few steps a whole step of the main loop
    // (input, the game's update, drawing), the 3D view drawn only now and then.
    void Step();
    // Steps until a whole step of the main loop has run.
    void StepToFrame();
    // A left button press and release at the device pixel, after the pointer moved there.
    void ClickAtPixel(float x, float y);
    // The pointer moved to the device pixel, queued for the next step.
    void QueuePointerAt(int x, int y);
    // A left button press and release where the pointer is, queued for the next step.
    void QueueLeftClick();
    // The camera over the world point, looking down at it; then one step, so that the
    // device's view is the new one.
    void LookDownAt(const float point[3]);
    // The camera turned to the empty sky, so that a click hits nothing of the world.
    void LookAtSky();
    // Where the world point shows on the device, in its pixels: false when off screen.
    bool Project(const float point[3], float pixel[2]);
    // The camera turned over the target (its point asked again after every step, for a
    // moving one), or left where a flight of the level puts it: the target's pixel, or
    // false when it never shows.
    bool Aim(const std::function<void(float point[3])> &target, float pixel[2]);
    // Steps until the camera stops moving (a flight ends), at most a while.
    void WaitForStillCamera();
    void PieceTarget(CBaseTrack *piece, float target[3]);
    // Clicks never come close enough together to make a double-click.
    void KeepClicksApart();
    bool PerformMove(const t_player_move &move);

    double m_now = 100.0;
    double m_lastClick = 0.0;
    double m_tourEnded = 100.0;
    int m_steps = 0;
    int m_frames = 0;
    std::unique_ptr<CurrentDirectory> m_here;
    CTestInput m_input;
    CTestPump m_pump;
    CRendDeviceDX8 m_device;
    std::unique_ptr<CApplication> m_app;
    CScene *m_scene = nullptr;  // the campaign's own
    CMainCampaign *m_campaign = nullptr;
};
