// Music files (WMA, or whatever FFmpeg recognises) through the music decoder: opened,
// and its first seconds decoded and resampled.

#include "fuzz_file.h"

#include "platform/dshow/media_decoder.h"

namespace {

constexpr int kRate = 22050;
constexpr int kChunkFrames = 4096;
// About four seconds: enough to pass the first packets, few enough to keep runs fast.
constexpr int kMostChunks = 24;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static CFuzzFile input("music.wma");
    platform::CMediaDecoder decoder;
    std::string reason;
    if (!decoder.Open(input.Write(data, size), kRate, &reason))
        return 0;
    static int16_t samples[kChunkFrames * 2];
    for (int chunk = 0; chunk < kMostChunks && decoder.Read(samples, kChunkFrames) == kChunkFrames; ++chunk) {
    }
    if (decoder.Rewind())
        decoder.Read(samples, kChunkFrames);
    return 0;
}
