/*
 * The root handles no message and forwards debug lines to DebugLogV.
 */
#include "COMMON/root_object.h"

int CRootObject::HandleMessage(t_root_message *)
{
    return -1;
}

void CRootObject::DebugLog(const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    DebugLogV(fmt, args);
    va_end(args);
}
