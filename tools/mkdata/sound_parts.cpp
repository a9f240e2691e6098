/*
 * Builds short synthesized sound pieces as sample buffers at kWavRate. Each piece allocates its
 * duration in samples and fills them one by one from oscillators, filters or noise, shaped by a
 * Strike envelope. FadeEnd then fades its last moments. MixLooped adds a finished piece into a
 * buffer that spans two loop periods.
 */
#include "sound_parts.h"

#include "wav.h"

#include <algorithm>
#include <cmath>

namespace {

// A part may be cut while it still rings faintly; its last moments fade so the cut
// does not click.
t_samples &FadeEnd(t_samples &part)
{
    // The fade lasts 30 ms or a quarter of the part, whichever is shorter, so a short part is not
    // faded away entirely. A 0.08 s part fades over its last 0.02 s.
    FadeOut(part, std::min(SampleCount(0.03f, kWavRate), part.size() / 4));
    return part;
}

}  // namespace

float TimeOf(size_t i)
{
    return static_cast<float>(i) / kWavRate;
}

t_samples NoiseBurst(float seconds, float attack, float decay, float lowCut, float highCut, uint32_t seed)
{
    t_samples out(SampleCount(seconds, kWavRate));
    CRandom random(seed);
    CBiquad high, low;
    // A high-pass at lowCut followed by a low-pass at highCut leaves a band between them, both
    // filters at Q 0.7.
    high.SetHighpass(kWavRate, lowCut, 0.7f);
    low.SetLowpass(kWavRate, highCut, 0.7f);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = low.Process(high.Process(random.Symmetric())) * Strike(TimeOf(i), attack, decay);
    return FadeEnd(out);
}

t_samples Thump(float seconds, float fromHz, float toHz, float decay)
{
    t_samples out(SampleCount(seconds, kWavRate));
    COscillator body(kWavRate);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        // The pitch glides from fromHz to toHz with 0.4 times the amplitude's decay time, so it
        // settles before the sound fades.
        float frequency = toHz + (fromHz - toHz) * Decay(t, decay * 0.4f);
        out[i] = body.Sine(frequency) * Strike(t, 0.003f, decay);
    }
    return FadeEnd(out);
}

t_samples MetalRing(float seconds, float fundamental, float decay, uint32_t seed)
{
    // Ratios near those of a free bar and a plate, each nudged so that two rings of the
    // same fundamental do not sound alike.
    const float kRatios[] = {1.0f, 2.32f, 2.76f, 4.1f, 5.4f, 6.9f, 8.93f};
    CRandom random(seed);
    t_samples out(SampleCount(seconds, kWavRate));
    int index = 0;
    for (float ratio : kRatios) {
        // Each partial is detuned by up to ±3% from the seed. The first partial above 0.45 of the
        // rate ends the loop, which keeps every partial below half the rate.
        float frequency = fundamental * ratio * random.Between(0.97f, 1.03f);
        if (frequency > 0.45f * kWavRate)
            break;
        // Later partials are quieter and shorter. Index 2 divides the level by 1.8 and halves the
        // decay.
        float level = random.Between(0.4f, 1.0f) / (1 + 0.4f * static_cast<float>(index));
        float partDecay = decay / (1 + 0.5f * static_cast<float>(index++));
        COscillator partial(kWavRate, random.Uniform());
        for (size_t i = 0; i < out.size(); ++i)
            out[i] += partial.Sine(frequency) * level * Strike(TimeOf(i), 0.001f, partDecay);
    }
    return FadeEnd(out);
}

t_samples Debris(float seconds, int knocks, float lowHz, float highHz, uint32_t seed)
{
    CRandom random(seed);
    t_samples out(SampleCount(seconds, kWavRate));
    for (int k = 0; k < knocks; ++k) {
        // Squaring a uniform number crowds the knocks towards the start.
        float u = random.Uniform();
        // u² crowds starts toward the beginning, and the 0.9 factor keeps every start within the
        // first 90% of the length.
        float start = u * u * seconds * 0.9f;
        float centre = random.Between(lowHz, highHz);
        // Later knocks are softer: u = 1 keeps only 20% of the random level.
        float level = random.Between(0.3f, 1.0f) * (1 - 0.8f * u);
        // Each knock is 20 to 60 ms of band-passed noise with a fast envelope.
        t_samples knock(SampleCount(random.Between(0.02f, 0.06f), kWavRate));
        CBiquad band;
        band.SetBandpass(kWavRate, centre, random.Between(2.0f, 6.0f));
        for (size_t i = 0; i < knock.size(); ++i)
            knock[i] = band.Process(random.Symmetric() * Strike(TimeOf(i), 0.0005f, 0.008f));
        MixInto(out, knock, SampleCount(start, kWavRate), level * 3);
    }
    // Cut back to exactly `seconds` after the knocks are mixed in.
    out.resize(SampleCount(seconds, kWavRate));
    return FadeEnd(out);
}

t_samples Bell(float seconds, float frequency, float decay)
{
    // Pairs of partial ratio and level. Each partial's decay is divided by its ratio, so the
    // octave dies twice as fast.
    const float kPartials[][2] = {{1.0f, 1.0f}, {2.0f, 0.5f}, {2.76f, 0.3f}, {4.07f, 0.15f}};
    t_samples out(SampleCount(seconds, kWavRate));
    for (const auto &[ratio, level] : kPartials) {
        // A partial above 0.45 of the rate is skipped, while the lower ones still play.
        if (frequency * ratio > 0.45f * kWavRate)
            continue;
        COscillator partial(kWavRate);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] += partial.Sine(frequency * ratio) * level * Strike(TimeOf(i), 0.002f, decay / ratio);
    }
    return FadeEnd(out);
}

t_samples Bubble(float frequency, float seconds)
{
    t_samples out(SampleCount(seconds, kWavRate));
    COscillator tone(kWavRate);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        // The pitch rises linearly to 2.5 times the frequency by the end, and the amplitude decays
        // over 35% of the length.
        out[i] = tone.Sine(frequency * (1 + 1.5f * t / seconds)) * Strike(t, 0.002f, seconds * 0.35f);
    }
    return FadeEnd(out);
}

void MixLooped(t_samples &twoPeriods, const t_samples &sound, size_t offset, size_t period, float gain)
{
    // Adds two copies, one at offset and one a period later. Samples that would pass the end of
    // twoPeriods are dropped.
    for (size_t start : {offset, offset + period})
        for (size_t i = 0; i < sound.size() && start + i < twoPeriods.size(); ++i)
            twoPeriods[start + i] += sound[i] * gain;
}
