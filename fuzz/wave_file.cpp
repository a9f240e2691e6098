// Wave files through the sound layer's reading and its conversion to 16-bit mono.

#include "fuzz_file.h"

#include "platform/a3d/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static CFuzzFile input("sound.wav");
    platform::t_wave wave;
    platform::LoadWave(input.Write(data, size), &wave);
    return 0;
}
