/*
 * Turns left presses, releases and pointer moves into changes of one integer kept within
 * minimum..maximum. Press saves the value and the time, steps once when it lands on a lower
 * quarter and raises that quarter's flag. While a flag stands past the hold delay, Draw steps
 * again each frame. Move drops a flag once the pointer leaves its quarter; with no flag left and
 * the delay passed, the held press drags the value by horizontal pixels. Release clears the press
 * and tells the parent.
 */
#include "UI/ui_spin_box.h"

#include "DEVICE/gfx2d.h"
#include "DEVICE/rend_device.h"
#include "OS/app_services.h"

#include <algorithm>
#include <cstdio>

namespace {

// A press held this long (seconds) starts repeating, or dragging.
constexpr float kHoldDelay = 0.2f;
// Used as both glyph width and height, and to centre the text vertically.
constexpr float kTextSize = 15.0f;

}  // namespace

CUISpinBox::CUISpinBox(int look, CUIBase *parent, int caller_word, t_bitmap *texture, const char *help, int value,
                       int minimum, int maximum)
    : CUIControl(look, parent, texture), m_callerWord(caller_word), m_minimum(minimum), m_maximum(maximum)
{
    SetText(help);
    // The body runs after the range is set, so SkipsZero is already known: with minimum -1, a
    // value of 0 is stored as -1.
    SetValue(value);
}

int CUISpinBox::GetType()
{
    return UI_TYPE_SPIN_BOX;
}

int CUISpinBox::OnEvent(int kind, void *record)
{
    if (!m_active)
        return 0;
    if (kind == UI_EVENT_BUTTON) {
        const t_ui_button_event *button = static_cast<const t_ui_button_event *>(record);
        if (button->buttons & UI_BUTTON_LEFT) {
            if (button->pressed)
                Press(button->x, button->y);
            else
                Release(button->x, button->y);
        }
    } else if (kind == UI_EVENT_POINTER) {
        const t_ui_pointer_event *move = static_cast<const t_ui_pointer_event *>(record);
        Move(move->x, move->y);
    }
    return CUIControl::OnEvent(kind, record);
}

void CUISpinBox::Press(int x, int y)
{
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // A press outside leaves m_held at 0, so its release notifies nothing.
    if (!IsInside(fx, fy))
        return;
    // Saved before the step, so a step counts as a change even when the release falls outside the
    // box.
    m_valueAtPress = m_value;
    if (IsInDecrease(fx, fy)) {
        m_value = Stepped(m_value, -1);
        m_decreasing = 1;
    } else if (IsInIncrease(fx, fy)) {
        m_value = Stepped(m_value, 1);
        m_increasing = 1;
    }
    // A press in the upper half sets no flag, so once the delay passes its moves drag the value.
    m_pressTime = g_AppServices->GameTime();
    m_dragStartX = x;
    m_held = 1;
}

void CUISpinBox::Release(int x, int y)
{
    // A drag may end outside the box; its new value must still reach the parent.
    const bool notify =
        m_held && (IsInside(static_cast<float>(x), static_cast<float>(y)) || m_value != m_valueAtPress);
    // Cleared only after notify is decided, since that decision reads m_held.
    m_held = 0;
    m_decreasing = 0;
    m_increasing = 0;
    if (notify)
        NotifyParent(NOTIFY_CLICK);
}

void CUISpinBox::Move(int x, int y)
{
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // Sliding off a quarter ends its repeat and lets the same hold turn into a drag.
    if (m_decreasing && !IsInDecrease(fx, fy))
        m_decreasing = 0;
    if (m_increasing && !IsInIncrease(fx, fy))
        m_increasing = 0;
    if (!m_held || m_decreasing || m_increasing || g_AppServices->GameTime() - m_pressTime < kHoldDelay)
        return;
    // Counted from the last handled x. Pressed at 100 and moved to 104, the value grows by 4, and
    // the next move counts from 104.
    const int delta = x - m_dragStartX;
    if (delta == 0)
        return;
    m_value = Dragged(m_value, delta);
    m_dragStartX = x;
}

void CUISpinBox::Draw(CRendDevice *device)
{
    // The repeat is paced by the frames, not by the clock.
    if ((m_decreasing || m_increasing) && g_AppServices->GameTime() - m_pressTime >= kHoldDelay)
        m_value = Stepped(m_value, m_decreasing ? -1 : 1);
    CUIControl::Draw(device);
    char text[16];
    // Any value of -1 is written "No", whatever the range.
    if (m_value == -1)
        snprintf(text, sizeof(text), "No");
    else
        snprintf(text, sizeof(text), "%d", m_value);
    CGFX2D *gfx = device->GetGFX2D();
    const float width = gfx->GetTextWidth(kTextSize, text);
    gfx->DrawText(m_x + (m_width - width) * 0.5f, m_y + (m_height - kTextSize) * 0.5f, kTextSize, kTextSize, "%s",
                  text);
}

void CUISpinBox::SetCallerWord(int word)
{
    m_callerWord = word;
}

int CUISpinBox::GetValue()
{
    return m_value;
}

void CUISpinBox::SetValue(int value)
{
    m_value = (SkipsZero() && value == 0) ? -1 : value;
}

int CUISpinBox::IsOverDecrease()
{
    return IsInDecrease(g_AppCursorPos.x, g_AppCursorPos.y);
}

int CUISpinBox::IsOverIncrease()
{
    return IsInIncrease(g_AppCursorPos.x, g_AppCursorPos.y);
}

int CUISpinBox::IsInDecrease(float x, float y)
{
    // The middle x belongs to both quarters; Press tests this one first, so a press exactly there
    // decreases.
    return x >= m_x && x <= m_x + m_width * 0.5f && y >= m_y + m_height * 0.5f && y <= m_y + m_height;
}

int CUISpinBox::IsInIncrease(float x, float y)
{
    return x >= m_x + m_width * 0.5f && x <= m_x + m_width && y >= m_y + m_height * 0.5f && y <= m_y + m_height;
}

int CUISpinBox::Stepped(int value, int direction) const
{
    int next = value + direction;
    // Steps over zero: value 1, direction -1 gives 0, then -1.
    if (SkipsZero() && next == 0)
        next += direction;
    // At maximum 10 and value 10, a step up returns 10 unchanged.
    return (next < m_minimum || next > m_maximum) ? value : next;
}

int CUISpinBox::Dragged(int value, int delta) const
{
    // std::clamp needs minimum <= maximum. With minimum -1, value 1 and delta -1 gives 0, so -1 is
    // returned.
    const int next = std::clamp(value + delta, m_minimum, m_maximum);
    if (SkipsZero() && next == 0)
        return delta < 0 ? -1 : 1;
    return next;
}
