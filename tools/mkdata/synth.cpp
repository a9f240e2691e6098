/*
 * Holds the compiled half of the synthesis toolkit: the sine table, the seeded generator, the
 * envelope shapes, the filter coefficient set-up and the operations on whole sample vectors.
 * Recipes size buffers with SampleCount, draw noise from CRandom or CLoopNoise, filter sample by
 * sample and combine parts with MixInto; the finished vector then goes through FadeOut and
 * Normalise, or KeepLastPeriod for a loop.
 */
#include "synth.h"

#include "mkdata_fail.h"

#include "COMMON/angles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {


}  // namespace

namespace synth_detail {

// One entry more than the size, so SineOfCycles can read index + 1 at the last index; that extra
// entry is sin(2 pi), closing the cycle.
const std::array<float, kSineTableSize + 1> kSineTable = [] {
    std::array<float, kSineTableSize + 1> table{};
    for (int i = 0; i <= kSineTableSize; ++i)
        table[i] = static_cast<float>(std::sin(2.0 * M_PI * i / kSineTableSize));
    return table;
}();

}  // namespace synth_detail

size_t SampleCount(float seconds, int rate)
{
    // Negative lengths give zero samples; otherwise the count is rounded to nearest, e.g. 0.01 s
    // at 44100 gives 441.
    return static_cast<size_t>(std::lround(std::max(seconds, 0.0f) * static_cast<float>(rate)));
}

// The multiply-add means seed 0 still starts from a nonzero state, which the xorshift steps need,
// because a zero state stays zero.
CRandom::CRandom(uint32_t seed) : m_state(static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}

uint32_t CRandom::Next()
{
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return static_cast<uint32_t>((m_state * 2685821657736338717ull) >> 32);
}

float CRandom::Uniform()
{
    // Top 24 bits times 2^-24: the largest result is (2^24 - 1) / 2^24, so 1 is never reached.
    return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
}

float CRandom::Symmetric()
{
    return Uniform() * 2 - 1;
}

float CRandom::Between(float low, float high)
{
    return low + (high - low) * Uniform();
}

int CRandom::Below(int count)
{
    // A count of 0 or less acts as 1 and always gives 0.
    return static_cast<int>(Next() % static_cast<uint32_t>(std::max(count, 1)));
}

bool CRandom::Chance(float probability)
{
    return Uniform() < probability;
}

COscillator::COscillator(int rate, float phase) : m_rate(static_cast<float>(rate)), m_phase(phase) {}

// At least one value, so At's modulo never divides by zero.
CLoopNoise::CLoopNoise(size_t period, uint32_t seed) : m_values(std::max<size_t>(period, 1))
{
    CRandom random(seed);
    for (float &value : m_values)
        value = random.Symmetric();
}

float LoopFrequency(float frequency, float seconds)
{
    // E.g. 440 Hz over 0.5 s is 220 cycles and stays 440 Hz; 3 Hz over 0.1 s rounds to 0 cycles,
    // is raised to 1, and gives 10 Hz.
    return std::max(std::round(frequency * seconds), 1.0f) / seconds;
}

float Decay(float t, float seconds)
{
    return t < 0 ? 0 : std::exp(-t / seconds);
}

float Strike(float t, float attack, float decay)
{
    if (t < 0)
        return 0;
    return t < attack ? t / attack : Decay(t - attack, decay);
}

float Adsr(float t, float held, float attack, float decay, float sustain, float release)
{
    auto whileHeld = [&](float u) { return u < attack ? u / attack : sustain + (1 - sustain) * Decay(u - attack, decay); };
    if (t < 0)
        return 0;
    if (t < held)
        return whileHeld(t);
    // The release falls linearly from the level reached at `held` to zero over `release` seconds,
    // then stays at zero.
    return whileHeld(held) * std::max(0.0f, 1 - (t - held) / release);
}

// Attack and release last at least one sample, so Next never divides by zero; m_factor is Decay's
// drop over one sample, so multiplying by it each sample traces the same curve.
CAdsrStepper::CAdsrStepper(int rate, float held, float attack, float decay, float sustain, float release)
    : m_attack(std::max<size_t>(SampleCount(attack, rate), 1)),
      m_held(SampleCount(held, rate)),
      m_release(std::max<size_t>(SampleCount(release, rate), 1)),
      m_sustain(sustain),
      m_factor(std::exp(-1.0f / (decay * static_cast<float>(rate))))
{
}

