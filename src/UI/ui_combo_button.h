#pragma once

#include "UI/ui_button.h"

#include <cstdint>

class CUISelectWindow;

// A button that drops down a select window of items (pictures or colours) below
// itself, moved left and up as far as it must to stay on the screen, and grown to hold
// every item. The chosen item's picture or colour shows on the combo. A press on the combo
// tells its own callback (or EditorCommand) 102 directly; the release opens the list
// and holds the UI lock while it is open.
class CUIComboButton : public CUIButton {
public:
    CUIComboButton(int look, CUIBase *parent, t_bitmap *texture);
    ~CUIComboButton() override;

    int GetType() override;
    int OnEvent(int kind, void *record) override;

    // Each returns the number of items.
    virtual int AddColorItem(int id, uint32_t color);
    virtual int AddItem(int id, t_bitmap *texture, const char *help);
    virtual void SetItemSize(int width, int height);
    virtual void GetItemSize(int *width, int *height);
    virtual void SetListSize(int width, int height);
    virtual void SetListTitle(const char *title);
    // The selected item's id; -1 before any.
    virtual int GetSelected();
    // The id must be an item's (assertion).
    virtual void SelectItem(int id);
    virtual void SetCallerWord(int word);
    virtual int IsListOpen();
    // Hides the list, makes the parent current and lowers the UI lock; nothing when it
    // is closed.
    virtual void CloseList();
    // The highlight on the combo and on every item: on when texture is not null.
    virtual void SetHighlightAll(t_bitmap *texture);

    int GetCallerWord() const { return m_callerWord; }

protected:
    // The chosen colour inset by 4 pixels under the button's drawing; the open list
    // draws as the combo's child.
    void Draw(CRendDevice *device) override;

private:
    // Puts the item with its id among the items: into the list once it exists, else
    // among those waiting for it. Returns the number of items.
    int AdoptItem(CUIButton *item, int id);
    // The first item still waiting for the list, taken out of the waiting ones; null
    // when none waits.
    CUIButton *TakeWaitingItem();
    CUIButton *FindItem(int id);
    // Creates the list on first use; places it below the combo and shows it.
    void OpenList();
    // Arranges the list's items as shown and puts the list below the combo, on the
    // screen.
    void PlaceList();

    int m_itemWidth = 120;
    int m_itemHeight = 70;
    int m_listWidth = 400;
    int m_listHeight = 300;
    int m_listOpen = 0;
    int m_showingColor = 0;
    uint32_t m_shownColor = 0;
    // A child of the combo once the list first opens; it owns the items moved into it.
    CUISelectWindow *m_list = nullptr;
    char *m_listTitle;
    int m_selected = -1;
    // The items the list has not taken yet; the combo owns them until it does.
    TGList<CUIButton *> m_waitingItems;
    int m_callerWord = 0;
};
