#pragma once

// What FFmpeg's demuxer and decoder find in a music file, for the checks of the tracks
// mkdata writes.

#include <cstdint>
#include <string>
#include <vector>

struct t_music_file {
    std::string container;   // the demuxer's name
    std::string codec;       // the audio stream's codec
    int rate = 0, channels = 0;
    int64_t bitRate = 0;
    double seconds = 0;      // as the container states it
    std::vector<float> mono; // the decoded audio, channels averaged
    std::string error;
};

// Opens the file by its host path and decodes its first audio stream.
t_music_file ReadMusic(const std::string &hostPath);
