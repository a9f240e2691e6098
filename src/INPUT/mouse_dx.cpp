/*
 * Keeps a copy of the last motion and buttons the source reported; only a successful Poll replaces
 * that copy.
 */
#include "INPUT/mouse_dx.h"

CMouseDX::CMouseDX(platform::IInputSource *source) : m_source(source)
{
}

int CMouseDX::GetState(int *x, int *y, int *buttons)
{
    *x = m_dx;
    *y = m_dy;
    *buttons = m_buttons;
    return 1;
}

int CMouseDX::Poll()
{
    int dx = 0, dy = 0, buttons = 0;
    if (!m_source->ReadMouse(&dx, &dy, &buttons))
        return 0;
    m_dx = dx;
    m_dy = dy;
    m_buttons = buttons;
    return 1;
}
