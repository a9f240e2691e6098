/*
 * Tests LoadWave, which reads a WAV file into a t_wave of mono 16-bit samples plus the file's own
 * rate, across 8-bit, 16-bit stereo, float, IMA ADPCM and truncated data. Each file is built in
 * memory with the wave_fixture helpers (Riff, Format, Pcm, Tone), written into a TempFolder and
 * loaded by path. CapturedLog checks that a good load logs nothing and that every refusal logs
 * exactly one line naming the path. Other tests check that a game-style name with backslashes and
 * other letter case reaches the file on disk, and that an oversized chunk length does not drive
 * allocation, watched through CLargestAllocation.
 */
#include "platform/a3d/wave_file.h"

#include "support/captured_log.h"
#include "support/largest_allocation.h"
#include "support/temp_folder.h"
#include "support/wave_fixture.h"

#include <algorithm>
#include <cstring>

using namespace wave_fixture;
using platform::A3D_OK;
using platform::A3DERROR_FAILED_FILE_OPEN;
using platform::LoadWave;
using platform::t_wave;

namespace {

// Counts newline characters only, so "a\n" gives 1 and an unterminated last line is not counted;
// the refusal test relies on this to demand exactly one finished log line.
int LineCount(const std::string &text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// IMA ADPCM, mono: blocks of 256 bytes, each a 4-byte header and 505 samples.
std::string ImaAdpcm(int blocks)
{
    // 505 samples per block follows from the 256-byte block: the 4-byte header carries one sample
    // and the other 252 bytes carry two 4-bit samples each, so 1 + 504 = 505.
    std::string format = Format(kImaAdpcm, 1, 22050, 4, 256);
    // The extension is 2 bytes long because it holds only the one 16-bit samples-per-block field
    // written next.
    Put16(format, 2);    // extension size
    Put16(format, 505);  // samples per block
    std::string data;
    for (int b = 0; b < blocks; ++b) {
        std::string block(256, '\x37');
        // Bytes 0 and 1 are the block's first sample, set to zero so the expected first sample of
        // the "IMA ADPCM" case is 0.
        block[0] = block[1] = block[3] = 0;
        block[2] = 20;  // step index
        data += block;
    }
    // The chunk claims exactly the bytes present: two blocks give 512 bytes and 2 × 505 = 1010
    // samples, as the case table expects.
    return Riff(format, data, static_cast<uint32_t>(data.size()));
}

TEST(WaveFile, LoadsEveryEncodingAsMono16AtItsOwnRate)
{
    std::string eightBit;
    for (int i = 0; i < 100; ++i)
        eightBit += static_cast<char>(i % 2 ? 0xC0 : 0x40);
    std::string stereo;  // left 1000, right 3000: mixed down to 2000
    for (int i = 0; i < 50; ++i) {
        Put16(stereo, 1000);
        Put16(stereo, 3000);
    }
    std::string floats;
    for (float value : {0.5f, -0.5f, 0.25f}) {
        uint32_t bits;
        // Copying the float's bits into a word makes Put32 write the IEEE float bytes; 0.5 scaled
        // to 16 bits is about 16383, within the tolerance of 2.
        std::memcpy(&bits, &value, sizeof bits);
        Put32(floats, bits);
    }
    // The last case claims 1000 data bytes but holds 301, so only 150 whole 2-byte frames are kept
    // and the odd byte dropped; each sample reads bytes 0x01 0x01, giving 0x0101.
    const struct {
        const char *name;
        std::string bytes;
        size_t samples;
        int rate;
        int16_t firstSample;
    } cases[] = {
        {"8-bit mono", Pcm(1, 11025, 8, eightBit), 100, 11025, -16384},
        {"16-bit stereo", Pcm(2, 22050, 16, stereo), 50, 22050, 2000},
        {"float mono", Pcm(1, 48000, 32, floats), 3, 48000, 16383},
        {"IMA ADPCM", ImaAdpcm(2), 1010, 22050, 0},
        {"data chunk cut short", Riff(Format(kPcm, 1, 44100, 16, 2), std::string(301, '\x01'), 1000), 150, 44100, 0x0101},
    };
    TempFolder folder;
    for (const auto &entry : cases) {
        // Puts the case name into any failure message, since all cases share one test body.
        SCOPED_TRACE(entry.name);
        std::string path = folder.Write(std::string(entry.name) + ".wav", entry.bytes);
        CapturedLog log;
        t_wave wave;
        ASSERT_EQ(LoadWave(path.c_str(), &wave), A3D_OK) << log.str();
        EXPECT_EQ(wave.samples.size(), entry.samples);
        EXPECT_EQ(wave.rate, entry.rate);
        // The tolerance of 2 allows for rounding in the 8-bit, float and mixdown conversions.
        EXPECT_NEAR(wave.samples[0], entry.firstSample, 2);
        EXPECT_EQ(log.str(), "");
    }
}

TEST(WaveFile, FindsTheFileByItsGameName)
{
    TempFolder folder;
    folder.Write("data/sounds/tone.wav", Tone(440.0, 0.01));
    // The relative game name below is resolved against the temporary folder made current here.
    CurrentDirectory current(folder.Path());
    t_wave wave;
    EXPECT_EQ(LoadWave("DATA\\Sounds\\TONE.WAV", &wave), A3D_OK);
    // 0.01 s at 44100 Hz gives 441 samples.
    EXPECT_EQ(wave.samples.size(), 441u);
}

// A data chunk claiming 4 GiB over a few bytes gives the frames it has, and nothing
// near the claimed size is allocated; SDL also reads a file without its "RIFF" head.
TEST(WaveFile, AChunkClaimingMoreThanTheFileAllocatesOnlyWhatIsThere)
{
    const std::string claiming = Riff(Format(1, 1, 11025, 8, 1), std::string(20, '\x80'), 0xFFFFFFFFu);
    // The second case drops the first 8 bytes, "RIFF" and its size word, so the file starts at
    // "WAVE".
    const std::string cases[] = {claiming, claiming.substr(8)};
    TempFolder folder;
    for (const std::string &bytes : cases) {
        // The first four bytes, "RIFF" or "WAVE", tell the two cases apart in a failure message.
        SCOPED_TRACE(bytes.substr(0, 4));
        std::string path = folder.Write("claims.wav", bytes);
        // Watch reports whether allocations can be tracked on this build; when it cannot, only the
        // sample count is checked.
        bool watched = CLargestAllocation::Watch();
        t_wave wave;
        EXPECT_EQ(LoadWave(path.c_str(), &wave), A3D_OK);
        size_t largest = CLargestAllocation::Stop();
        EXPECT_EQ(wave.samples.size(), 20u);
        if (watched) {
            // Under 1 MiB, far below the 4 GiB the chunk claims.
            EXPECT_LT(largest, 1u << 20);
        }
    }
}

TEST(WaveFile, RefusesBadFilesWithOneLine)
{
    std::string good = Tone(440.0, 0.01);
    std::string wrongMagic = good;
    // Bytes 8–11 follow "RIFF" and its size and hold the form type, so this keeps a valid RIFF
    // frame around a non-WAVE form.
    wrongMagic.replace(8, 4, "AVI ");
    // "not a whole frame" gives 3 bytes where a 16-bit stereo frame needs 4, leaving zero frames;
    // "no samples" gives none at all.
    const struct {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"wrong magic", wrongMagic},
        {"header cut short", good.substr(0, 30)},
        {"unknown encoding", Riff(Format(0x55, 1, 44100, 0, 1), std::string(100, '\0'), 100)},
        {"no samples", Pcm(1, 44100, 16, "")},
        {"not a whole frame", Pcm(2, 44100, 16, std::string(3, '\0'))},
        {"text", "RIFF? no, just text\n"},
    };
    TempFolder folder;
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        std::string path = folder.Write(std::string(entry.name) + ".wav", entry.bytes);
        CapturedLog log;
        t_wave wave;
        EXPECT_EQ(LoadWave(path.c_str(), &wave), A3DERROR_FAILED_FILE_OPEN);
        EXPECT_EQ(LineCount(log.str()), 1) << log.str();
        // Every refusal uses this prefix with the quoted path, followed by the reason.
        EXPECT_TRUE(log.Contains("LoadWave(): cannot read \"" + path + "\": ")) << log.str();
    }
    CapturedLog log;
    t_wave wave;
    // A missing file gets its own reason text; the folder path after it is checked for the error
    // code only.
    EXPECT_EQ(LoadWave(folder.PathOf("missing.wav").c_str(), &wave), A3DERROR_FAILED_FILE_OPEN);
    EXPECT_TRUE(log.Contains("missing.wav\": no such file")) << log.str();
    EXPECT_EQ(LoadWave(folder.Path().c_str(), &wave), A3DERROR_FAILED_FILE_OPEN) << "a folder";
}

}  // namespace
