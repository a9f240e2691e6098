#pragma once

#include "UI/ui_base.h"

#include <cstdint>

class CGFX2D;
struct t_bitmap;

// Window styles.
enum {
    UI_WINDOW_TITLE = 1,    // a 25-pixel title bar
    UI_WINDOW_FRAME = 2,    // a 3-pixel frame
    UI_WINDOW_RAISED = 4,   // the frame is lit from the top left
    UI_WINDOW_SUNKEN = 8,   // the frame is lit from the bottom right
};

// A panel: a tiled background texture or a plain colour, an optional frame and title
// bar, and its children over them. Created at (0, 0, 320, 200) under its parent.
class CUIWindow : public CUIBase {
public:
    CUIWindow(int style, CUIBase *parent, const char *title);
    ~CUIWindow() override;

    int GetType() override;

    // A copy; null for none.
    virtual void SetTitle(const char *title);
    // The texture repeats every 128 x scale pixels.
    virtual void SetBackground(t_bitmap *texture, float scale);
    // The background colour (0xRRGGBB), with its light (x 1.5) and dark (x 0.9) shades
    // for the frame.
    virtual void SetColor(uint32_t color);
    // The rectangle inside the frame and below the title bar.
    virtual void GetClientRect(float *x, float *y, float *width, float *height);

protected:
    // Background, frame, title bar.
    void Draw(CRendDevice *device) override;

    int m_style;
    char *m_title = nullptr;
    t_bitmap *m_background = nullptr;
    float m_textureScale = 1.0f;
    t_ui_shades m_shades = t_ui_shades::Of(0x000050);
    uint32_t m_titleLeftColor = 0x000000;
    uint32_t m_titleRightColor = 0x303030;

private:
    void DrawFrame(CGFX2D *gfx);
};
