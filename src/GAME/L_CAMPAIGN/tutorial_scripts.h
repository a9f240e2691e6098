#pragma once

#include <cstdint>

// What a tutorial step waits for, and where it flies the camera first.
enum : int32_t {
    TUTORIAL_END = 0,             // the record after the last step: waits for nothing, allows nothing
    TUTORIAL_PRESS_BUTTON = 1,    // param1: mask of the toolbar buttons allowed (kTutorialButton*)
    TUTORIAL_ORDER_SERVICE = 2,   // param1: the service train to give an order; marked
    TUTORIAL_START_TRAIN = 3,     // param1: the train to save to start with "Go !"; marked
    TUTORIAL_SWITCH_POINT = 4,    // param1: the point to switch; marked
    TUTORIAL_WAIT = 6,            // param2: seconds
    TUTORIAL_MESSAGE = 7,         // a left click anywhere
    TUTORIAL_SHOW_TRAIN = 8,      // param1: a train of either kind, marked; a left click
    TUTORIAL_SHOW_PIECE_MARKED = 9,  // param1: a piece, marked above its model; a left click
    TUTORIAL_SHOW_PIECE = 10,     // param1: a piece; a left click
    TUTORIAL_WATCH_TRAIN = 11,    // param1: a train to save; param2: seconds
    TUTORIAL_WATCH_PIECE = 12,    // param1: a piece; param2: seconds
    TUTORIAL_CLICK_TELEPORT = 13, // a click on a teleport
};

// The toolbar buttons of a TUTORIAL_PRESS_BUTTON mask: bit (function - 1).
enum : int32_t {
    kTutorialButtonBuilder = 1,
    kTutorialButtonRepairman = 2,
    kTutorialButtonActivator = 4,
    kTutorialButtonStopper = 8,
    kTutorialButtonBomber = 16,
    kTutorialButtonGo = 32,
    kTutorialAllButtons = 63,
};

// One step of a tutorial script: the operation, its two parameters, the text shown
// while the step lasts, and the flight to the step's target (x the flight's step, y an
// angle kept with the stop).
struct t_tutorial_step {
    int32_t op;
    int32_t param1;
    int32_t param2;
    const char *text;
    float x;
    float y;
};

// A script: its steps in order; the text shows while the step index is below count.
struct t_tutorial_script {
    const t_tutorial_step *steps;
    int32_t count;
};

constexpr int kFirstTutorialLevel = 1;
constexpr int kLastTutorialLevel = 6;

// The built-in script of campaign level 1 to 6; null for any other level.
const t_tutorial_script *GetTutorialScript(int level);

// Step index of the script, or the all-zero record (TUTORIAL_END) at and past its count.
const t_tutorial_step &GetTutorialStep(const t_tutorial_script &script, int index);

// Whether the step waits for a left click anywhere (operations 7 to 10).
bool IsTutorialMessageStep(const t_tutorial_step &step);
