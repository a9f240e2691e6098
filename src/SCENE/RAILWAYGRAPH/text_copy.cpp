/*
 * Duplicates a text with strdup, asserting on a null input or a failed allocation.
 */
#include "SCENE/RAILWAYGRAPH/text_copy.h"

#include "COMMON/reporters.h"

#include <cstring>

char *CopyText(const char *text)
{
    ASSERT(text);
    char *copy = strdup(text);
    ASSERT(copy);
    return copy;
}
