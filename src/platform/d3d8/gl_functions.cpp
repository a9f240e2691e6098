/*
 * Resolves each entry point listed in JQX_GL_FUNCTIONS through SDL into a local table, and copies
 * that table into g_GL only once every entry point was found.
 */
#include "platform/d3d8/gl_functions.h"

#include <SDL_video.h>

namespace platform {

t_gl_functions g_GL = {};

int LoadGLFunctions(const char **missing)
{
    t_gl_functions loaded = {};
#define JQX_GL_LOAD(type, name)                                                   \
    loaded.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));      \
    if (!loaded.name) {                                                           \
        *missing = "gl" #name;                                                    \
        return 0;                                                                 \
    }
    // The macro expands once for each listed entry point, and the first null return stops the load
    // there.
    JQX_GL_FUNCTIONS(JQX_GL_LOAD)
#undef JQX_GL_LOAD
    g_GL = loaded;
    return 1;
}

}  // namespace platform
