#pragma once

#include "UI/ui_control.h"

// A two-state button: a left press on it flips the state, shows the state's texture and
// tells the parent 102 with the button's id. Starts off.
class CUIToggleButton : public CUIControl {
public:
    CUIToggleButton(int look, CUIBase *parent, t_bitmap *off, t_bitmap *on);

    int GetType() override;
    int OnEvent(int kind, void *record) override;

    virtual int GetState();
    virtual void SetState(int state);

protected:
    int m_state = 0;
    t_bitmap *m_offTexture;
    t_bitmap *m_onTexture;
};

// A toggle button in a group: switching one on switches off the others of its group
// among its parent's children. Pressing one that is on switches it off.
class CUIRadioButton : public CUIToggleButton {
public:
    CUIRadioButton(int look, int group, CUIBase *parent, t_bitmap *off, t_bitmap *on);

    int GetType() override;
    void SetState(int state) override;

    int GetGroup() const { return m_group; }

private:
    int m_group;
};
