/*
 * Composes, renders and encodes the eight music tracks in parallel, then writes them in order.
 * Each style's score goes through RenderScore with the style's own seed, and then through the
 * platform WMA encoder. The files are written only after every render has finished, and the first
 * track that failed to encode ends the run with the encoder's error.
 */
#include "music.h"

#include "mkdata_fail.h"
#include "music_mix.h"
#include "music_score.h"
#include "parallel.h"

#include "platform/dshow/wma_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <string>

namespace {

// Keys as semitones above C.
constexpr int kC = 0, kD = 2, kEFlat = 3, kE = 4, kF = 5, kG = 7, kA = 9, kBFlat = 10;

// Entry i becomes "music(i + 1).wma", and its last field is the seed handed to RenderScore.
const t_track_style kTracks[] = {
    // 1: bright and busy
    {kC, false, 112, 0, 3, e_voice::marimba, e_voice::electricPiano, e_comping::stabs, 1, true, 1001},
    // 2: easy-going
    {kG, false, 100, 1, 4, e_voice::pluck, e_voice::pad, e_comping::held, 0, true, 1002},
    // 3: thoughtful, in minor
    {kA, true, 88, 0, 1, e_voice::flute, e_voice::pluck, e_comping::arpeggio, 3, false, 1003},
    // 4: quick
    {kF, false, 124, 3, 2, e_voice::squareLead, e_voice::electricPiano, e_comping::stabs, 2, true, 1004},
    // 5: minor, steady
    {kD, true, 96, 1, 2, e_voice::electricPiano, e_voice::pad, e_comping::held, 2, true, 1005},
    // 6: light
    {kBFlat, false, 108, 2, 0, e_voice::flute, e_voice::pluck, e_comping::arpeggio, 1, true, 1006},
    // 7: the menu, calm
    {kEFlat, false, 80, 1, 4, e_voice::celesta, e_voice::pad, e_comping::held, 3, false, 1007},
    // 8: minor, driving
    {kE, true, 120, 2, 0, e_voice::pluck, e_voice::electricPiano, e_comping::stabs, 1, true, 1008},
};
constexpr int kTrackCount = static_cast<int>(std::size(kTracks));

}  // namespace

void RequireWmaEncoder()
{
    // Checks for the encoder and muxer up front, before MakeMusic spends time rendering.
    if (!avcodec_find_encoder_by_name(platform::kWmaEncoderName))
        Fail("the FFmpeg encoder %s is missing: install an FFmpeg (libavcodec) that has it", platform::kWmaEncoderName);
    if (!av_guess_format(platform::kWmaMuxerName, nullptr, nullptr))
        Fail("the FFmpeg muxer %s is missing: install an FFmpeg (libavformat) that has it", platform::kWmaMuxerName);
}

void MakeMusic(COutputTree &tree)
{
    // Each worker writes only its own index. encoded holds char because std::vector<bool> packs
    // bits, and concurrent writes to different elements would touch the same bytes.
    std::vector<std::vector<uint8_t>> files(kTrackCount);
    std::vector<std::string> errors(kTrackCount);
    std::vector<char> encoded(kTrackCount, 0);
    ParallelFor(kTrackCount, [&](int i) {
        t_stereo music = RenderScore(ComposeTrack(kTracks[i]), kTracks[i].seed);
        encoded[i] = platform::EncodeWma(music.left, music.right, kWmaRate, &files[i], &errors[i]);
    });
    // The tracks are written in track order. The first one whose encoding failed ends the run with
    // its own error message.
    for (int i = 0; i < kTrackCount; ++i) {
        std::string path = "DATA\\SOUNDS\\MUSIC\\music" + std::to_string(i + 1) + ".wma";
        if (!encoded[i])
            Fail("FFmpeg could not encode %s: %s", path.c_str(), errors[i].c_str());
        tree.Write(path, files[i]);
    }
}
