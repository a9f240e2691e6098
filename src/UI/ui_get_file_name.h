#pragma once

#include "COMMON/tglist.h"
#include "UI/line_edit.h"
#include "UI/ui_base.h"

class CGFX2D;
class CRendDevice;
struct t_bitmap;

// The dialog with which the editors and the application ask for a scene name: it darkens
// the screen, lists the names the caller supplies (11 at a time, scrolled with the Up and
// Down keys or the arrows on its picture, repeating while held), and lets the user click
// a name or type one. Enter or a click reports NOTIFY_ACCEPT, Escape NOTIFY_CANCEL, to
// the callback; the names are not judged. Events stop here: nothing goes to children.
//
// The caller sets the rectangle, activates the dialog and registers it with its UI root.
class CUIGetFileName : public CUIBase {
public:
    // The callback must not be null, and the dialog's picture must load (assertions).
    CUIGetFileName(CRendDevice *device, t_ui_callback callback);
    ~CUIGetFileName() override;

    // Always 0.
    int OnEvent(int kind, void *record) override;

    // Copies the names (any bytes; 0 names is an empty list) and shows the first.
    virtual void SetNames(TGList<char *> &names);
    // The typed or clicked name, valid until the next edit.
    virtual const char *GetName();
    // Where in the name the next typed character goes.
    int GetNameCaret() const { return m_nameEdit.GetCaret(); }
    // 1 after Escape, 0 after acceptance.
    virtual int IsCancelled();
    virtual void ScrollUp();
    // Stops when the last name is in the last row.
    virtual void ScrollDown();
    virtual int IsOverUpArrow(int x, int y);
    virtual int IsOverDownArrow(int x, int y);

protected:
    // The darkened screen, the picture, the names and the name edit; auto-scrolls while an
    // arrow key or the left button over an arrow is held.
    void Draw(CRendDevice *device) override;

private:
    void FreeNames();
    void DrawDialog(CGFX2D *gfx);
    // Repeats the scroll of a held arrow key, or of the left button held on an arrow.
    void AutoScroll();
    void HandleKeyDown(int scan, int character);
    void HandleLeftPress(int x, int y);
    enum { UP, DOWN };
    // Scrolls once and starts the repeat timing of that direction.
    void StartScroll(int direction);
    // The listed row under (x, y) that holds a name; -1 when none.
    int NameRowAt(int x, int y);
    void Notify(int code);
    // Scrolls while held when the repeat delay since the last scroll has passed.
    void Repeat(int held, int *firstRepeat, float *lastScroll, void (CUIGetFileName::*scroll)());

    int m_firstVisible = 0;
    char **m_names = nullptr;
    int m_nameCount = 0;
    CLineEdit m_nameEdit{nullptr};
    int m_cancelled = 0;
    int m_upHeld = 0;  // 1 until the first repeat: it waits longer
    int m_downHeld = 0;
    int m_leftHeld = 0;
    float m_lastUpScroll = 0.0f;
    float m_lastDownScroll = 0.0f;
    CRendDevice *m_device;
    t_bitmap *m_texture;
};
