#pragma once

#include "UI/ui_window.h"
#include "UI/widget_list.h"

// The drop-down of a combo button: a window that holds items (widgets it owns as
// children) in a grid of equal cells and pulses the item under the cursor. Presses
// outside all items tell the parent 108 (left) or 107 (right), releases there 109;
// Escape released closes the list of a combo parent. While active it holds the UI lock.
class CUISelectWindow : public CUIWindow {
public:
    CUISelectWindow(int style, CUIBase *parent, const char *title);

    int GetType() override;
    int OnEvent(int kind, void *record) override;
    // Escape released, on an active list of a combo parent.
    int ClosesOnKey(int down, int scan) override;
    // An item that leaves the window leaves the item list too.
    int RemoveChild(CUIBase *child) override;
    // On: raises the UI lock and makes the window current. Off: lowers the lock and
    // makes the parent current (there must be one). Calls must alternate.
    void SetActive(int active) override;

    // Moves the widget from its former parent into the window as the last item (it must
    // not be an item yet), then lays out.
    virtual void AddItem(CUIBase *item);
    virtual void SetItemSize(int width, int height);
    virtual void GetItemSize(int *width, int *height);
    // Puts every item in its grid cell, row by row, with the item size.
    virtual void PlaceItems();
    // As many columns as whole cells fit the client width (at least 1), as many rows as
    // the items need (at least 1); then places the items.
    virtual void Layout();
    // The grid the list is shown in: one column while its items stacked stay below
    // 614.4 high, else four columns, or as few more as bring the window within
    // mostHeight (at least as many as its width holds) while it still fits the
    // screen's width. The window grows to hold that grid whole, and the items are
    // placed in it. The combo arranges its list so each time it opens it.
    void ArrangeToShow(float mostHeight);

    // The item with the id; null when none.
    CUIBase *FindItem(int id);
    int GetItemCount() const { return m_items.num(); }
    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }

    // Calls fn(item) for every item in order.
    template <typename F>
    void ForEachItem(F fn);

protected:
    // The window, then the item under the cursor enlarged, under the items as placed.
    void Draw(CRendDevice *device) override;

private:
    int IsOverItem(float x, float y);

    TGList<CUIBase *> m_items;
    int m_itemWidth = 80;
    int m_itemHeight = 80;
    int m_rows = 1;
    int m_columns = 1;
};

template <typename F>
void CUISelectWindow::ForEachItem(F fn)
{
    ForEachListed(m_items, fn);
}
