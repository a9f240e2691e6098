#pragma once

#include "UI/ui_window.h"

class CUIButton;
class CUIComboButton;
class CUIControl;
class CUIRadioButton;
class CUISpinBox;
class CUIToggleButton;

// The editors' and menus' main container: a strip 70 pixels high, centred across the
// screen, of a left cap, one cell per button and a right cap. The toolbar's rectangle is
// that strip: its size follows the buttons, its x the centring, and only its y is the
// caller's. A press and release on the caps of a closable toolbar closes it (as does
// Escape released on a toolbar with a parent): a toolbar with a parent hides and tells
// the parent 104 {104, id, data}; one without tells its callback, or EditorCommand.
//
// The buttons are children of the toolbar, in a list of their own that orders the row;
// a child that leaves the toolbar leaves the row too.
class CUIToolbar : public CUIWindow {
public:
    CUIToolbar(int style, int caller_word, CUIBase *parent, const char *title);
    ~CUIToolbar() override;

    int GetType() override;
    int OnEvent(int kind, void *record) override;
    // Escape released, on an active closable toolbar with a parent.
    int ClosesOnKey(int down, int scan) override;
    // The size given is not kept: the strip's is (see above). Buttons go to their cells.
    void SetPosition(float x, float y) override;
    void SetSize(float width, float height) override;
    int RemoveChild(CUIBase *child) override;
    // On: the toolbar becomes the current widget. Off: its parent does; a toolbar
    // without a parent cannot be switched off (assertion).
    void SetActive(int active) override;

    // Each appends a new widget to the row, with look 4, the button size, the id,
    // active, and returns it. A null highlight means none.
    virtual CUIButton *AddButton(int id, t_bitmap *texture, t_bitmap *highlight, const char *help);
    virtual CUIToggleButton *AddToggle(int id, t_bitmap *off, t_bitmap *on, t_bitmap *highlight, int state,
                                       const char *help);
    virtual CUISpinBox *AddSpinBox(int id, int caller_word, t_bitmap *texture, t_bitmap *highlight,
                                   const char *help, int value, int minimum, int maximum);
    virtual CUIRadioButton *AddRadio(int id, int group, t_bitmap *off, t_bitmap *on, t_bitmap *highlight);
    // Appends a widget made elsewhere to the row, taking it from its former parent if
    // need be; it gets the button size and is made active. A widget already in the row
    // is an assertion failure.
    virtual void AddWidget(CUIBase *widget);
    // The widget of the row with the id; null when none.
    virtual CUIBase *FindButton(int id);
    virtual void SetButtonSize(int width, int height);
    virtual void SetClosable(int closable);
    // Shown when the cursor enters the caps; a copy, null for none.
    virtual void SetHelpText(const char *text);
    // The row in order. Callers read it; the toolbar keeps it.
    virtual TGList<CUIBase *> *GetButtons();
    // One row of cells, one per button, each button in its cell with the button size.
    virtual void Relayout();
    virtual int IsOverCaps(int x, int y);

    int GetCallerWord() const { return m_callerWord; }

protected:
    // The caps and a cell per button, under the children.
    void Draw(CRendDevice *device) override;

private:
    float CentredX();
    void Adopt(CUIControl *button, int id, t_bitmap *highlight);
    // Sends 104 with the data to the parent (the toolbar hides first), or to the callback.
    void Close(void *data);
    // Returns 1 when the event closed the toolbar and must go no further.
    int HandleCapButton(const t_ui_button_event *button);
    void AnswerListNotice(int code, CUIComboButton *combo);
    CUIBase *ChildUnderCursor();

    int m_buttonWidth = 35;
    int m_buttonHeight = 25;
    char *m_capsHelp = nullptr;
    int m_overCaps = 0;
    int m_closable = 1;
    int m_pressedOnCap = 0;
    TGList<CUIBase *> m_buttons;
    int m_callerWord;
};
