#pragma once

#include <cstdint>
#include <vector>

class CLevelCampaign;
class CTrain;
struct t_frame_callback;
struct t_game_event;

// The camera tour that opens every level without a tutorial (the level's intro
// flight): from each train to save (trains within 250 units of one already taken are
// left out) to the next, then over the destination gates, each highlighted, until the
// player starts the game. Its hint line and the arrow over the current target are
// drawn by its frame callback (registered while it lives) while the level's intro
// flag is set and the level is not stopped.
class CIntroTour {
public:
    static constexpr float kNearTrainDistance = 250.0f;

    explicit CIntroTour(CLevelCampaign &level);
    ~CIntroTour();
    CIntroTour(const CIntroTour &) = delete;
    CIntroTour &operator=(const CIntroTour &) = delete;

    // While the level's intro flag is set: the tour on the level's scene, started at
    // time; the trains to save in the level's order.
    void StartIntroTour(float time);
    // Marks the tour as ending and clears the highlights; the camera ends its flight.
    void EndIntroTour();
    // The camera moves on to the next target.
    void NextTarget(float time);
    // One update while the intro flag is set: steps the camera, or, once the ending
    // tour's camera is done, ends the flight and clears the intro flag. Answers whether
    // the tour goes on.
    bool Update(t_game_event *event);
    bool IsEnding() const { return m_ending; }

    // The trains the tour visits, in order: each unless its first vehicle lies within
    // 250 units of a train already taken. Vehicles are placed first.
    static std::vector<CTrain *> TourTrains(const std::vector<CTrain *> &candidates);

private:
    static void FrameCallback(void *context);
    void SetHighlights(int on);

    CLevelCampaign &m_level;
    bool m_ending = false;
    // Highlighted while the tour runs; by id, so that a train gone meanwhile is skipped.
    std::vector<int32_t> m_trainIds;
    std::vector<int32_t> m_gateIds;
    t_frame_callback *m_callback = nullptr;
};
