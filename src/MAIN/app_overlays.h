#pragma once

class CGFX2D;

// The overlays the frame draws over the scene: the four sliding information lines, the
// hotkey help screen, the credits scroller, and the camera shake the frame applies.
// Times are game time in seconds. Main thread only.
class CAppOverlays {
public:
    static constexpr int kInfoLines = 4;

    CAppOverlays() = default;
    ~CAppOverlays();
    CAppOverlays(const CAppOverlays &) = delete;
    CAppOverlays &operator=(const CAppOverlays &) = delete;

    // Line index 0 to 3 (assertion otherwise) takes a copy of the text and slides in
    // from its side over 0.25 s from time; null clears it.
    void SetInfoLine(int index, const char *text, float time);
    const char *GetInfoLine(int index) const;
    // The lines with text, line i at y + ch x i: even lines slide in from the right,
    // odd lines from the left, then stay centred.
    void DrawStatusLines(CGFX2D *gfx, float time, float y, float cw, float ch);

    // The list of function keys; the editor's list has no quick save and load.
    void DrawHotkeyHelp(CGFX2D *gfx, int editor);

    void StartCredits();
    void StopCredits() { m_creditsShowing = false; }
    bool CreditsShowing() const { return m_creditsShowing; }
    // Scrolls the credits up 40 units a second over the darkened screen, from the
    // bottom again after the last line.
    void DrawCredits(CGFX2D *gfx, float frameLength);

    void StartCameraShake(float time, float duration, float amplitude);
    // How far the frame raises the camera at time: sin(time x 78.53982) x amplitude while
    // the shake lasts, then 0 (and the shake ends).
    float CameraShakeLift(float time);

private:
    struct t_info_line {
        char *text;
        float start;
        bool sliding;
    };

    t_info_line m_lines[kInfoLines] = {};
    bool m_creditsShowing = false;
    float m_creditsPosition = 0.0f;
    int m_creditsFirstLine = 0;
    bool m_shaking = false;
    float m_shakeStart = 0.0f;
    float m_shakeDuration = 0.0f;
    float m_shakeAmplitude = 0.0f;
};

// The credits text, one entry a line.
extern const char *const kCreditsLines[];
extern const int kCreditsLineCount;
