/*
 * A window drawn as a horizontal strip: a left cap, one cell per button, then a right cap, centred
 * across the screen. Add methods create widgets, and Adopt and AddWidget give them an id,
 * highlight and parent, list them in m_buttons, activate them and lay out again. SetPosition sizes
 * the strip from the button count and places each button in its cell. OnEvent closes the strip on
 * a click that both starts and ends on a cap, or on Escape. It answers outside presses from a
 * combo's list, then hands events to the base and shows the caps' help text when the pointer
 * enters them.
 */
#include "UI/ui_toolbar.h"

#include "COMMON/reporters.h"
#include "DEVICE/gfx2d.h"
#include "DEVICE/rend_device.h"
#include "OS/app_services.h"
#include "UI/ui_button.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_keys.h"
#include "UI/ui_spin_box.h"
#include "UI/ui_toggle_button.h"
#include "UI/widget_list.h"

#include <cstdlib>

namespace {

// Height of the strip, and also the vertical extent that IsOverCaps checks.
constexpr float kHeight = 70.0f;
constexpr float kCapWidth = 50.0f;
constexpr float kCellWidth = 70.0f;
// Centring leaves room for the two caps on the 1024-pixel screen.
constexpr float kCentringWidth = 924.0f;
constexpr float kButtonOffset = 12.6f;
constexpr int kButtonLook = UI_LOOK_RELEASED;
constexpr int kCapTexture = 10;
constexpr int kCellTexture = 11;

// One piece of the strip; a missing application texture draws nothing.
void DrawPiece(CGFX2D *gfx, t_bitmap *texture, float x, float y, float w, float u0, float v0, float u1, float v1)
{
    // Drawing stops here when the application texture is missing.
    if (!texture)
        return;
    gfx->PushBlendMode(BLEND2D_ALPHA, texture);
    gfx->DrawBitmap(x, y, u0, v0, u1, v1, w, kHeight, 0xFFFFFFFF, 1);
    gfx->PopBlendMode();
}

}  // namespace

CUIToolbar::CUIToolbar(int style, int caller_word, CUIBase *parent, const char *title)
    : CUIWindow(style, parent, title), m_callerWord(caller_word)
{
    // Even empty, the strip gets its size at once: two caps, 100 wide, at x 462.
    Relayout();
}

CUIToolbar::~CUIToolbar()
{
    // The children go while the row still exists: each one leaves it on its way out.
    DeleteChildren();
    free(m_capsHelp);
}

int CUIToolbar::GetType()
{
    return UI_TYPE_TOOLBAR;
}

void CUIToolbar::Draw(CRendDevice *device)
{
    CGFX2D *gfx = device->GetGFX2D();
    t_bitmap *cap = g_AppServices->GetAppTexture(kCapTexture);
    t_bitmap *cell = g_AppServices->GetAppTexture(kCellTexture);
    const int count = m_buttons.num();
    // Samples just inside the texture's edges; the right cap swaps u0 and u1 to mirror it.
    DrawPiece(gfx, cap, m_x, m_y, kCapWidth, 0.01f, 0.001f, 0.99f, 0.999f);
    for (int i = 0; i < count; ++i)
        DrawPiece(gfx, cell, m_x + kCapWidth + kCellWidth * i, m_y, kCellWidth, 0.0f, 0.0f, 1.0f, 1.0f);
    // The right cap is the left one mirrored.
    DrawPiece(gfx, cap, m_x + kCapWidth + kCellWidth * count, m_y, kCapWidth, 0.99f, 0.001f, 0.01f, 0.999f);
}

int CUIToolbar::ClosesOnKey(int down, int scan)
{
    // Acts on the release of Escape, and only for a closable toolbar that has a parent.
    return m_active && scan == UI_SCAN_ESCAPE && !down && m_closable && m_parent;
}

