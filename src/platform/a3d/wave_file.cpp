#include "platform/a3d/wave_file.h"

#include "platform/win/files.h"

#include "COMMON/reporters.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace platform {

namespace {

A3dResult Refuse(const char *file, const char *reason)
{
    DebugLog("LoadWave(): cannot read \"%s\": %s", file, reason);
    return A3DERROR_FAILED_FILE_OPEN;
}

// SDL's samples, whole frames only, into 16-bit mono at the same rate.
A3dResult ConvertToMono16(const char *file, const SDL_AudioSpec &spec, const Uint8 *data, Uint32 length,
                          t_wave *wave)
{
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, spec.freq) < 0)
        return Refuse(file, SDL_GetError());
    Uint32 frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    length -= length % frameBytes;
    if (length == 0)
        return Refuse(file, "no samples");
    if (length > static_cast<Uint32>(INT_MAX / cvt.len_mult))
        return Refuse(file, "too long");
    try {
        std::vector<Uint8> work(static_cast<size_t>(length) * cvt.len_mult);
        std::memcpy(work.data(), data, length);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) < 0)
            return Refuse(file, SDL_GetError());
        wave->samples.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(int16_t));
        std::memcpy(wave->samples.data(), work.data(), wave->samples.size() * sizeof(int16_t));
    } catch (const std::bad_alloc &) {
        DebugLog("LoadWave(): no memory for \"%s\"", file);
        return A3DERROR_MEMORY_ALLOCATION;
    }
    wave->rate = spec.freq;
    return A3D_OK;
}

// A wave file: "RIFF", its length and "WAVE" (SDL also takes "WAVE" alone), then
// chunks of a four-character code, a 32-bit length and the body, padded to an even
// length.
constexpr size_t kRiffHeaderBytes = 12;
constexpr size_t kBareWaveHeaderBytes = 4;
constexpr size_t kChunkHeaderBytes = 8;

// SDL allocates as much as a chunk's header claims before it reads the body, so a
// chunk that claims more than the file holds is cut to what is there; a data chunk
// cut short still gives the whole frames it has.
void FitChunksToFile(std::vector<uint8_t> &bytes)
{
    auto startsWith = [&bytes](const char *code) {
        return bytes.size() >= 4 && std::memcmp(bytes.data(), code, 4) == 0;
    };
    size_t at;
    if (startsWith("RIFF"))
        at = kRiffHeaderBytes;
    else if (startsWith("WAVE"))
        at = kBareWaveHeaderBytes;
    else
        return;
    while (at <= bytes.size() && bytes.size() - at >= kChunkHeaderBytes) {
        uint8_t *field = &bytes[at + 4];
        uint32_t length = static_cast<uint32_t>(field[0]) | static_cast<uint32_t>(field[1]) << 8 |
                          static_cast<uint32_t>(field[2]) << 16 | static_cast<uint32_t>(field[3]) << 24;
        size_t available = bytes.size() - at - kChunkHeaderBytes;
        if (length > available) {
            for (int i = 0; i < 4; ++i)
                field[i] = static_cast<uint8_t>(available >> (8 * i));
            return;
        }
        at += kChunkHeaderBytes + length + (length & 1);
    }
}

}  // namespace

A3dResult LoadWave(const char *file, t_wave *wave)
{
    std::string hostPath;
    if (!ResolvePath(file, hostPath))
        return Refuse(file, "no such file");
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(file, FileKind::Sound, bytes))
        return Refuse(file, "the file cannot be read");
    FitChunksToFile(bytes);
    SDL_RWops *stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), INT_MAX)));
    if (!stream)
        return Refuse(file, SDL_GetError());
    SDL_AudioSpec spec;
    Uint8 *data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(stream, 1, &spec, &data, &length))
        return Refuse(file, SDL_GetError());
    A3dResult result = ConvertToMono16(file, spec, data, length, wave);
    SDL_FreeWAV(data);
    return result;
}

}  // namespace platform
