/*
 * Creates the C locale on the first call and returns that same one afterwards.
 */
#include "SCENE/RAILWAYGRAPH/c_locale.h"

#include "COMMON/reporters.h"

locale_t CNumericLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    ASSERT(locale);
    return locale;
}
