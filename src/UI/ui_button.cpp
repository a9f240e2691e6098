/*
 * Turns left-button events inside the button into its pressed state and look, and tells the parent
 * of a click on the release. The event then goes on to the control's handling.
 */
#include "UI/ui_button.h"

CUIButton::CUIButton(int look, CUIBase *parent, t_bitmap *texture, const char *help)
    : CUIControl(look, parent, texture)
{
    SetText(help);
}

int CUIButton::GetType()
{
    return UI_TYPE_BUTTON;
}

int CUIButton::OnEvent(int kind, void *record)
{
    if (!m_active)
        return 0;
    if (kind == UI_EVENT_BUTTON) {
        const t_ui_button_event *button = static_cast<const t_ui_button_event *>(record);
        if ((button->buttons & UI_BUTTON_LEFT) && IsInside(button->x, button->y)) {
            m_pressed = button->pressed;
            SetPressedLook(button->pressed);
            if (!button->pressed)
                NotifyParent(NOTIFY_CLICK);
        }
    }
    return CUIControl::OnEvent(kind, record);
}

void CUIButton::SetPressedLook(int pressed)
{
    // The pressed and released bits are kept exclusive, and any other look bits are left
    // untouched.
    if (pressed)
        m_look = (m_look | UI_LOOK_PRESSED) & ~UI_LOOK_RELEASED;
    else
        m_look = (m_look & ~UI_LOOK_PRESSED) | UI_LOOK_RELEASED;
}
