/*
 * Checks CMediaDecoder against a short tone that the fixture writes into a fresh temporary folder
 * before each test. Each test opens a file at a chosen output rate and pulls interleaved stereo
 * 16-bit frames through Read. It then checks the frame count, loudness per channel, Rewind, and
 * what happens at the end of the stream. Open must succeed before Read yields anything. Every
 * refused file must come back with a non-empty reason, and a later Read must return 0.
 */
#include "platform/dshow/media_decoder.h"

#include "support/music_fixture.h"
#include "support/temp_folder.h"
#include "support/watchdog.h"

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using platform::CMediaDecoder;

namespace {

// DecodeAll never reads past this many frames. The longest case here is half a second at 48000 Hz,
// about 24000 frames, so the cap is never reached. A longer fixture would stop at 200000 frames.
constexpr int kMaxFrames = 200000;

struct t_decoded {
    std::vector<int16_t> samples;  // interleaved stereo
    int frames = 0;
};

// Sizes the buffer for kMaxFrames stereo frames of two samples each and reads once. It then
// shrinks the buffer to the frames Read reported, so Rms and the equality checks only see decoded
// samples.
t_decoded DecodeAll(CMediaDecoder &decoder)
{
    t_decoded decoded;
    decoded.samples.resize(2 * kMaxFrames);
    decoded.frames = decoder.Read(decoded.samples.data(), kMaxFrames);
    decoded.samples.resize(2 * static_cast<size_t>(decoded.frames));
    return decoded;
}

// Takes every other sample, starting at offset channel (0 or 1), of an interleaved stereo buffer.
// For example, {3, 4, -3, -4} with channel 0 gives sqrt((9 + 9) / 2) = 3. An empty buffer yields 0
// instead of dividing by zero.
double Rms(const std::vector<int16_t> &samples, int channel)
{
    double sum = 0.0;
    size_t count = samples.size() / 2;
    for (size_t i = 0; i < count; ++i)
        sum += double(samples[2 * i + channel]) * samples[2 * i + channel];
    return count ? std::sqrt(sum / count) : 0.0;
}

// Reads in binary so that the byte cuts taken with substr match the offsets on disk. A file that
// does not open gives an empty string.
std::string ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class MediaDecoder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder has to exist before the tone can be written into it.
        m_folder.MakeFolder("music");
        WriteMusicTone(MusicPath(), m_seconds);
    }

    std::string MusicPath() const { return m_folder.PathOf("music/tone.wma"); }

    TempFolder m_folder;
    // The same length drives both the written tone and the expected frame counts below.
    double m_seconds = 0.5;
};

TEST_F(MediaDecoder, DecodesTheToneAtTheChosenRate)
{
    // A sine of peak 0.5 has an RMS of 0.5 / sqrt(2) of full scale on both channels.
    const double expectedRms = 0.5 / std::sqrt(2.0) * 32767.0;
    // For 0.5 s at 22050 Hz the test expects about 11025 frames, give or take 1102.5.
    for (int rate : {44100, 48000, 22050}) {
        SCOPED_TRACE(rate);
        CMediaDecoder decoder;
        std::string reason;
        ASSERT_TRUE(decoder.Open(MusicPath().c_str(), rate, &reason)) << reason;
        t_decoded decoded = DecodeAll(decoder);
        // The encoder pads and trims a little at the end.
        EXPECT_NEAR(decoded.frames, m_seconds * rate, 0.1 * m_seconds * rate);
        // expectedRms is about 0.3536 * 32767 ≈ 11585, so each channel must land within about 579
        // of it.
        EXPECT_NEAR(Rms(decoded.samples, 0), expectedRms, 0.05 * expectedRms);
        EXPECT_NEAR(Rms(decoded.samples, 1), expectedRms, 0.05 * expectedRms);
        // Once Read has returned the last frame, a further Read keeps returning 0.
        EXPECT_EQ(decoder.Read(decoded.samples.data(), 1), 0) << "the end stays the end";
    }
}

TEST_F(MediaDecoder, FindsTheFileByItsGameName)
{
    // Makes the relative path below resolve inside the temporary folder. The path is spelled with
    // backslashes and in other cases than music/tone.wma.
    CurrentDirectory current(m_folder.Path());
    CMediaDecoder decoder;
    std::string reason;
    EXPECT_TRUE(decoder.Open("MUSIC\\Tone.WMA", 44100, &reason)) << reason;
}

TEST_F(MediaDecoder, RewindPlaysTheSameSamplesAgain)
{
    CMediaDecoder decoder;
    std::string reason;
    ASSERT_TRUE(decoder.Open(MusicPath().c_str(), 44100, &reason)) << reason;
    std::vector<int16_t> first(2 * 4096), again(2 * 4096);
    ASSERT_EQ(decoder.Read(first.data(), 4096), 4096);
    // Rewind must bring back exactly the same first 4096 frames, both from the middle of the
    // stream and, below, from its end.
    ASSERT_TRUE(decoder.Rewind());
    ASSERT_EQ(decoder.Read(again.data(), 4096), 4096);
    EXPECT_EQ(first, again);
    // From the end, too.
    DecodeAll(decoder);
    ASSERT_TRUE(decoder.Rewind());
    ASSERT_EQ(decoder.Read(again.data(), 4096), 4096);
    EXPECT_EQ(first, again);
}

