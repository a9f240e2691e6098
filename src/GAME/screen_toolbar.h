#pragma once

#include "UI/ui_toolbar.h"

class CUIButton;

// A toolbar that is a whole screen of the campaign (the level selection, the "Level
// complete" screen): no strip and no caps of its own, its rectangle the whole virtual
// screen, and its buttons where they are placed, over what the campaign draws under
// them. As the active toolbar it takes the pointer everywhere.
class CScreenToolbar : public CUIToolbar {
public:
    // Every notification of its buttons goes to the callback.
    explicit CScreenToolbar(t_ui_callback callback);

    // Plain moves and sizes: no strip to lay out.
    void SetPosition(float x, float y) override;
    void SetSize(float width, float height) override;
    // There are no caps: nothing closes the screen.
    int IsOverCaps(int x, int y) override;

    // A push button at the rectangle with its picture and highlight (either may be
    // null) and help text (null for none), active.
    CUIButton *AddScreenButton(int id, float x, float y, float width, float height, t_bitmap *picture,
                               t_bitmap *highlight, const char *help);
    // Whether the pointer is over one of the buttons.
    bool IsPointerOverButton();

protected:
    // Nothing: the screen's backdrop is drawn by its owner.
    void Draw(CRendDevice *device) override;
};
