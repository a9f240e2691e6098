// The music tracks end on their key's tonic: the end of a track rewinds it to its
// start, which is on the tonic too, so the join sounds like a cadence, not a cut.

#include "mkdata/inventory.h"
#include "mkdata/music_reader.h"

#include "platform/win/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The power at one frequency over the samples (Goertzel).
double PowerAt(const std::vector<float> &samples, size_t from, size_t to, double frequency, int rate)
{
    double coefficient = 2 * std::cos(2 * M_PI * frequency / rate);
    double s1 = 0, s2 = 0;
    for (size_t i = from; i < to; ++i) {
        double s = samples[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

// The pitch class (0 = C) that carries the most power between the two times, over the
// octaves from C2 to B6, in one-second windows.
int StrongestPitchClass(const t_music_file &music, double from, double to)
{
    double chroma[12] = {};
    for (double start = from; start + 1 <= to; start += 1)
        for (int pitch = 36; pitch < 96; ++pitch) {
            double frequency = 440 * std::pow(2.0, (pitch - 69) / 12.0);
            chroma[pitch % 12] += PowerAt(music.mono, static_cast<size_t>(start * music.rate),
                                          static_cast<size_t>((start + 1) * music.rate), frequency, music.rate);
        }
    return static_cast<int>(std::max_element(chroma, chroma + 12) - chroma);
}

TEST(Music, EveryTrackEndsOnTheTonicOfItsKey)
{
    const std::map<std::string, int> kPitchClasses = {{"C", 0}, {"D", 2}, {"Eb", 3}, {"E", 4}, {"F", 5},
                                                      {"G", 7}, {"A", 9}, {"Bb", 10}};
    int tracks = 0;
    for (const t_inventory_entry &entry : ReadInventory(MKDATA_INVENTORY)) {
        if (entry.kind != "wma")
            continue;
        SCOPED_TRACE(entry.path);
        ++tracks;
        ASSERT_EQ(entry.parameters.size(), 1u);
        ASSERT_EQ(kPitchClasses.count(entry.parameters[0]), 1u) << entry.parameters[0];
        std::string host;
        ASSERT_TRUE(platform::ResolvePath((std::string(MKDATA_PROGRAM_FOLDER) + "/" + entry.path).c_str(), host));
        t_music_file music = ReadMusic(host);
        ASSERT_EQ(music.error, "");
        ASSERT_GT(music.rate, 0);
        double seconds = static_cast<double>(music.mono.size()) / music.rate;
        ASSERT_GT(seconds, 10.0);
        // The closing chord rings through the last seconds; its very end fades out.
        EXPECT_EQ(StrongestPitchClass(music, seconds - 3.5, seconds - 0.5), kPitchClasses.at(entry.parameters[0]));
    }
    EXPECT_EQ(tracks, 8);
}

}  // namespace
