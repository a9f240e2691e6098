#include "UI/ui_combo_button.h"

#include "COMMON/reporters.h"
#include "DEVICE/gfx2d.h"
#include "DEVICE/rend_device.h"
#include "OS/app_services.h"
#include "UI/editor_command.h"
#include "UI/ui_color_button.h"
#include "UI/ui_select_window.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Titled, framed and raised; windows ignore bit 4.
constexpr int kListStyle = 23;
constexpr float kColorInset = 4.0f;

}  // namespace

CUIComboButton::CUIComboButton(int look, CUIBase *parent, t_bitmap *texture)
    : CUIButton(look, parent, texture, nullptr), m_listTitle(CopyText("Select item"))
{
}

CUIComboButton::~CUIComboButton()
{
    // An open list holds the UI lock, which must not outlive the combo. The list and the
    // items in it go with the combo's children.
    CloseList();
    while (CUIButton *item = TakeWaitingItem())
        delete item;
    free(m_listTitle);
}

int CUIComboButton::GetType()
{
    return UI_TYPE_COMBO;
}

int CUIComboButton::OnEvent(int kind, void *record)
{
    if (!m_active)
        return 0;
    if (kind == UI_EVENT_BUTTON) {
        const t_ui_button_event *button = static_cast<const t_ui_button_event *>(record);
        if (button->buttons & UI_BUTTON_LEFT) {
            if (button->pressed && IsInside(button->x, button->y)) {
                m_pressed = 1;
                t_event_notify click = {NOTIFY_CLICK, m_id, nullptr};
                if (m_callback)
                    m_callback(&click);
                else
                    EditorCommand(&click);
            } else if (!button->pressed && m_pressed) {
                m_pressed = 0;
                OpenList();
                // The release that opens the list is not the list's: it would read as a
                // release outside its items.
                return 0;
            }
        }
    } else if (kind == UI_EVENT_NOTIFY) {
        t_event_notify *notify = static_cast<t_event_notify *>(record);
        if (notify->code == NOTIFY_CLICK && m_listOpen) {
            // Only the items below the combo send clicks; the editors act on their ids.
            SelectItem(notify->id);
            CloseList();
        } else if (notify->code >= NOTIFY_PRESS_OUTSIDE && notify->code <= NOTIFY_RELEASE_OUTSIDE) {
            notify->data = this;
        }
    }
    return CUIControl::OnEvent(kind, record);
}

void CUIComboButton::Draw(CRendDevice *device)
{
    // A colour item leaves the combo without a texture, so the highlight alone follows
    // the colour.
    if (m_showingColor)
        device->GetGFX2D()->FillRect(m_x + kColorInset, m_y + kColorInset, m_width - 2 * kColorInset,
                                     m_height - 2 * kColorInset, 0xFF000000 | m_shownColor);
    CUIButton::Draw(device);
}

int CUIComboButton::AddColorItem(int id, uint32_t color)
{
    return AdoptItem(new CUIColorButton(UI_LOOK_RELEASED, nullptr, color), id);
}

int CUIComboButton::AddItem(int id, t_bitmap *texture, const char *help)
{
    return AdoptItem(new CUIButton(UI_LOOK_RELEASED, nullptr, texture, help), id);
}

void CUIComboButton::SetItemSize(int width, int height)
{
    m_itemWidth = width;
    m_itemHeight = height;
    if (m_list)
        m_list->SetItemSize(width, height);
}

void CUIComboButton::GetItemSize(int *width, int *height)
{
    *width = m_itemWidth;
    *height = m_itemHeight;
}

void CUIComboButton::SetListSize(int width, int height)
{
    m_listWidth = width;
    m_listHeight = height;
    if (m_list) {
        m_list->SetSize(static_cast<float>(width), static_cast<float>(height));
        m_list->Layout();
    }
}

void CUIComboButton::SetListTitle(const char *title)
{
    free(m_listTitle);
    m_listTitle = CopyText(title);
    if (m_list)
        m_list->SetTitle(title);
}

int CUIComboButton::GetSelected()
{
    return m_selected;
}

void CUIComboButton::SelectItem(int id)
{
    CUIButton *item = FindItem(id);
    ASSERT(item);
    m_selected = id;
    m_showingColor = item->GetType() == UI_TYPE_COLOR_BUTTON;
    if (m_showingColor)
        m_shownColor = static_cast<CUIColorButton *>(item)->GetColor();
    SetTexture(item->GetTexture());
}

void CUIComboButton::SetCallerWord(int word)
{
    m_callerWord = word;
}

int CUIComboButton::IsListOpen()
{
    return m_listOpen;
}

void CUIComboButton::CloseList()
{
    if (!m_listOpen)
        return;
    m_list->SetActive(0);
    m_listOpen = 0;
    SetCurrent(m_parent);
    LockUI(0);
}

void CUIComboButton::SetHighlightAll(t_bitmap *texture)
{
    const auto highlight = [texture](CUIControl *control) { control->SetHighlight(texture != nullptr, texture); };
    highlight(this);
    ForEachListed(m_waitingItems, highlight);
    if (m_list)
        m_list->ForEachItem([&highlight](CUIBase *item) { highlight(static_cast<CUIControl *>(item)); });
}

int CUIComboButton::AdoptItem(CUIButton *item, int id)
{
    item->SetId(id);
    if (m_list) {
        item->SetActive(1);
        m_list->AddItem(item);
        if (m_listOpen)
            PlaceList();
    } else {
        m_waitingItems.add_tail(item);
    }
    return m_waitingItems.num() + (m_list ? m_list->GetItemCount() : 0);
}

void CUIComboButton::PlaceList()
{
    // Directly below the button, in as many columns as it takes to end above the message
    // line. A list wider than the room to the button's right moves left until its right
    // edge meets the screen's, one still taller than the room below the button up until
    // its bottom meets the message line: items past the screen's edges could be neither
    // seen nor clicked, and those under the line not read.
    const float top = m_y + m_height;
    m_list->ArrangeToShow(kUIMessageLineY - top);
    float width, height;
    m_list->GetSize(&width, &height);
    m_list->SetPosition(std::max(0.0f, std::min(m_x, kUIScreenWidth - width)),
                        std::max(0.0f, std::min(top, kUIMessageLineY - height)));
}

CUIButton *CUIComboButton::TakeWaitingItem()
{
    if (m_waitingItems.num() == 0)
        return nullptr;
    m_waitingItems.push_state();
    m_waitingItems.to_head();
    CUIButton *item = m_waitingItems.copy_item();
    m_waitingItems.act_delete();
    m_waitingItems.pop_state();
    return item;
}

CUIButton *CUIComboButton::FindItem(int id)
{
    CUIButton *found = FindListedId(m_waitingItems, id);
    // The list holds only the items this combo made.
    if (!found && m_list)
        found = static_cast<CUIButton *>(m_list->FindItem(id));
    return found;
}

void CUIComboButton::OpenList()
{
    // Opening an open list again would raise the UI lock twice for one close.
    if (m_listOpen)
        return;
    if (!m_list) {
        m_list = new CUISelectWindow(kListStyle, this, m_listTitle);
        m_list->SetSize(static_cast<float>(m_listWidth), static_cast<float>(m_listHeight));
        m_list->SetItemSize(m_itemWidth, m_itemHeight);
        while (CUIButton *item = TakeWaitingItem())
            AdoptItem(item, item->GetId());
    }
    PlaceList();
    m_list->SetActive(1);
    m_listOpen = 1;
    LockUI(1);
    // The combo's help, shown below the pointer on the combo, would lie over the list's
    // title.
    g_AppServices->ShowStatusMessage("");
}
