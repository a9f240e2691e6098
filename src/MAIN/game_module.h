#pragma once

#include "COMMON/root_object.h"

#include <cstdint>

// What the application sends the current game module, and the module's one event
// operation. For the codes the application sends, time is the game time of the step
// that produced the event.

enum : int32_t {
    GAMEEVENT_INPUT = 0,       // data: the t_input_event
    GAMEEVENT_ACTIVATE = 1,    // the module has just been installed
    GAMEEVENT_DONE = 2,        // the module is about to be deleted
    GAMEEVENT_OVERLAY = 50,    // each frame: draw the 2D overlay
    GAMEEVENT_UPDATE = 51,     // each frame, before rendering
    GAMEEVENT_FRAME_END = 52,  // each frame, after present
    GAMEEVENT_SOUND = 53,      // each sound update, 10 a second
    GAMEEVENT_RAILWAY = 200,   // data: the railway's t_graph_result
    GAMEEVENT_PICK = 201,      // data: the picked vehicle's train
    GAMEEVENT_WHEEL_DOWN = 202,  // a wheel turn towards the user with the pan button held
    GAMEEVENT_WHEEL_UP = 203,    // a wheel turn away, or of 0, with the pan button held
    GAMEEVENT_HOVER = 204,     // the mouse has rested 0.065 s after moving
};

struct t_game_event {
    int32_t code;
    union {
        float time;
        int32_t param;
    };
    void *data;
};

// A game module: the editor's, or the campaign front end. The application deletes the
// module it replaces.
class CGameModule : public CRootObject {
public:
    // The result of the activation event is what SetGameModule returns; other results
    // are ignored by the application.
    virtual int OnEvent(t_game_event *event) = 0;
};
