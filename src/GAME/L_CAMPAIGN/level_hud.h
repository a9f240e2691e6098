#pragma once

class CGFX2D;
class CLevelCampaign;
class CRendDevice;
class CScene;
class CTrain;
struct t_frame_callback;

// The level's counters over the scene: the clock at the bottom right, each shown
// function's count under its toolbar button, the trains still to save and, when the
// level limits them, the switch changes left under their icons. Counts are read from
// g_LevelItems, button places from the level's toolbar. Nothing is drawn while the
// level is over or stopped. It also draws, through its frame callback (registered while
// it lives), the follow marker over the train picked last.
class CLevelHud {
public:
    explicit CLevelHud(CLevelCampaign &level);
    ~CLevelHud();
    CLevelHud(const CLevelHud &) = delete;
    CLevelHud &operator=(const CLevelHud &) = delete;

    // Event 50.
    void DrawHud(CGFX2D *gfx);
    // The time left, centred on x 982 at y 714.
    void DrawClock(CGFX2D *gfx, float timeLeft);
    // "%d" of each shown function's count at (x, 70).
    void DrawFunctionCounts(CGFX2D *gfx);
    // The application texture (none for a negative index) as a 64 x scale square at
    // (x, y), and the text (none for null) centred under the 64-unit icon.
    void DrawIcon(CGFX2D *gfx, float x, float y, int texture, const char *text, float scale);

    // The clock's text for the time left in whole seconds: "m:ss" from a minute, two
    // digits under it.
    static void FormatClock(float timeLeft, char *out, int size);

    // The bobbing arrow 100 units above the picked train's first vehicle while the
    // train does not run and at most 4 s after the pick; nothing without a train.
    static void DrawFollowMarker(CRendDevice *device, CScene *scene, CTrain *picked, float pickTime, float time);

private:
    static void FrameCallback(void *context);

    CLevelCampaign &m_level;
    t_frame_callback *m_callback = nullptr;
};
