#pragma once

#include "GAME/game_campaign.h"

// The game module the scene editor runs under: the shared handling, a fixed start
// camera, Ctrl+left click on a vehicle to follow it and Ctrl+right click to stop, and
// one tick a frame for the editor's input path. Every other input is the editor's.
class CEditorGame : public CGameCampaign {
public:
    CEditorGame(CScene *scene, CGameCampaign *parent);

    // After the shared handling: on activation the trains are brought into place and the
    // camera looks from (0, 400, 0) toward (0, 0, 1000); Ctrl-clicks follow; each update
    // hands the editor a tick (an input record of type 5, all else 0). Answers 0.
    int OnEvent(t_game_event *event) override;

private:
    void CtrlClick(const t_input_event &input);
};
