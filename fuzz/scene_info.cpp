// A scene's "info.txt": strings only, read through the scene lexer.

#include "fuzz_file.h"

#include "SCENE/scene_info.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static CFuzzFile input("info.txt");
    t_scene_info info;
    std::string error;
    ReadSceneInfo(input.Write(data, size), &info, &error);
    return 0;
}