CEnvelope::CEnvelope(std::initializer_list<std::pair<float, float>> points) : m_points(points) {}

float CEnvelope::At(float t) const
{
    if (m_points.empty())
        return 0;
    if (t <= m_points.front().first)
        return m_points.front().second;
    // Reaching index i means t is at least the previous point's time, so an interpolated segment
    // always has t1 > t0; two points at one time make a jump, not a division by zero.
    for (size_t i = 1; i < m_points.size(); ++i) {
        const auto &[t1, level1] = m_points[i];
        if (t < t1) {
            const auto &[t0, level0] = m_points[i - 1];
            return level0 + (level1 - level0) * (t - t0) / (t1 - t0);
        }
    }
    return m_points.back().second;
}

float COnePole::Lowpass(float x, float cutoff, int rate)
{
    float a = 1 - std::exp(-kTwoPi * cutoff / static_cast<float>(rate));
    m_state += a * (x - m_state);
    return m_state;
}

float COnePole::Highpass(float x, float cutoff, int rate)
{
    return x - Lowpass(x, cutoff, rate);
}

void CBiquad::Set(float b0, float b1, float b2, float a0, float a1, float a2)
{
    // Dividing through by a0 lets Process run without an a0 term.
    m_b0 = b0 / a0;
    m_b1 = b1 / a0;
    m_b2 = b2 / a0;
    m_a1 = a1 / a0;
    m_a2 = a2 / a0;
}

namespace {

// The cookbook's angle terms, the frequency kept below Nyquist.
void AngleTerms(int rate, float frequency, float q, float &cosine, float &alpha)
{
    // The frequency is held between 1 Hz and 0.45 of the rate, and q is floored at 0.05 so alpha
    // stays finite.
    float w = kTwoPi * std::clamp(frequency, 1.0f, 0.45f * static_cast<float>(rate)) / static_cast<float>(rate);
    cosine = std::cos(w);
    alpha = std::sin(w) / (2 * std::max(q, 0.05f));
}

}  // namespace

void CBiquad::SetLowpass(int rate, float cutoff, float q)
{
    float c, alpha;
    AngleTerms(rate, cutoff, q, c, alpha);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void CBiquad::SetHighpass(int rate, float cutoff, float q)
{
    float c, alpha;
    AngleTerms(rate, cutoff, q, c, alpha);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void CBiquad::SetBandpass(int rate, float centre, float q)
{
    float c, alpha;
    AngleTerms(rate, centre, q, c, alpha);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void MixInto(t_samples &into, const t_samples &sound, size_t offset, float gain)
{
    if (into.size() < offset + sound.size())
        into.resize(offset + sound.size(), 0.0f);
    for (size_t i = 0; i < sound.size(); ++i)
        into[offset + i] += sound[i] * gain;
}

void Normalise(t_samples &samples, float decibels)
{
    float peak = 0;
    for (float sample : samples)
        peak = std::max(peak, std::fabs(sample));
    if (peak <= 0)
        return;
    // E.g. -3 dB is a target of about 0.708; a peak of 0.5 gives a scale of about 1.416.
    float scale = std::pow(10.0f, decibels / 20) / peak;
    for (float &sample : samples)
        sample *= scale;
}

void FadeOut(t_samples &samples, size_t count)
{
    count = std::min(count, samples.size());
    size_t start = samples.size() - count;
    // Gains run from (count - 1) / count down to 0 on the last sample, e.g. 0.75, 0.5, 0.25, 0 for
    // four.
    for (size_t i = 0; i < count; ++i)
        samples[start + i] *= static_cast<float>(count - 1 - i) / static_cast<float>(count);
}

void KeepLastPeriod(t_samples &samples, size_t period)
{
    if (samples.size() < period)
        Fail("a loop of %zu samples was rendered over only %zu", period, samples.size());
    samples.erase(samples.begin(), samples.end() - static_cast<std::ptrdiff_t>(period));
}
