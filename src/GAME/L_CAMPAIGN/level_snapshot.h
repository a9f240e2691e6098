#pragma once

#include "GAME/L_CAMPAIGN/level_campaign.h"

#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/level_items.h"

#include <array>
#include <string>
#include <vector>

// What a snapshot holds of one train: who it is, what it does in the level, what it is
// made of, where its front stands and how it moves.
struct t_train_snapshot {
    int32_t id;
    int32_t function;
    int32_t timerActive;
    float timerLeft;
    float height;
    std::vector<std::string> vehicles;  // catalogue names, front to back
    int32_t pieceId;                    // where the front stands (GetSaveState)
    float distance;
    int32_t direction;
    int32_t running;
    float speed;
    float acceleration;
    int32_t state;
    int32_t gameFlags[kTrainGameFlags];
    int32_t contactFlags[kTrainContactFlags];
};

// A placed piece's changeable state.
struct t_piece_snapshot {
    int32_t id;
    int32_t route;
    int32_t markerType;
    int32_t bridgeLifetime;
};

struct t_model_matrix {
    float m[4][4];
};

// The level at one moment (see CLevelSaves); it never leaves memory.
struct t_level_snapshot {
    int levelOver;
    int outcomeSent;
    int trainsToSave;
    int selectedFunction;
    int clockRunning;
    float timeLeft;
    int tutorial;
    int tutorialStep;
    float waterLevel;
    t_level_items items;
    std::vector<std::array<int32_t, 2>> pendingChecks;  // bridge id, train id
    std::vector<t_train_snapshot> trains;
    std::vector<t_piece_snapshot> pieces;
    std::vector<t_removed_piece> removedPieces;
    std::vector<std::array<int32_t, 2>> teleports;  // piece id, active
    std::vector<t_model_matrix> obstacles;
};
