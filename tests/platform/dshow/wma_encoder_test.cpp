/*
 * Checks EncodeWma, which takes a left and a right float channel and a rate and either fills a
 * byte vector or sets a reason. The bytes are written to a temporary file and decoded again with
 * CMediaDecoder to confirm the rate they carry.
 */
#include "platform/dshow/wma_encoder.h"

#include "platform/dshow/media_decoder.h"

#include "support/temp_folder.h"
#include "support/wave_fixture.h"

#include <vector>

namespace {

std::vector<float> Tone(double seconds, int rate)
{
    return wave_fixture::Sine(440.0, seconds, rate, 0.5);
}

TEST(WmaEncoder, TheFileKeepsTheRateOfItsSamples)
{
    for (int rate : {22050, 44100, 48000}) {
        SCOPED_TRACE(rate);
        std::vector<float> tone = Tone(0.5, rate);
        std::vector<uint8_t> bytes;
        std::string reason;
        // The same tone is passed as both channels.
        ASSERT_TRUE(platform::EncodeWma(tone, tone, rate, &bytes, &reason)) << reason;
        TempFolder folder;
        std::string path = folder.Write("tone.wma", std::string(bytes.begin(), bytes.end()));
        // Decoded at the rate it was made at, the tone lasts as long as it did.
        platform::CMediaDecoder decoder;
        ASSERT_TRUE(decoder.Open(path.c_str(), rate, &reason)) << reason;
        std::vector<int16_t> samples(2 * static_cast<size_t>(rate));
        // Asks for a full second of frames, so the file's length limits the count. At 44100 Hz
        // that is 22050 frames, give or take 2205.
        EXPECT_NEAR(decoder.Read(samples.data(), rate), 0.5 * rate, 0.1 * 0.5 * rate);
    }
}

TEST(WmaEncoder, RefusesChannelsOfDifferentLengths)
{
    // The vector starts out non-empty so the test can see that a refusal clears it.
    std::vector<uint8_t> bytes = {1, 2, 3};
    std::string reason;
    EXPECT_FALSE(platform::EncodeWma(Tone(0.1, 44100), Tone(0.2, 44100), 44100, &bytes, &reason));
    EXPECT_EQ(reason, "the two channels differ in length");
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
