#pragma once

#include <cstdint>

// Number conversions of a whole lexer symbol. Both look at exactly `length`
// characters (a NUL inside is just a character that is no digit) and never depend on
// the global locale.

// Converts like strtol with base 0 (leading white space, sign, "0x" hexadecimal,
// leading "0" octal) with the result saturated to the 32-bit range. True only when
// the number spans the whole text.
bool ParseWholeInteger(const char *text, int length, int32_t *value);

enum t_decimal_result {
    kNotDecimal,         // not decimal notation from end to end
    kDecimalValue,       // *value holds the number (underflow gives 0 or a denormal)
    kDecimalOutOfRange,  // decimal notation too large for a double
};

// Accepts decimal notation only: leading white space, sign, digits with an optional
// point, an optional exponent. No hexadecimal, inf or nan.
t_decimal_result ParseWholeDecimal(const char *text, int length, double *value);
