#pragma once

// A small reader of the wave files mkdata writes, for checks made before the sound
// layer's own loader has landed.

#include "mkdata/formats.h"

#include <cstdint>
#include <string>
#include <vector>

struct t_wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;  // 16-bit files only
    size_t fileSize = 0;
    std::string error;
};

// Walks the RIFF chunks: a "fmt " chunk, then the "data" chunk, which must fit the file.
inline t_wav ReadWav(const std::string &path)
{
    t_wav wav;
    std::string bytes = FileBytes(path);
    wav.fileSize = bytes.size();
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return wav.error = "not a RIFF WAVE file", wav;
    if (Little(bytes, 4, 4) != bytes.size() - 8)
        return wav.error = "the RIFF size does not match the file", wav;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string tag = bytes.substr(at, 4);
        size_t size = Little(bytes, at + 4, 4);
        if (size > bytes.size() - at - 8)
            return wav.error = "the chunk \"" + tag + "\" runs past the end", wav;
        if (tag == "fmt " && size >= 16) {
            wav.format = static_cast<int>(Little(bytes, at + 8, 2));
            wav.channels = static_cast<int>(Little(bytes, at + 10, 2));
            wav.rate = static_cast<int>(Little(bytes, at + 12, 4));
            wav.bits = static_cast<int>(Little(bytes, at + 22, 2));
            haveFormat = true;
        } else if (tag == "data") {
            if (!haveFormat)
                return wav.error = "data before the format", wav;
            if (wav.bits == 16)
                for (size_t i = 0; i + 1 < size; i += 2)
                    wav.samples.push_back(static_cast<int16_t>(Little(bytes, at + 8 + i, 2)));
            return wav;
        }
        at += 8 + size + (size & 1);
    }
    return wav.error = "no data chunk", wav;
}
