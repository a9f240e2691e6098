#include "UI/ui_select_window.h"

#include "COMMON/reporters.h"
#include "OS/app_services.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_keys.h"

#include <algorithm>
#include <cmath>

namespace {

// The space around each item, as a fraction of the item's size.
constexpr float kGap = 0.075f;
constexpr float kCell = 1.0f + kGap;
// A shown list stacks its items in one column while they stay below this height, and
// lies them in at least this many columns beyond it.
constexpr float kMostStackedHeight = 614.4f;
constexpr int kShownColumns = 4;

}  // namespace

CUISelectWindow::CUISelectWindow(int style, CUIBase *parent, const char *title) : CUIWindow(style, parent, title) {}

int CUISelectWindow::GetType()
{
    return UI_TYPE_SELECT_WINDOW;
}

int CUISelectWindow::ClosesOnKey(int down, int scan)
{
    return m_active && !down && scan == UI_SCAN_ESCAPE && m_parent && m_parent->GetType() == UI_TYPE_COMBO;
}

int CUISelectWindow::OnEvent(int kind, void *record)
{
    if (!m_active)
        return 0;
    if (kind == UI_EVENT_BUTTON) {
        const t_ui_button_event *button = static_cast<const t_ui_button_event *>(record);
        if (!IsOverItem(button->x, button->y)) {
            if (!button->pressed)
                NotifyParent(NOTIFY_RELEASE_OUTSIDE);
            else
                NotifyParent((button->buttons & UI_BUTTON_LEFT) ? NOTIFY_LEFT_OUTSIDE : NOTIFY_PRESS_OUTSIDE);
        }
    } else if (kind == UI_EVENT_KEY) {
        const t_ui_key_event *key = static_cast<const t_ui_key_event *>(record);
        if (ClosesOnKey(key->down, key->scan))
            static_cast<CUIComboButton *>(m_parent)->CloseList();
    }
    return CUIWindow::OnEvent(kind, record);
}

void CUISelectWindow::Draw(CRendDevice *device)
{
    CUIWindow::Draw(device);
    // The item under the cursor is drawn grown about its centre, behind its ordinary
    // drawing, so that a pulsing rim shows around it. It goes back to its cell at once.
    const float grow = (std::sin(8.0f * g_AppServices->GameTime()) + 1.0f) * 0.05f;
    ForEachItem([device, grow](CUIBase *item) {
        if (!item->IsPointerInside())
            return;
        float x, y, width, height;
        item->GetRect(&x, &y, &width, &height);
        item->SetRect(x - 0.5f * grow * width, y - 0.5f * grow * height, width * (1.0f + grow),
                      height * (1.0f + grow));
        item->Render(device, 1, 0);
        item->SetRect(x, y, width, height);
    });
}

int CUISelectWindow::RemoveChild(CUIBase *child)
{
    RemoveListed(m_items, child);
    return CUIWindow::RemoveChild(child);
}

void CUISelectWindow::SetActive(int active)
{
    ASSERT(active || m_parent);
    CUIWindow::SetActive(active);
    LockUI(active);
    SetCurrent(active ? this : m_parent);
}

void CUISelectWindow::AddItem(CUIBase *item)
{
    ASSERT(item && item->GetParent() != this);
    item->SetParent(this);
    m_items.add_tail(item);
    Layout();
}

void CUISelectWindow::SetItemSize(int width, int height)
{
    m_itemWidth = width;
    m_itemHeight = height;
    Layout();
}

void CUISelectWindow::GetItemSize(int *width, int *height)
{
    *width = m_itemWidth;
    *height = m_itemHeight;
    Layout();
}

void CUISelectWindow::PlaceItems()
{
    float x, y, width, height;
    GetClientRect(&x, &y, &width, &height);
    const float w = static_cast<float>(m_itemWidth);
    const float h = static_cast<float>(m_itemHeight);
    const int columns = m_columns;
    int index = 0;
    ForEachItem([&](CUIBase *item) {
        const int row = index / columns;
        const int column = index % columns;
        item->SetRect(x + kGap * w + kCell * w * column, y + kGap * h + kCell * h * row, w, h);
        ++index;
    });
}

void CUISelectWindow::Layout()
{
    float x, y, width, height;
    GetClientRect(&x, &y, &width, &height);
    // A window narrower than one cell, or items without width, still get one column.
    const float cell = kCell * static_cast<float>(m_itemWidth);
    m_columns = cell > 0.0f ? static_cast<int>(width / cell) : 0;
    if (m_columns < 1)
        m_columns = 1;
    m_rows = (m_items.num() + m_columns - 1) / m_columns;
    if (m_rows < 1)
        m_rows = 1;
    PlaceItems();
}

void CUISelectWindow::ArrangeToShow(float mostHeight)
{
    const int count = m_items.num();
    const float stacked = static_cast<float>(count) * kCell * static_cast<float>(m_itemHeight);
    float x, y, clientWidth, clientHeight;
    GetClientRect(&x, &y, &clientWidth, &clientHeight);
    struct t_grid {
        int columns, rows;
        float windowWidth, windowHeight;
    };
    // The items in so many columns, and the window grown to hold the cells and the gap
    // after the last column and row; it never shrinks.
    const auto gridOf = [&](int columns) {
        const int rows = count > 0 ? (count + columns - 1) / columns : 1;
        const float gridWidth = (kCell * static_cast<float>(columns) + kGap) * static_cast<float>(m_itemWidth);
        const float gridHeight = (kCell * static_cast<float>(rows) + kGap) * static_cast<float>(m_itemHeight);
        return t_grid{columns, rows, m_width + std::max(0.0f, gridWidth - clientWidth),
                      m_height + std::max(0.0f, gridHeight - clientHeight)};
    };
    t_grid grid = gridOf(stacked < kMostStackedHeight ? 1 : kShownColumns);
    // A row fewer in as few columns as hold the items, though no fewer than the window
    // is wide enough for, while the window is too tall and the wider one still fits the
    // screen's width.
    const int widthHolds = static_cast<int>(clientWidth / (kCell * static_cast<float>(m_itemWidth)));
    while (grid.columns > 1 && grid.rows > 1 && grid.windowHeight > mostHeight) {
        const t_grid wider = gridOf(std::max((count + grid.rows - 2) / (grid.rows - 1), widthHolds));
        if (wider.windowWidth > kUIScreenWidth)
            break;
        grid = wider;
    }
    m_columns = grid.columns;
    m_rows = grid.rows;
    SetSize(grid.windowWidth, grid.windowHeight);
    PlaceItems();
}

CUIBase *CUISelectWindow::FindItem(int id)
{
    return FindListedId(m_items, id);
}

int CUISelectWindow::IsOverItem(float x, float y)
{
    int over = 0;
    ForEachItem([x, y, &over](CUIBase *item) {
        if (item->IsInside(x, y))
            over = 1;
    });
    return over;
}
