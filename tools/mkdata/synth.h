#pragma once

// The small synthesis toolkit behind the sound effects and the music: oscillators,
// noise, envelopes, filters and mixing. Everything is deterministic (our own generator,
// a table sine), so a recipe gives the same samples on every run.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

using t_samples = std::vector<float>;

size_t SampleCount(float seconds, int rate);

// A small fast generator (xorshift*): the same sequence for a seed on every run.
class CRandom {
public:
    explicit CRandom(uint32_t seed);
    uint32_t Next();
    float Uniform();                    // 0 <= u < 1
    float Symmetric();                  // -1 <= s < 1: white noise
    float Between(float low, float high);
    int Below(int count);               // 0 .. count - 1
    bool Chance(float probability);

private:
    uint64_t m_state;
};

// sin(2 pi cycles), from a table.
inline float SineOfCycles(float cycles);

// An oscillator whose frequency may change every sample. Saw and pulse are band-limited
// (polyBLEP), so they do not alias at the low sample rate of the effects.
class COscillator {
public:
    explicit COscillator(int rate, float phase = 0);
    float Sine(float frequency);
    float Triangle(float frequency);
    float Saw(float frequency);
    float Pulse(float frequency, float width = 0.5f);

private:
    // The phase before this sample's step; m_step keeps the step for the polyBLEP.
    float Advance(float frequency);

    float m_rate;
    float m_phase;
    float m_step = 0;
};

// Noise that repeats every `period` samples, for loops (see KeepLastPeriod).
class CLoopNoise {
public:
    CLoopNoise(size_t period, uint32_t seed);
    float At(size_t sample) const { return m_values[sample % m_values.size()]; }

private:
    std::vector<float> m_values;
};

// The nearest frequency that completes whole cycles in `seconds` (at least one), so an
// oscillator at it repeats with a loop of that length.
float LoopFrequency(float frequency, float seconds);

// Envelopes of the time t in seconds since the start of a sound.
// 1 at t = 0, falling by e every `seconds`.
float Decay(float t, float seconds);
// A linear rise over `attack`, then Decay.
float Strike(float t, float attack, float decay);
// Attack, decay to the sustain level while held, then release from the level reached.
float Adsr(float t, float held, float attack, float decay, float sustain, float release);

// Adsr stepped sample by sample, for the many long notes of the music where an
// exponential a sample would cost too much. Next() gives the level at samples 0, 1, ...
class CAdsrStepper {
public:
    CAdsrStepper(int rate, float held, float attack, float decay, float sustain, float release);
    float Next();

private:
    size_t m_sample = 0;
    size_t m_attack, m_held, m_release;
    float m_sustain, m_factor;
    float m_above = 1;    // the decaying part above the sustain level
    float m_level = 0;
    float m_releaseStep = 0;
};

// Straight lines through (time, level) points in time order; flat before the first and
// after the last.
class CEnvelope {
public:
    CEnvelope(std::initializer_list<std::pair<float, float>> points);
    float At(float t) const;

private:
    std::vector<std::pair<float, float>> m_points;
};

// One-pole filter: its low-pass output, or what the low-pass takes away as high-pass.
class COnePole {
public:
    float Lowpass(float x, float cutoff, int rate);
    float Highpass(float x, float cutoff, int rate);

private:
    float m_state = 0;
};

// Second-order filter (the usual cookbook forms). The coefficients may be set again
// before every sample, for sweeps.
class CBiquad {
public:
    void SetLowpass(int rate, float cutoff, float q);
    void SetHighpass(int rate, float cutoff, float q);
    // Peak gain 1 at the centre; a high q rings like a struck resonator.
    void SetBandpass(int rate, float centre, float q);
    float Process(float x);

private:
    void Set(float b0, float b1, float b2, float a0, float a1, float a2);

    float m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    float m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

// Adds `sound` x gain into `into` from sample `offset` on, lengthening `into` as needed.
void MixInto(t_samples &into, const t_samples &sound, size_t offset, float gain = 1);
// Scales the samples so that the largest magnitude lies at `decibels` relative to full
// scale (-3: a peak 3 dB below it).
void Normalise(t_samples &samples, float decibels);
// Fades the last `count` samples linearly to silence.
void FadeOut(t_samples &samples, size_t count);

// Loops are rendered over two periods of a signal that repeats every `period`
// samples (periodic oscillators and noise, events placed in both periods): the first
// settles the filters and carries the tails of sounds that run over the period's end,
// the second, kept here, is the loop and joins its own start without a click.
void KeepLastPeriod(t_samples &samples, size_t period);

// The operations below run for every sample of every note: they are inline so that
// an oscillator's or a filter's state stays in registers.

namespace synth_detail {

constexpr int kSineTableSize = 4096;
extern const std::array<float, kSineTableSize + 1> kSineTable;

// The correction that takes the step out of a saw or pulse edge at phase 0 (polyBLEP):
// t is the phase, step the phase advance per sample.
inline float Blep(float t, float step)
{
    if (step <= 0)
        return 0;
    if (t < step) {
        t /= step;
        return t + t - t * t - 1;
    }
    if (t > 1 - step) {
        t = (t - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

}  // namespace synth_detail

inline float SineOfCycles(float cycles)
{
    using synth_detail::kSineTable;
    using synth_detail::kSineTableSize;
    float position = cycles * kSineTableSize;
    int whole = static_cast<int>(position);  // floor without a library call
    if (position < static_cast<float>(whole))
        --whole;
    float fraction = position - static_cast<float>(whole);
    int index = whole & (kSineTableSize - 1);
    return kSineTable[index] + fraction * (kSineTable[index + 1] - kSineTable[index]);
}

inline float COscillator::Advance(float frequency)
{
    float phase = m_phase;
    m_step = frequency / m_rate;
    m_phase += m_step;
    if (m_phase >= 1 || m_phase < 0)
        m_phase -= std::floor(m_phase);
    return phase;
}

inline float COscillator::Sine(float frequency)
{
    return SineOfCycles(Advance(frequency));
}

inline float COscillator::Triangle(float frequency)
{
    return 4 * std::fabs(Advance(frequency) - 0.5f) - 1;
}

inline float COscillator::Saw(float frequency)
{
    float phase = Advance(frequency);
    return 2 * phase - 1 - synth_detail::Blep(phase, std::fabs(m_step));
}

inline float COscillator::Pulse(float frequency, float width)
{
    float phase = Advance(frequency);
    float step = std::fabs(m_step);
    float falling = phase + 1 - width;
    if (falling >= 1)
        falling -= 1;
    return (phase < width ? 1.0f : -1.0f) + synth_detail::Blep(phase, step) - synth_detail::Blep(falling, step);
}

inline float CAdsrStepper::Next()
{
    size_t i = m_sample++;
    if (i < m_held) {
        if (i < m_attack) {
            m_level = static_cast<float>(i) / static_cast<float>(m_attack);
        } else {
            m_above *= m_factor;
            m_level = m_sustain + (1 - m_sustain) * m_above;
        }
        return m_level;
    }
    if (i == m_held)
        m_releaseStep = m_level / static_cast<float>(m_release);
    m_level = std::max(0.0f, m_level - m_releaseStep);
    return m_level;
}

inline float CBiquad::Process(float x)
{
    float y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
    m_x2 = m_x1;
    m_x1 = x;
    m_y2 = m_y1;
    m_y1 = y;
    return y;
}
