/*
 * A toggle button flips its state and texture on a left press; a radio button clears the other
 * members of its group among its parent's children before switching on.
 */
#include "UI/ui_toggle_button.h"

CUIToggleButton::CUIToggleButton(int look, CUIBase *parent, t_bitmap *off, t_bitmap *on)
    : CUIControl(look, parent, off), m_offTexture(off), m_onTexture(on)
{
}

int CUIToggleButton::GetType()
{
    return UI_TYPE_TOGGLE;
}

int CUIToggleButton::OnEvent(int kind, void *record)
{
    if (!m_active)
        return 0;
    if (kind == UI_EVENT_BUTTON) {
        const t_ui_button_event *button = static_cast<const t_ui_button_event *>(record);
        // The state flips before the notice, so a parent reading GetState sees the new state.
        if (button->pressed && (button->buttons & UI_BUTTON_LEFT) && IsInside(button->x, button->y)) {
            SetState(!m_state);
            NotifyParent(NOTIFY_CLICK);
        }
    }
    return CUIControl::OnEvent(kind, record);
}

int CUIToggleButton::GetState()
{
    return m_state;
}

void CUIToggleButton::SetState(int state)
{
    m_state = state;
    m_texture = state ? m_onTexture : m_offTexture;
}

CUIRadioButton::CUIRadioButton(int look, int group, CUIBase *parent, t_bitmap *off, t_bitmap *on)
    : CUIToggleButton(look, parent, off, on), m_group(group)
{
}

int CUIRadioButton::GetType()
{
    return UI_TYPE_RADIO;
}

void CUIRadioButton::SetState(int state)
{
    // Only switching on touches the siblings; switching off affects this button alone.
    if (state && m_parent) {
        const int group = m_group;
        m_parent->ForEachChild([group](CUIBase *sibling) {
            if (sibling->GetType() == UI_TYPE_RADIO && static_cast<CUIRadioButton *>(sibling)->m_group == group)
                static_cast<CUIRadioButton *>(sibling)->CUIToggleButton::SetState(0);
        });
    }
    CUIToggleButton::SetState(state);
}
