#pragma once

class CApplication;
struct t_input_event;

// The function-key hotkeys, the developer keys and the hidden key sequences, with the
// view switches they turn. Keys act on release.
class CHotkeys {
public:
    explicit CHotkeys(CApplication &app);

    // Esc, F1 to F4, F7 to F11, Ctrl+X and M, on key release. In the editor, Escape
    // opens the options menu only when its press came here as well (a chooser closes on
    // the press) and the UI's current widget does not close on the release (a panel, an
    // open list): one Escape closes one thing.
    void HandleHotkeys(const t_input_event &event);
    // With Ctrl, on key release: F1 UI drawing, F2 and F3 each particle flag, F10 the
    // software cursor, the numpad's minus and plus the detail level; F4 to F7, F9 and
    // the keys 1 to 5 each toggle one of the scene's render switches.
    void HandleDeveloperKeys(const t_input_event &event);
    // Every key press: the last four key-down codes against the four hidden sequences.
    void CheckKeySequence(int scan);

    // F1 to F4 are ignored while the running level's camera follows a train.
    void SetFollowingTrain(bool following) { m_followingTrain = following; }

    bool MapView() const { return m_mapView; }
    bool RenderInfo() const { return m_renderInfo; }
    bool HotkeyHelp() const { return m_hotkeyHelp; }
    // Shows or hides the help screen with the UI lock raised while it shows. The help
    // lies over the plain screen only: it does not show over a list, the chooser or a
    // question, whose input would go on unseen beneath it, and closes when one opens
    // (CModuleHost).
    void SetHotkeyHelp(bool on);
    bool Particles(int which) const { return m_particles[which]; }
    void ToggleParticles();
    bool AutoTexGen() const { return m_autoTexGen; }
    bool AllLevels() const { return m_allLevels; }
    bool UIDrawing() const { return m_uiDrawing; }
    bool SoftCursorAllowed() const { return m_softCursorAllowed; }

    // F10 and F11: the gamma 0.1 lower or higher within 0..2.5, given to the device and,
    // when it takes it, kept in the configuration with a status message.
    void ChangeGamma(float change);

private:
    void TakeScreenshot();
    void ToggleWithStatus(bool &flag, const char *on, const char *off);

    CApplication &m_app;
    bool m_followingTrain = false;
    bool m_escapePressed = false;
    bool m_mapView = false;
    bool m_renderInfo = false;
    bool m_hotkeyHelp = false;
    bool m_particles[2] = {true, true};
    bool m_autoTexGen = true;
    bool m_allLevels = false;
    bool m_uiDrawing = true;
    bool m_softCursorAllowed = true;
    int m_lastKeys[4] = {};
    int m_screenshotCounter = 0;
};