int CUIToolbar::OnEvent(int kind, void *record)
{
    if (!m_active)
        return 0;
    // A release that closes the strip by its caps is consumed and goes no further.
    if (kind == UI_EVENT_BUTTON && HandleCapButton(static_cast<const t_ui_button_event *>(record)))
        return 0;
    if (kind == UI_EVENT_KEY) {
        const t_ui_key_event *key = static_cast<const t_ui_key_event *>(record);
        if (ClosesOnKey(key->down, key->scan)) {
            Close(nullptr);
            return 0;
        }
    }
    if (kind == UI_EVENT_NOTIFY) {
        const t_event_notify *notify = static_cast<const t_event_notify *>(record);
        CUIBase *sender = static_cast<CUIBase *>(notify->data);
        const bool fromList = notify->code == NOTIFY_PRESS_OUTSIDE || notify->code == NOTIFY_LEFT_OUTSIDE ||
                              notify->code == NOTIFY_RELEASE_OUTSIDE;
        // A child toolbar passes these on with itself as the data; only a combo's are answered.
        if (fromList && sender && sender->GetType() == UI_TYPE_COMBO) {
            AnswerListNotice(notify->code, static_cast<CUIComboButton *>(sender));
            // A copy, so the caller's record keeps its own data.
            t_event_notify passed = *notify;
            passed.data = this;
            return CUIWindow::OnEvent(UI_EVENT_NOTIFY, &passed);
        }
    }
    // Every event not consumed above reaches the base and the children here.
    const int result = CUIWindow::OnEvent(kind, record);
    if (kind == UI_EVENT_POINTER) {
        // After the base, so that entering the toolbar over a cap leaves the caps' text
        // in the status line rather than the toolbar's.
        const t_ui_pointer_event *move = static_cast<const t_ui_pointer_event *>(record);
        const int over = IsOverCaps(move->x, move->y);
        // The text is shown once as the pointer enters the caps, not on every move over them.
        if (over && !m_overCaps && m_capsHelp)
            g_AppServices->ShowStatusMessage(m_capsHelp);
        m_overCaps = over;
    }
    return result;
}

int CUIToolbar::HandleCapButton(const t_ui_button_event *button)
{
    // On a toolbar that cannot be closed, onCap is always 0, so no cap release ever closes it.
    const int onCap = m_closable && IsOverCaps(button->x, button->y);
    if (button->pressed) {
        m_pressedOnCap = onCap;
        return 0;
    }
    // Press and release must both fall on a cap, though they need not be the same one: pressing
    // the left cap and releasing on the right closes the strip.
    const int close = m_pressedOnCap && onCap;
    m_pressedOnCap = 0;
    if (close)
        Close(this);
    return close;
}

void CUIToolbar::Close(void *data)
{
    // A cap close passes the toolbar itself as data; Escape passes null.
    t_event_notify notify = {NOTIFY_CLOSE, m_id, data};
    if (m_parent) {
        // Deactivating first also makes the parent current before it hears of the close.
        SetActive(0);
        m_parent->OnEvent(UI_EVENT_NOTIFY, &notify);
    } else {
        // The base hands a root's notification to its callback, or to EditorCommand.
        CUIWindow::OnEvent(UI_EVENT_NOTIFY, &notify);
    }
}

void CUIToolbar::AnswerListNotice(int code, CUIComboButton *combo)
{
    CUIBase *under = ChildUnderCursor();
    // The list closes when the pointer is over an active child, or on any release outside; a press
    // over empty strip leaves it open.
    if (under || code == NOTIFY_RELEASE_OUTSIDE)
        combo->CloseList();
    if (under && code == NOTIFY_LEFT_OUTSIDE) {
        // The press that closed the list also reaches the widget it was meant for.
        t_ui_button_event press = {1, UI_BUTTON_LEFT, static_cast<int32_t>(g_AppCursorPos.x),
                                   static_cast<int32_t>(g_AppCursorPos.y)};
        under->OnEvent(UI_EVENT_BUTTON, &press);
    }
}

CUIBase *CUIToolbar::ChildUnderCursor()
{
    // When children overlap, the first active one in child order wins.
    CUIBase *under = nullptr;
    ForEachChild([&under](CUIBase *child) {
        if (!under && child->IsActive() && child->IsPointerInside())
            under = child;
    });
    return under;
}

void CUIToolbar::SetPosition(float, float y)
{
    // The x argument is ignored and the width follows the count: three buttons give 100 + 210 =
    // 310.
    m_width = 2 * kCapWidth + kCellWidth * m_buttons.num();
    m_height = kHeight;
    CUIWindow::SetPosition(CentredX(), y);
    // The first button sits 12.6 inside its cell, and each next one 70 further right.
    float cellX = m_x + kCapWidth + kButtonOffset;
    // The list's cursor is saved and restored around the walk, so other walks of the list keep
    // their place.
    m_buttons.push_state();
    for (m_buttons.to_head(); m_buttons.Act(); m_buttons.succ()) {
        m_buttons.copy_item()->SetRect(cellX, m_y + kButtonOffset, static_cast<float>(m_buttonWidth),
                                       static_cast<float>(m_buttonHeight));
        cellX += kCellWidth;
    }
    m_buttons.pop_state();
}

