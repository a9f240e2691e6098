#pragma once

#include "COMMON/root_object.h"
#include "COMMON/tglist.h"

class CRendDevice;
struct t_input_event;

// The owner's answer to a chosen item; its result is what InputEvent returns. The
// callback may delete the menu: nothing of the menu is touched after the call.
typedef int (*t_text_menu_callback)(int index);

// The application's one modal dialog: a title and a list of text items, centred in a
// framed panel over the darkened screen. Releasing a mouse button over an item answers
// with its index. Installed through the application's ShowModal; mouse positions are
// in the virtual 1024 x 768 screen.
class CTextMenu : public CRootObject {
public:
    // No items, no title, nothing selected.
    explicit CTextMenu(t_text_menu_callback callback);
    ~CTextMenu() override;
    CTextMenu(const CTextMenu &) = delete;
    CTextMenu &operator=(const CTextMenu &) = delete;

    virtual void Render(CRendDevice *device);
    // Appends a copy of each item up to the null, then keeps a copy of the title.
    virtual void SetItems(const char *title, ...);
    // Appends a copy of the text; nothing for null.
    virtual void AddItem(const char *text);
    // Replaces item index (0 to the count - 1, assertion otherwise) with a copy.
    virtual void SetItem(int index, const char *text);
    // A move selects the item under the pointer, or none; a button release over the
    // selected item returns the callback's answer. 0 otherwise.
    virtual int InputEvent(CRendDevice *device, const t_input_event *event);
    // Nothing selected; called when the menu is installed.
    virtual void Reset();
    virtual int GetCount();
    // The panel height the items need: (n + 1) x 30 + 30 for fewer than 7 items, else
    // n x 30 + 30.
    virtual int GetHeight();

    // The selected item, -1 for none.
    int GetSelection() const { return m_selection; }
    // The title, or null before SetItems.
    const char *GetTitle() const { return m_title; }
    // Item index's text.
    const char *GetItem(int index);
    // The top of item index's line; the line is centred across the screen.
    float ItemTop(int index);
    // The height of an item's line.
    static float ItemHeight();

private:
    // The top of the title: the panel is centred down the screen.
    float Top();
    t_list_node<char *> *NodeAt(int index);

    t_text_menu_callback m_callback;
    TGList<char *> m_items;
    char *m_title = nullptr;
    int m_selection = -1;
};
