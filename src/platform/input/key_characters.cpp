/*
 * Maps scan codes to cp1252 characters through SDL's current keymap, and upper-cases cp1252
 * letters. KeyCharacter answers the three keypad operators directly. Otherwise it asks
 * MainBlockKey for the main-block key with that code. It keeps SDL's keycode only when
 * IsTypedCharacter admits it.
 */
#include "platform/input/key_characters.h"

#include "platform/input/scan_codes.h"

#include <SDL_keyboard.h>

namespace platform {

namespace {

// SDL gives a character key's keycode as its character, so keycodes in these ranges are the
// characters themselves.
bool IsTypedCharacter(SDL_Keycode key)
{
    return key == SDLK_BACKSPACE || key == SDLK_TAB || key == SDLK_RETURN || key == SDLK_ESCAPE ||
           (key >= 32 && key <= 126) || (key >= 160 && key <= 255);
}

}  // namespace

uint16_t KeyCharacter(int code)
{
    switch (code) {
    case 55:
        return '*';
    case 74:
        return '-';
    case 78:
        return '+';
    default:
        break;
    }
    SDL_Scancode key = MainBlockKey(code);
    if (key == SDL_SCANCODE_UNKNOWN)
        return kNoCharacter;
    SDL_Keycode character = SDL_GetKeyFromScancode(key);
    return IsTypedCharacter(character) ? static_cast<uint16_t>(character) : kNoCharacter;
}

uint16_t UpperCaseCp1252(uint16_t character)
{
    constexpr uint16_t kDivisionSign = 0xF7;
    constexpr uint16_t kSmallYDiaeresis = 0xFF;
    constexpr uint16_t kCapitalYDiaeresis = 0x9F;
    // Example: 'a' (0x61) gives 0x41, and 0xE9 gives 0xC9. 0xF7 is left alone, since it is the
    // division sign and no letter.
    if ((character >= 'a' && character <= 'z') ||
        (character >= 0xE0 && character <= 0xFE && character != kDivisionSign))
        return static_cast<uint16_t>(character - 32);
    if (character == kSmallYDiaeresis)
        return kCapitalYDiaeresis;
    return character;
}

}  // namespace platform
