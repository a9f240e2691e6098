// The sound effects against what the sound system and the game expect of them: mono
// (only mono sources are placed in space), 16-bit, small enough to be loaded whole, at
// a peak 3 dB below full scale, and loops that join their own start without a click.

#include "mkdata/inventory.h"
#include "mkdata/wav_reader.h"

#include "platform/win/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Larger files are streamed by the game instead of loaded whole.
constexpr size_t kMaxBytes = 200000;

double Decibels(double level)
{
    return 20 * std::log10(level / 32767.0);
}

class SoundEffects : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const t_inventory_entry &entry : ReadInventory(MKDATA_INVENTORY))
            if (entry.kind == "wav")
                sounds.push_back(entry);
        ASSERT_EQ(sounds.size(), 29u);
    }

    // The file of an inventory entry, read; an empty one when it does not resolve.
    static t_wav Read(const t_inventory_entry &entry)
    {
        std::string host;
        std::string path = std::string(MKDATA_PROGRAM_FOLDER) + "/" + entry.path;
        EXPECT_TRUE(platform::ResolvePath(path.c_str(), host)) << entry.path;
        return ReadWav(host);
    }

    static bool IsLoop(const t_inventory_entry &entry) { return !entry.parameters.empty() && entry.parameters[0] == "loop"; }

    std::vector<t_inventory_entry> sounds;
};

TEST_F(SoundEffects, AreMonoSixteenBitSmallAndPeakThreeDecibelsBelowFullScale)
{
    for (const t_inventory_entry &entry : sounds) {
        SCOPED_TRACE(entry.path);
        t_wav wav = Read(entry);
        ASSERT_EQ(wav.error, "");
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_LE(wav.fileSize, kMaxBytes);
        ASSERT_FALSE(wav.samples.empty());

        int peak = 0;
        double energy = 0;
        for (int16_t sample : wav.samples) {
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
            energy += static_cast<double>(sample) * sample;
        }
        // Not clipped, and as loud as the others.
        EXPECT_NEAR(Decibels(peak), -3.0, 0.1);
        // Not silent: the level over the whole sound, short clicks included.
        EXPECT_GT(Decibels(std::sqrt(energy / static_cast<double>(wav.samples.size()))), -40.0);
    }
}

TEST_F(SoundEffects, LoopsJoinTheirStartWithoutAClickAndOneShotsEndInSilence)
{
    int loops = 0;
    for (const t_inventory_entry &entry : sounds) {
        SCOPED_TRACE(entry.path);
        t_wav wav = Read(entry);
        ASSERT_GT(wav.samples.size(), 2u);
        const std::vector<int16_t> &s = wav.samples;
        if (IsLoop(entry)) {
            ++loops;
            int largestInnerStep = 0;
            for (size_t i = 1; i < s.size(); ++i)
                largestInnerStep = std::max(largestInnerStep, std::abs(s[i] - s[i - 1]));
            EXPECT_LE(std::abs(s.front() - s.back()), largestInnerStep);
        } else {
            // Cutting a sound short of silence clicks.
            EXPECT_LT(std::abs(static_cast<int>(s.back())), 330) << "ends at " << s.back();
        }
    }
    // standing, the four running speeds, and the five ambient loops
    EXPECT_EQ(loops, 10);
}

}  // namespace
