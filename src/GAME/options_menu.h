#pragma once

class CTextMenu;

// The "OPTIONS" menu that the campaign and the editor open over the game: music,
// sounds, the next music track, particle systems, graphics detail, the hotkey help
// screen and "Cancel". At most one is open at a time.

// Shows the menu as the modal dialog: 1, or 0 when no modal dialog may come up now.
// Opening a second one while the first is open is an assertion failure.
int OptionsMenu();

// The answer to item index: items 0 to 4 change their setting and stay open with the
// new state shown; "Show hotkeys" closes the menu and shows the help screen; "Cancel"
// closes it.
int OptionsMenuCallback(int index);

// The open menu, or null.
CTextMenu *GetOptionsMenu();

// The name the options menu shows for detail level 0 to 4.
const char *DetailLevelName(int level);
