#include "platform/a3d/audio_output.h"

#include "support/captured_log.h"

#include <AL/al.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

const char kSilentLine[] = "No audio device found: sound is silent.\n";

// Without a sound device the output is the silent one: it opens once for all its
// users, with the line said once, and it plays.
TEST(AudioOutput, WithoutASoundDeviceIsSilentAndShared)
{
    FailAudioDeviceOpenForTests(true);
    CapturedLog log;
    ASSERT_TRUE(AcquireAudioOutput());
    ASSERT_TRUE(AcquireAudioOutput());
    EXPECT_EQ(log.str(), kSilentLine);
    EXPECT_EQ(AudioOutputRate(), 44100);
    ReleaseAudioOutput();

    ALuint source = 0;
    alGenSources(1, &source);
    EXPECT_EQ(alGetError(), AL_NO_ERROR) << "the output is still open for its other user";
    alDeleteSources(1, &source);
    ReleaseAudioOutput();

    ASSERT_TRUE(AcquireAudioOutput());
    EXPECT_EQ(log.str(), std::string(kSilentLine) + kSilentLine) << "opened anew after the last release";
    ReleaseAudioOutput();
    FailAudioDeviceOpenForTests(false);
}

TEST(AudioOutput, OpensTheSoundDeviceWhenThereIsOne)
{
    // CTest runs with OpenAL Soft's null driver, which stands for a sound device.
    CapturedLog log;
    ASSERT_TRUE(AcquireAudioOutput());
    EXPECT_EQ(log.str(), "");
    EXPECT_GT(AudioOutputRate(), 0);
    ReleaseAudioOutput();
}

}  // namespace
