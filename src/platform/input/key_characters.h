#pragma once

#include <cstdint>

// The characters of keys, in place of the desktop's keyboard layouts. Characters are
// single bytes of the Windows Latin-1 code page (cp1252), as the system's text is.

namespace platform {

// What a key with no single character gives.
constexpr uint16_t kNoCharacter = 0xFFFF;

// The unshifted character of the key with this scan code in the user's current layout:
// for a key of the main block, its character when that is a control character the
// system types (Backspace 8, Tab 9, Enter 13, Esc 27) or a Latin-1 one (32-126,
// 160-255); '*', '-', '+' for the keypad's 55, 74, 78; otherwise kNoCharacter (the
// keypad's cursor codes, function keys, letters outside Latin-1). Main thread: reads
// SDL's keymap, which needs the video subsystem.
uint16_t KeyCharacter(int code);

// The cp1252 capital of a letter (a-z, and à-þ except ÷; ÿ gives Ÿ, 0x9F); any other
// character stays as it is.
uint16_t UpperCaseCp1252(uint16_t character);

}  // namespace platform