void CUIToolbar::SetSize(float, float)
{
    // Both arguments are ignored; the size always comes from the button count.
    Relayout();
}

float CUIToolbar::CentredX()
{
    // Five buttons give (924 - 350) / 2 = 287; the strip is then 450 wide and ends at 737, leaving
    // 287 on each side of the 1024 screen.
    return (kCentringWidth - kCellWidth * m_buttons.num()) / 2;
}

void CUIToolbar::Relayout()
{
    SetPosition(m_x, m_y);
}

int CUIToolbar::IsOverCaps(int x, int y)
{
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    if (py < m_y || py > m_y + kHeight)
        return 0;
    // The right cap starts just after the last cell.
    const float rightCap = m_x + kCapWidth + kCellWidth * m_buttons.num();
    return (px >= m_x && px <= m_x + kCapWidth) || (px >= rightCap && px <= rightCap + kCapWidth);
}

int CUIToolbar::RemoveChild(CUIBase *child)
{
    CUIWindow::RemoveChild(child);
    // Only removing a button shrinks and re-centres the strip. The result is 1 whatever happened.
    if (RemoveListed(m_buttons, child))
        Relayout();
    return 1;
}

void CUIToolbar::SetActive(int active)
{
    // Deactivating needs a parent, because the parent becomes current.
    ASSERT(active || m_parent);
    CUIWindow::SetActive(active);
    SetCurrent(active ? this : m_parent);
}

CUIButton *CUIToolbar::AddButton(int id, t_bitmap *texture, t_bitmap *highlight, const char *help)
{
    CUIButton *button = new CUIButton(kButtonLook, this, texture, help);
    Adopt(button, id, highlight);
    return button;
}

CUIToggleButton *CUIToolbar::AddToggle(int id, t_bitmap *off, t_bitmap *on, t_bitmap *highlight, int state,
                                       const char *help)
{
    CUIToggleButton *toggle = new CUIToggleButton(kButtonLook, this, off, on);
    toggle->SetState(state);
    toggle->SetText(help);
    Adopt(toggle, id, highlight);
    return toggle;
}

CUISpinBox *CUIToolbar::AddSpinBox(int id, int caller_word, t_bitmap *texture, t_bitmap *highlight,
                                   const char *help, int value, int minimum, int maximum)
{
    CUISpinBox *spin = new CUISpinBox(kButtonLook, this, caller_word, texture, help, value, minimum, maximum);
    Adopt(spin, id, highlight);
    return spin;
}

CUIRadioButton *CUIToolbar::AddRadio(int id, int group, t_bitmap *off, t_bitmap *on, t_bitmap *highlight)
{
    CUIRadioButton *radio = new CUIRadioButton(kButtonLook, group, this, off, on);
    Adopt(radio, id, highlight);
    return radio;
}

void CUIToolbar::Adopt(CUIControl *button, int id, t_bitmap *highlight)
{
    button->SetId(id);
    // Highlighting is switched on only when a highlight texture is given.
    button->SetHighlight(highlight != nullptr, highlight);
    AddWidget(button);
}

void CUIToolbar::AddWidget(CUIBase *widget)
{
    // A widget may be listed only once.
    ASSERT(widget && !FindListedNode(m_buttons, widget));
    widget->SetParent(this);
    m_buttons.add_tail(widget);
    // Added widgets are activated here, so callers need not do it.
    widget->SetActive(1);
    Relayout();
}

CUIBase *CUIToolbar::FindButton(int id)
{
    return FindListedId(m_buttons, id);
}

void CUIToolbar::SetButtonSize(int width, int height)
{
    m_buttonWidth = width;
    m_buttonHeight = height;
    Relayout();
}

void CUIToolbar::SetClosable(int closable)
{
    m_closable = closable;
}

void CUIToolbar::SetHelpText(const char *text)
{
    free(m_capsHelp);
    m_capsHelp = CopyText(text);
}

TGList<CUIBase *> *CUIToolbar::GetButtons()
{
    // Callers receive the list itself, and changes they make to it bypass Relayout.
    return &m_buttons;
}
