/*
 * Keeps a menu's title and items as heap copies and turns them into a centred panel and a hit
 * test. Render and InputEvent use the same geometry (Top, 30-unit spacing, 45.5 offset), so the
 * line drawn under the pointer is the line the pointer selects. m_selection links them: a mouse
 * move sets it, Render widens that line, and a button release hands it to the callback.
 */
#include "MAIN/text_menu.h"

#include "MAIN/screen_draw.h"

#include "DEVICE/gfx2d.h"
#include "DEVICE/rend_device.h"
#include "INPUT/input_event.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kDarkening = 0x8F000000;
constexpr float kItemSpacing = 30.0f;
constexpr float kFirstItemOffset = 45.5f;  // below the title's top
constexpr float kItemHeight = 25.0f;
constexpr float kMeasureSize = 20.0f;       // items and the panel width are measured at this size
constexpr float kPanelWidthFactor = 1.5f;
constexpr float kTitleCellWidth = 30.0f;
constexpr float kTitleCellHeight = 35.0f;
constexpr float kItemCellWidth = 20.0f;
constexpr float kSelectedCellWidth = 23.0f;
constexpr int kShortMenuItems = 7;  // shorter menus get one spare line

// Every stored string comes from here, so the list and the title never hold null and each string
// is released with free.
char *CopyOrDie(const char *text)
{
    char *copy = strdup(text);
    ASSERT(copy);
    return copy;
}

}  // namespace

CTextMenu::CTextMenu(t_text_menu_callback callback) : m_callback(callback) {}

CTextMenu::~CTextMenu()
{
    m_items.to_head();
    // Frees each string the list points to before the list itself is emptied.
    for (int i = m_items.num(); i > 0; --i) {
        std::free(m_items.copy_item());
        m_items.succ();
    }
    m_items.delete_all();
    std::free(m_title);
}

// Items are appended after any already present; the arguments must end with a null pointer.
void CTextMenu::SetItems(const char *title, ...)
{
    va_list items;
    va_start(items, title);
    while (const char *item = va_arg(items, const char *))
        m_items.add_tail(CopyOrDie(item));
    va_end(items);
    std::free(m_title);
    m_title = CopyOrDie(title ? title : "");
}

void CTextMenu::AddItem(const char *text)
{
    if (text)
        m_items.add_tail(CopyOrDie(text));
}

// Walks from the head on every call and moves the list's cursor, so a loop over all items costs
// time quadratic in their count.
t_list_node<char *> *CTextMenu::NodeAt(int index)
{
    ASSERT(index >= 0 && index < m_items.num());
    m_items.to_head();
    for (int i = 0; i < index; ++i)
        m_items.succ();
    return m_items.Act();
}

void CTextMenu::SetItem(int index, const char *text)
{
    t_list_node<char *> *node = NodeAt(index);
    // Copying before freeing keeps SetItem(i, GetItem(i)) working, since text may point into the
    // old string.
    char *copy = CopyOrDie(text ? text : "");
    std::free(node->item);
    node->item = copy;
}

const char *CTextMenu::GetItem(int index)
{
    return NodeAt(index)->item;
}

void CTextMenu::Reset()
{
    m_selection = -1;
}

int CTextMenu::GetCount()
{
    return m_items.num();
}

int CTextMenu::GetHeight()
{
    // Three items give 4 lines, 4 x 30 + 30 = 150; eight give 8 x 30 + 30 = 270.
    const int lines = m_items.num() < kShortMenuItems ? m_items.num() + 1 : m_items.num();
    return lines * static_cast<int>(kItemSpacing) + static_cast<int>(kItemSpacing);
}

float CTextMenu::Top()
{
    // A height of 150 puts the title's top at (768 - 150) / 2 = 309.
    return (kVirtualScreenHeight - static_cast<float>(GetHeight())) / 2;
}

void CTextMenu::Render(CRendDevice *device)
{
    CGFX2D *gfx = device->GetGFX2D();
    float width = gfx->GetTextWidth(kMeasureSize, m_title);
    for (int i = 0; i < m_items.num(); ++i)
        width = std::max(width, gfx->GetTextWidth(kMeasureSize, GetItem(i)));

    ShadeScreen(gfx, kDarkening);
    const float top = Top();
    DrawFramedPanel(device, 0.0f, top, kPanelWidthFactor * width, static_cast<float>(GetHeight()));
    DrawCentredText(gfx, top, kTitleCellWidth, kTitleCellHeight, m_title);
    for (int i = 0; i < m_items.num(); ++i) {
        const float cell = i == m_selection ? kSelectedCellWidth : kItemCellWidth;
        DrawCentredText(gfx, top + kItemSpacing * i + kFirstItemOffset, cell, kItemHeight, GetItem(i));
    }
}

int CTextMenu::InputEvent(CRendDevice *device, const t_input_event *event)
{
    // Only the low 16 bits name the event; the higher bits are masked off before the comparison.
    const uint32_t type = event->type & 0xFFFF;
    if (type == INPUT_MOUSEMOVE) {
        // Cleared first, so a move over no item leaves nothing selected.
        m_selection = -1;
        CGFX2D *gfx = device->GetGFX2D();
        const float top = Top();
        const float x = static_cast<float>(event->x);
        const float y = static_cast<float>(event->y);
        for (int i = 0; i < m_items.num(); ++i) {
            const float halfWidth = gfx->GetTextWidth(kMeasureSize, GetItem(i)) / 2;
            const float itemTop = top + kItemSpacing * i + kFirstItemOffset;
            // The hit box is the item's width at size 20, centred on the screen's middle: a
            // 100-wide item spans x from 462 to 562 in the 1024 screen.
            if (x >= kVirtualScreenWidth / 2 - halfWidth && x <= kVirtualScreenWidth / 2 + halfWidth &&
                y >= itemTop && y <= itemTop + kItemHeight) {
                m_selection = i;
                break;
            }
        }
    } else if (type == INPUT_BUTTONUP && m_selection >= 0 && m_callback) {
        // A release with no earlier move over an item does nothing.
        return m_callback(m_selection);
    }
    return 0;
}
