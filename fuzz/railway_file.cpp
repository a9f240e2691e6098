// The railway file ("scene_rgraph.dat") through the table lexer into a graph with the
// sample catalogues; whatever loads is saved and must load again.

#include "fuzz_file.h"
#include "railway_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static t_railway_world world(true);
    static CFuzzFile input("scene_rgraph.dat");
    static CFuzzFile saved("saved.dat");
    world.ForgetCalls();
    if (world.graph.Load(input.Write(data, size)) == 1) {
        const char *path = saved.Write(nullptr, 0);
        if (world.graph.Save(path) != 1 || world.graph.Load(path) != 1)
            __builtin_trap();
    }
    world.graph.Clear();
    return 0;
}
