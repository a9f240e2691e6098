/*
 * A button with no texture or help of its own; its Draw fills the rectangle with the stored
 * colour, made fully opaque, beneath the button's usual drawing.
 */
#include "UI/ui_color_button.h"

#include "DEVICE/gfx2d.h"
#include "DEVICE/rend_device.h"

CUIColorButton::CUIColorButton(int look, CUIBase *parent, uint32_t color)
    : CUIButton(look, parent, nullptr, nullptr), m_color(color)
{
}

int CUIColorButton::GetType()
{
    return UI_TYPE_COLOR_BUTTON;
}

void CUIColorButton::Draw(CRendDevice *device)
{
    device->GetGFX2D()->FillRect(m_x, m_y, m_width, m_height, 0xFF000000 | m_color);
    CUIButton::Draw(device);
}

uint32_t CUIColorButton::GetColor()
{
    return m_color;
}
