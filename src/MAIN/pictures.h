#pragma once

class IScreenHost;

// The full-screen pictures of start and exit: each drawn centred on a cleared screen,
// frame after frame, while the window messages keep being handled.
class CPictureShow {
public:
    explicit CPictureShow(IScreenHost &host);

    // A splash picture: fades in over fade seconds, holds for hold, fades out over fade.
    // Holding Escape, or a request to close the window, ends it and cuts every later
    // splash short. Nothing once cut short; 0 when the file does not load. The third
    // argument is not used.
    int ShowPicture(const char *file, float fade, float third, float hold, float width, float height);
    bool CutShort() const { return m_cutShort; }

    // The exit picture, until a mouse button goes down, Escape is held or the window is
    // asked to close. Nothing when the file does not load.
    void ShowLastPicture(const char *file, float width, float height);

private:
    bool EscapeHeld();
    void DrawFrame(struct t_bitmap *picture, float width, float height, int grey);

    IScreenHost &m_host;
    bool m_cutShort = false;
};
