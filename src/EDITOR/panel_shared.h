#pragma once

#include "INPUT/input_event.h"

class CScene;
class CUIComboButton;
class CUIToolbar;
struct t_bitmap;

// What the editor's panels share: the look of their toolbars, the application's
// pictures by number, the untimed help line, the scene being edited, and the keys they
// answer besides the mouse buttons of every input event. Main thread only.

// The style of the panels' toolbars.
constexpr int kToolbarStyle = 5;
// The side of a toolbar button, in virtual pixels.
constexpr int kButtonSize = 50;
// The application texture that frames every toolbar button.
constexpr int kFrameTexture = 21;
// The look of most of the panels' list buttons.
constexpr int kListButtonLook = 5;

// The scan code of the Delete key.
constexpr int kScanDelete = 83;

// A panel's toolbar as a child of the editor's root toolbar: the title, the id, the
// width in virtual pixels; its buttons kButtonSize square.
CUIToolbar *NewPanelToolbar(const char *title, int id, float width);
// A list button for the toolbar: its look, id, title, icon (null for none) and the
// size of its open list in virtual pixels. Its items come next, then AddListButton.
CUIComboButton *NewListButton(CUIToolbar *toolbar, int look, int id, const char *title, t_bitmap *icon, int listWidth,
                              int listHeight);
// Selects the item (none for -1), frames the items and adds the button to the toolbar.
void AddListButton(CUIToolbar *toolbar, CUIComboButton *combo, int selected);
// The application texture of that number.
t_bitmap *AppTexture(int index);
// The help line, shown until the next message replaces it.
void ShowHelp(const char *text);
// The scene being edited (the editor host's); null without one.
CScene *EditorScene();
