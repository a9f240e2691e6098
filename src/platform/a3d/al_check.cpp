/*
 * Turns OpenAL's pending error into the layer's result codes and logs it.
 */
#include "platform/a3d/al_check.h"

#include "COMMON/reporters.h"

#include <AL/al.h>

namespace platform {

A3dResult CheckAl(const char *operation)
{
    // Reading the error clears it, so each check reports only errors since the previous one.
    ALenum error = alGetError();
    if (error == AL_NO_ERROR)
        return A3D_OK;
    const char *reason = alGetString(error);
    DebugLog("%s: %s", operation, reason ? reason : "unknown OpenAL error");
    return error == AL_OUT_OF_MEMORY ? A3DERROR_MEMORY_ALLOCATION : A3DERROR_LIBRARY;
}

}  // namespace platform
