#pragma once

#include "support/temp_folder.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// For its lifetime, the program's numbers print with a decimal comma: LC_NUMERIC is a
// German locale compiled into a folder of the object's own; "C" again afterwards.
// Active() is false where no such locale can be made here.
class CCommaDecimalLocale {
public:
    CCommaDecimalLocale()
    {
        std::string command = "localedef -i de_DE -f UTF-8 " + m_folder.PathOf("de_DE.UTF-8") + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            return;
        setenv("LOCPATH", m_folder.Path().c_str(), 1);
        char text[16] = "";
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
            std::snprintf(text, sizeof text, "%.1f", 1.5);
        m_active = std::strcmp(text, "1,5") == 0;
    }
    ~CCommaDecimalLocale()
    {
        std::setlocale(LC_NUMERIC, "C");
        unsetenv("LOCPATH");
    }
    CCommaDecimalLocale(const CCommaDecimalLocale &) = delete;
    CCommaDecimalLocale &operator=(const CCommaDecimalLocale &) = delete;

    bool Active() const { return m_active; }

private:
    TempFolder m_folder;
    bool m_active = false;
};