TEST_F(MediaDecoder, RefusesWhatIsNotMusic)
{
    std::string music = ReadBytes(MusicPath());
    const struct {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"garbage", std::string(4096, '\x5A')},
        {"text", "This is not music at all.\r\nJust two lines of text.\r\n"},
        {"header cut short", music.substr(0, 100)},
        {"a picture", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\0')},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        // Each case is written under its own name, so a failing trace names the file that caused
        // it.
        std::string path = m_folder.Write(std::string("bad/") + entry.name + ".wma", entry.bytes);
        CMediaDecoder decoder;
        std::string reason;
        EXPECT_FALSE(decoder.Open(path.c_str(), 44100, &reason));
        EXPECT_FALSE(reason.empty());
        int16_t frame[2];
        // After a failed Open the decoder still answers Read with 0 frames.
        EXPECT_EQ(decoder.Read(frame, 1), 0);
    }
    CMediaDecoder decoder;
    std::string reason;
    EXPECT_FALSE(decoder.Open(m_folder.PathOf("missing.wma").c_str(), 44100, &reason));
    // A file that does not exist gets its own reason text, separate from the refusals above.
    EXPECT_EQ(reason, "no such file");
}

// FFmpeg opens the file itself; a pipe or a device in a track's place is refused before
// it could wait on the one or read the other without end. A link to a track plays.
TEST_F(MediaDecoder, RefusesPipesAndDevicesAndPlaysALinkedTrack)
{
    const std::string pipe = m_folder.PathOf("music/music1.wma");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string device = m_folder.PathOf("music/music2.wma");
    std::filesystem::create_symlink("/dev/zero", device);
    Watchdog watchdog(60, "the decoder waits on a pipe or reads a device");
    for (const std::string &path : {pipe, device}) {
        CMediaDecoder decoder;
        std::string reason;
        EXPECT_FALSE(decoder.Open(path.c_str(), 44100, &reason)) << path;
        // A pipe and a device get the same reason text.
        EXPECT_EQ(reason, "not a regular file, or larger than a music file may be") << path;
    }
    const std::string linked = m_folder.PathOf("music/music3.wma");
    // The link resolves to a regular file, so it is opened and decoded like the tone itself.
    std::filesystem::create_symlink(MusicPath(), linked);
    CMediaDecoder decoder;
    std::string reason;
    ASSERT_TRUE(decoder.Open(linked.c_str(), 44100, &reason)) << reason;
    EXPECT_GT(DecodeAll(decoder).frames, 0);
}

// A track linked to a procfs file is a regular file that reports 0 bytes and reads on
// without end: FFmpeg reads it through the files layer, which ends it at the music's
// limit, so neither the open nor the decoding goes on for ever.
TEST_F(MediaDecoder, ATrackThatReadsOnEndsAtTheMusicLimit)
{
    const std::string pagemap = "/proc/self/pagemap";
    struct stat info;
    // Runs only where this procfs file exists and reports a size of 0.
    if (stat(pagemap.c_str(), &info) != 0 || info.st_size != 0)
        GTEST_SKIP() << "no procfs file that reports 0 bytes here";
    const std::string linked = m_folder.PathOf("music/music4.wma");
    std::filesystem::create_symlink(pagemap, linked);
    Watchdog watchdog(120, "the decoder reads a procfs file without end");
    CMediaDecoder decoder;
    std::string reason;
    // Either outcome passes: a refused Open with a reason, or an Open whose read loop comes to an
    // end.
    if (decoder.Open(linked.c_str(), 44100, &reason)) {
        int16_t frames[2 * 4096];
        while (decoder.Read(frames, 4096) > 0) {
        }
    } else {
        EXPECT_FALSE(reason.empty());
    }
}

TEST_F(MediaDecoder, AStreamCutInTheMiddleEndsThere)
{
    std::string music = ReadBytes(MusicPath());
    // Keeps only the first half of the encoded bytes. Open must still succeed on this cut file.
    std::string path = m_folder.Write("half.wma", music.substr(0, music.size() / 2));
    CMediaDecoder whole, half;
    std::string reason;
    ASSERT_TRUE(whole.Open(MusicPath().c_str(), 44100, &reason)) << reason;
    ASSERT_TRUE(half.Open(path.c_str(), 44100, &reason)) << reason;
    int wholeFrames = DecodeAll(whole).frames;
    int halfFrames = DecodeAll(half).frames;
    EXPECT_GT(halfFrames, 0);
    // Integer arithmetic: a whole decode of 22050 frames requires the cut file to give fewer than
    // 16537 frames.
    EXPECT_LT(halfFrames, wholeFrames * 3 / 4);
}

}  // namespace
