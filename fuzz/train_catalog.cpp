// The train catalogue ("trains_catalog.txt") through the table lexer.

#include "fuzz_file.h"
#include "railway_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static CFuzzFile input("trains_catalog.txt");
    t_railway_world world(false);
    world.graph.LoadTrainCatalog(input.Write(data, size));
    return 0;
}
