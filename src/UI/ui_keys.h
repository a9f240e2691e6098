#pragma once

// The scan codes the widgets act on (PC set 1, as the input delivers them; Home and End
// have their own codes).
enum {
    UI_SCAN_ESCAPE = 1,
    UI_SCAN_BACKSPACE = 14,
    UI_SCAN_ENTER = 28,
    UI_SCAN_UP = 72,
    UI_SCAN_LEFT = 75,
    UI_SCAN_RIGHT = 77,
    UI_SCAN_DOWN = 80,
    UI_SCAN_DELETE = 83,
    UI_SCAN_HOME = 199,
    UI_SCAN_END = 207,
};
