#pragma once

#include <SDL_scancode.h>

// The keys as the system names them: one PC set-1 scan code per physical key, from one
// fixed table (Esc 1, Backspace 14, Enter 28, left Ctrl 29, A 30, left Shift 42, F1..F10
// 59..68, keypad 71..83, F11 87, F12 88). The cursor block shares the keypad's codes
// (Up 72, Left 75, Right 77, Down 80, Page Up 73, Page Down 81, Insert 82, Delete 83),
// except Home 199 and End 207; right Ctrl is 157. Codes are 0..255.

namespace platform {

constexpr int kScanCodeCount = 256;

// Scan codes the input itself reads.
enum : int {
    SCAN_LSHIFT = 42,
    SCAN_RSHIFT = 54,
    SCAN_CAPSLOCK = 58,
};

// The code of an SDL key; 0 for a key outside the table, which gives no events.
int ScanCodeFromSDL(SDL_Scancode scancode);

// The main-block key that has the code, whose character the code gives; SDL_SCANCODE_UNKNOWN
// for codes of the keypad, the function keys and the cursor block.
SDL_Scancode MainBlockKey(int code);

}  // namespace platform
