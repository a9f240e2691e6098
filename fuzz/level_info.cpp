// A campaign level's "info.txt" as the level-selection screen reads it: three strings
// first, other tokens reported and skipped.

#include "fuzz_file.h"

#include "GAME/level_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static CFuzzFile input("info.txt");
    t_level_info info;
    ReadLevelInfoFile(input.Write(data, size), &info);
    return 0;
}
