#pragma once

#include "platform/a3d/audio_output.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alc.h>
#include <AL/alext.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// A loopback device that the test renders itself, installed as the shared audio
// output while it lives: what each ear gets can be measured. Declare it before the
// sound objects, so that they give the output back before it closes.
class LoopbackOutput {
public:
    static constexpr int kRate = 44100;

    struct t_levels {
        double left;
        double right;
    };

    LoopbackOutput()
    {
        m_device = alcLoopbackOpenDeviceSOFT(nullptr);
        EXPECT_NE(m_device, nullptr);
        const ALCint attributes[] = {ALC_FREQUENCY,        kRate,          ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_HRTF_SOFT,            ALC_FALSE,
                                     0};
        m_context = m_device ? alcCreateContext(m_device, attributes) : nullptr;
        EXPECT_NE(m_context, nullptr);
        platform::UseAudioOutputForTests(m_device, m_context);
    }
    ~LoopbackOutput()
    {
        platform::UseAudioOutputForTests(nullptr, nullptr);
        if (m_context)
            alcDestroyContext(m_context);
        if (m_device)
            alcCloseDevice(m_device);
    }
    LoopbackOutput(const LoopbackOutput &) = delete;
    LoopbackOutput &operator=(const LoopbackOutput &) = delete;

    // The next frames, left and right interleaved.
    std::vector<float> Render(int frames)
    {
        std::vector<float> samples(static_cast<size_t>(frames) * 2);
        alcRenderSamplesSOFT(m_device, samples.data(), frames);
        return samples;
    }

    // Renders `settle` frames (gain changes glide over the first of them) and returns
    // the RMS of each channel over the `frames` after them.
    t_levels Measure(int settle = 1024, int frames = 2048)
    {
        Render(settle);
        std::vector<float> samples = Render(frames);
        double left = 0.0, right = 0.0;
        for (int i = 0; i < frames; ++i) {
            left += samples[2 * i] * samples[2 * i];
            right += samples[2 * i + 1] * samples[2 * i + 1];
        }
        return {std::sqrt(left / frames), std::sqrt(right / frames)};
    }

private:
    ALCdevice *m_device = nullptr;
    ALCcontext *m_context = nullptr;
};
