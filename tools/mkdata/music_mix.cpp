#include "music_mix.h"

#include "music_voices.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

constexpr float kMusicPeakDecibels = -1;
constexpr float kMusicEndFadeSeconds = 0.5f;

// A delay line of fixed length: what went in `length` samples ago comes out.
class CDelayLine {
public:
    explicit CDelayLine(size_t length) : m_line(length, 0.0f) {}
    float Out() const { return m_line[m_at]; }
    void In(float x)
    {
        m_line[m_at] = x;
        if (++m_at == m_line.size())
            m_at = 0;
    }

private:
    std::vector<float> m_line;
    size_t m_at = 0;
};

// A small room (after Schroeder), added to the mix: four damped combs side by side,
// then two all-passes for each channel, of slightly different lengths, which makes the
// room wide. It runs at half the rate, which halves its cost and loses nothing its
// damped tail holds.
void AddRoom(const t_samples &send, t_stereo &mix)
{
    constexpr float kFeedback = 0.8f, kDamping = 0.25f, kAllPass = 0.5f, kLevel = 0.25f;
    CDelayLine combs[4] = {CDelayLine(558), CDelayLine(594), CDelayLine(638), CDelayLine(678)};
    float stores[4] = {0, 0, 0, 0};
    CDelayLine passes[2][2] = {{CDelayLine(278), CDelayLine(220)}, {CDelayLine(289), CDelayLine(232)}};
    float previous[2] = {0, 0};
    t_samples *channels[2] = {&mix.left, &mix.right};
    for (size_t i = 0; i + 1 < send.size(); i += 2) {
        float in = 0.5f * (send[i] + send[i + 1]);
        float sum = 0;
        for (int c = 0; c < 4; ++c) {
            float delayed = combs[c].Out();
            stores[c] = delayed * (1 - kDamping) + stores[c] * kDamping;
            combs[c].In(in + stores[c] * kFeedback);
            sum += delayed;
        }
        for (int channel = 0; channel < 2; ++channel) {
            float x = sum;
            for (CDelayLine &pass : passes[channel]) {
                float delayed = pass.Out();
                pass.In(x + delayed * kAllPass);
                x = delayed - x;
            }
            x *= kLevel;
            // back to the full rate: the first of the two samples halfway from the
            // previous output
            (*channels[channel])[i] += 0.5f * (previous[channel] + x);
            (*channels[channel])[i + 1] += x;
            previous[channel] = x;
        }
    }
}

// The notes of a chord spread a little across the field, by pitch.
float PanOf(const t_note &note, const t_voice_placing &placing)
{
    bool chordVoice = note.voice == e_voice::pad || note.voice == e_voice::electricPiano || note.voice == e_voice::pluck;
    return std::clamp(placing.pan + (chordVoice ? 0.2f * static_cast<float>(note.pitch % 3 - 1) : 0.0f), -1.0f, 1.0f);
}

}  // namespace

t_stereo RenderScore(const t_score &score, uint32_t seed)
{
    const size_t length = SampleCount(static_cast<float>(score.seconds), kWmaRate);
    t_stereo out{t_samples(length), t_samples(length)};
    t_samples send(length);
    // The music repeats itself: each distinct note is played once and mixed wherever
    // it sounds, as a sampler would.
    std::map<std::tuple<e_voice, int, size_t>, t_samples> played;
    for (const t_note &note : score.notes) {
        const size_t held = SampleCount(static_cast<float>(note.length), kWmaRate);
        auto [entry, isNew] = played.try_emplace({note.voice, note.pitch, held});
        if (isNew)
            entry->second = PlayNote(note.voice, note.pitch, static_cast<float>(held) / kWmaRate,
                                     seed * 7919u + static_cast<uint32_t>(note.voice) * 131u + static_cast<uint32_t>(note.pitch));
        const t_samples &samples = entry->second;
        t_voice_placing placing = PlacingOf(note.voice);
        float angle = (PanOf(note, placing) + 1) * 0.785398f;
        size_t start = SampleCount(static_cast<float>(note.start), kWmaRate);
        size_t count = std::min(samples.size(), length - std::min(start, length));
        const float gain = placing.gain * note.velocity;
        const float toLeft = gain * std::cos(angle), toRight = gain * std::sin(angle), toRoom = gain * placing.reverb;
        for (size_t i = 0; i < count; ++i) {
            out.left[start + i] += samples[i] * toLeft;
            out.right[start + i] += samples[i] * toRight;
            send[start + i] += samples[i] * toRoom;
        }
    }
    AddRoom(send, out);

    float peak = 0;
    for (const t_samples *channel : {&out.left, &out.right})
        for (float sample : *channel)
            peak = std::max(peak, std::fabs(sample));
    float scale = peak > 0 ? std::pow(10.0f, kMusicPeakDecibels / 20) / peak : 1.0f;
    for (t_samples *channel : {&out.left, &out.right}) {
        for (float &sample : *channel)
            sample *= scale;
        FadeOut(*channel, SampleCount(kMusicEndFadeSeconds, kWmaRate));
    }
    return out;
}
