// The level's limits ("scene_items.dat"). Whatever reads is written; that file must read
// back to the same limits, so that writing them again gives the same bytes.

#include "fuzz_file.h"

#include "SCENE/level_items.h"

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Writes the items to path and answers the file's bytes; traps when the write fails.
std::string WriteItems(const std::string &path, const t_level_items &items)
{
    FILE *out = std::fopen(path.c_str(), "wb");
    if (!out)
        __builtin_trap();
    const bool written = WriteLevelItems(out, items);
    if (std::fclose(out) != 0 || !written)
        __builtin_trap();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static CFuzzFile input("scene_items.dat");
    static CFuzzFile saved("saved_items.dat");
    const std::string savedPath = saved.Folder() + "/saved_items.dat";
    t_level_items items = {};
    std::string error;
    if (ReadLevelItems(input.Write(data, size), &items, &error) != 1)
        return 0;
    const std::string first = WriteItems(savedPath, items);
    t_level_items again = {};
    if (ReadLevelItems(savedPath.c_str(), &again, &error) != 1 || WriteItems(savedPath, again) != first)
        __builtin_trap();
    return 0;
}
