#pragma once

#include <vector>

class CLevelCampaign;
class CSplineCam;
class CTrain;
struct t_frame_callback;
struct t_game_event;

// The camera tour that opens every level without a tutorial: from each train to save
// (trains within 250 units of one already taken are left out) to the next, then over
// the destination gates, each gate's marker highlighted, until the player starts the
// game. The intro flag is set at activation and cleared by a tutorial level or once
// the tour is done.
// Its hint line and the arrow over the current target are drawn by its frame callback
// (registered while it lives) while the flag is set and the level is not stopped.
class CIntroTour {
public:
    static constexpr float kNearTrainDistance = 250.0f;

    explicit CIntroTour(CLevelCampaign &level);
    ~CIntroTour();
    CIntroTour(const CIntroTour &) = delete;
    CIntroTour &operator=(const CIntroTour &) = delete;

    void SetIntroFlag(bool on) { m_intro = on; }
    bool IsIntroFlagSet() const { return m_intro; }
    // While the intro flag is set: the tour on the level's scene, started at time; the
    // trains to save in the level's order.
    void StartIntroTour(float time);
    // Marks the tour as ending; the camera ends its flight.
    void EndIntroTour();
    // The camera moves on to the next target.
    void NextTarget(float time);
    // One update while the intro flag is set and the tour exists: steps the camera, or,
    // once the ending tour's camera is done, deletes the tour and clears the flag.
    // Answers whether the tour goes on.
    bool Update(t_game_event *event);
    bool IsRunning() const { return m_tour != nullptr; }
    bool IsEnding() const { return m_ending; }
    // Deletes the tour at once (the intro flag is cleared).
    void Delete();
    // The tour ends at once when one of its stops is that train.
    void OnTrainRemoved(CTrain *train);

    // The trains the tour visits, in order: each unless its first vehicle lies within
    // 250 units of a train already taken. Vehicles are placed first.
    static std::vector<CTrain *> TourTrains(const std::vector<CTrain *> &candidates);

private:
    static void FrameCallback(void *context);

    CLevelCampaign &m_level;
    bool m_intro = false;
    CSplineCam *m_tour = nullptr;
    bool m_ending = false;
    std::vector<CTrain *> m_trains;  // the tour's train stops
    t_frame_callback *m_callback = nullptr;
};
