#include "SCENE/RAILWAYGRAPH/lexer_numbers.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/c_locale.h"

#include <cmath>
#include <cstring>
#include <stdlib.h>  // strtod_l

namespace {

// The white space strtol and strtod skip in the C locale.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The digit's value, or 99 for a character that is no digit in any base.
int DigitValue(char c)
{
    if (IsDecimalDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

int SkipSpace(const char *text, int length, int at)
{
    while (at < length && IsSpace(text[at]))
        ++at;
    return at;
}

int SkipDigits(const char *text, int length, int at)
{
    while (at < length && IsDecimalDigit(text[at]))
        ++at;
    return at;
}

}  // namespace

bool ParseWholeInteger(const char *text, int length, int32_t *value)
{
    int at = SkipSpace(text, length, 0);
    bool negative = false;
    if (at < length && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // As strtol: "0x" counts as a prefix only when a hexadecimal digit follows,
    // otherwise the "0" is an octal number of its own.
    int base = 10;
    if (at < length && text[at] == '0') {
        base = 8;
        if (at + 2 < length && (text[at + 1] == 'x' || text[at + 1] == 'X') && DigitValue(text[at + 2]) < 16) {
            base = 16;
            at += 2;
        }
    }
    // Growth stops just past the 32-bit range, which is all saturation needs to know.
    const uint64_t kBeyondRange = uint64_t(1) << 32;
    uint64_t magnitude = 0;
    int firstDigit = at;
    for (; at < length && DigitValue(text[at]) < base; ++at) {
        magnitude = magnitude * base + DigitValue(text[at]);
        if (magnitude > kBeyondRange)
            magnitude = kBeyondRange;
    }
    if (at == firstDigit || at != length)
        return false;

    int64_t signedValue = negative ? -int64_t(magnitude) : int64_t(magnitude);
    if (signedValue > INT32_MAX)
        signedValue = INT32_MAX;
    if (signedValue < INT32_MIN)
        signedValue = INT32_MIN;
    *value = int32_t(signedValue);
    return true;
}

t_decimal_result ParseWholeDecimal(const char *text, int length, double *value)
{
    int start = SkipSpace(text, length, 0);
    int at = start;
    if (at < length && (text[at] == '+' || text[at] == '-'))
        ++at;
    int integerStart = at;
    at = SkipDigits(text, length, at);
    int digitCount = at - integerStart;
    if (at < length && text[at] == '.') {
        int fractionStart = ++at;
        at = SkipDigits(text, length, at);
        digitCount += at - fractionStart;
    }
    if (digitCount == 0)
        return kNotDecimal;
    if (at < length && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < length && (text[at] == '+' || text[at] == '-'))
            ++at;
        int exponentStart = at;
        at = SkipDigits(text, length, at);
        if (at == exponentStart)
            return kNotDecimal;
    }
    if (at != length)
        return kNotDecimal;

    // The syntax is checked, so strtod sees nothing but a plain decimal number; the C
    // locale fixes the point whatever the program's locale is.
    char number[256];
    int numberLength = length - start;
    ASSERT(numberLength < int(sizeof number));
    std::memcpy(number, text + start, size_t(numberLength));
    number[numberLength] = '\0';
    double converted = strtod_l(number, nullptr, CNumericLocale());
    if (std::isinf(converted))
        return kDecimalOutOfRange;
    *value = converted;
    return kDecimalValue;
}
