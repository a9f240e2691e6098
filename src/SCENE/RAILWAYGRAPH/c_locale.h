#pragma once

#include <locale.h>

// The C locale, in which the railway's files keep their numbers whatever locale the
// program runs in.
locale_t CNumericLocale();

// Makes the calling thread format numbers in the C locale while it lives.
class CScopedCLocale {
public:
    CScopedCLocale() : m_previous(uselocale(CNumericLocale())) {}
    ~CScopedCLocale() { uselocale(m_previous); }
    CScopedCLocale(const CScopedCLocale &) = delete;
    CScopedCLocale &operator=(const CScopedCLocale &) = delete;

private:
    locale_t m_previous;
};
