#pragma once

#include "UI/ui_control.h"

// A push button: a left press on it shows it pressed; a left release on it tells the
// parent 102 with the button's id.
class CUIButton : public CUIControl {
public:
    CUIButton(int look, CUIBase *parent, t_bitmap *texture, const char *help);

    int GetType() override;
    int OnEvent(int kind, void *record) override;

    // 1: the pressed look; 0: the released look.
    virtual void SetPressedLook(int pressed);

    int IsPressed() const { return m_pressed; }

protected:
    int m_pressed = 0;
};
