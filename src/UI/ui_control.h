#pragma once

#include "UI/ui_base.h"

#include <cstdint>

struct t_bitmap;

// Look flags of a control.
enum {
    UI_LOOK_INSET = 1,     // the picture is drawn 3 pixels inside the rectangle
    UI_LOOK_PRESSED = 2,
    UI_LOOK_RELEASED = 4,
};

// A widget that shows a texture: stretched over its rectangle, or cross-fading between
// two textures, with a highlight texture over it while the cursor is on it. Created
// inactive at (0, 0, 64, 64) under its parent.
class CUIControl : public CUIBase {
public:
    CUIControl(int look, CUIBase *parent, t_bitmap *texture);

    int GetType() override;

    // Stores the colour (0xRRGGBB) with its light (x 1.5) and dark (x 0.9) shades.
    virtual void SetBaseColor(uint32_t color);
    virtual t_bitmap *GetTexture();
    virtual void SetTexture(t_bitmap *texture);
    // Fades from a to b as SetTransitionPos moves from 0 to 1.
    virtual void StartTransition(t_bitmap *a, t_bitmap *b);
    virtual void StopTransition();
    virtual void SetTransitionPos(float position);
    // The highlight shows only while no chooser or modal dialog is up.
    virtual void SetHighlight(int on, t_bitmap *texture);

    int GetLook() const { return m_look; }

protected:
    // The picture or the cross-fade, then the highlight.
    void Draw(CRendDevice *device) override;

    int m_highlightOn = 0;
    t_bitmap *m_highlight = nullptr;
    int m_transitionRunning = 0;
    float m_transitionPos = 0.0f;
    t_bitmap *m_transitionA = nullptr;
    t_bitmap *m_transitionB = nullptr;
    int m_look;
    t_bitmap *m_texture;
    t_ui_shades m_shades = t_ui_shades::Of(0x000050);

private:
    void DrawCrossFade(CRendDevice *device);
};
