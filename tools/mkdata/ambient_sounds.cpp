// The loops scenery plays around the player: three moods for the country house (wind in
// the trees, a brook, crickets at dusk), birdsong, and a workshop engine beside the
// house with the smoking chimney.

#include "sound_parts.h"
#include "sound_recipes.h"
#include "wav.h"

#include <cmath>

namespace {

// Wind in the trees: a breathy band of noise that swells with the gusts, and the
// leaves' hiss above it.
t_samples Wind()
{
    // Each loop here is 4 s long; period is that length in samples, and both the noise sources and
    // MixLooped wrap at it.
    constexpr float kPeriod = 4.0f;
    const size_t period = SampleCount(kPeriod, kWavRate);
    // The gust and flutter rates go through LoopFrequency with the loop length, which ties them to
    // the 4 s period.
    const float slow = LoopFrequency(0.25f, kPeriod), medium = LoopFrequency(0.6f, kPeriod), quick = LoopFrequency(1.3f, kPeriod);
    // Separate seeds make the air and the leaves two different noises rather than one noise
    // filtered twice.
    CLoopNoise air(period, 601), leaves(period, 602);
    CBiquad band, hiss;
    hiss.SetHighpass(kWavRate, 2500, 0.7f);
    // Two periods are rendered and KeepLastPeriod then leaves one, so the filters settle from rest
    // during the first pass.
    t_samples out(2 * period);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        // The gust stays between 0.65 - 0.35 = 0.30 and 0.65 + 0.35 = 1.00.
        float gust = 0.65f + 0.22f * SineOfCycles(slow * t) + 0.13f * SineOfCycles(medium * t + 0.3f);
        // The band's centre is retuned on every sample to follow the gust, from 350 + 500 × 0.3 =
        // 500 Hz in a lull to 850 Hz at a peak.
        band.SetBandpass(kWavRate, 350 + 500 * gust, 1.2f);
        float flutter = 0.5f + 0.5f * SineOfCycles(quick * t);
        // The leaves scale with the gust squared, so they fade faster in lulls: at gust 0.3 their
        // level is 0.09 while the air's is 0.3.
        out[i] = band.Process(air.At(i)) * gust * 1.5f + hiss.Process(leaves.At(i)) * gust * gust * flutter * 0.25f;
    }
    KeepLastPeriod(out, period);
    return out;
}

// A brook: a soft bed of water noise under many small bubbles.
t_samples Brook()
{
    constexpr float kPeriod = 4.0f;
    const size_t period = SampleCount(kPeriod, kWavRate);
    CLoopNoise water(period, 611);
    CBiquad bed, gurgle;
    bed.SetBandpass(kWavRate, 1500, 0.5f);
    gurgle.SetLowpass(kWavRate, 220, 0.7f);
    t_samples out(2 * period);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = bed.Process(water.At(i)) * 0.15f + gurgle.Process(water.At(i + period / 2)) * 0.3f;
    CRandom random(612);
    for (int k = 0; k < 260; ++k) {
        // 400 × 6^u with u in [0, 1) gives pitches from 400 Hz up to 2400 Hz, spread evenly by
        // ratio rather than by hertz.
        float frequency = 400 * std::pow(6.0f, random.Uniform());
        // 260 bubbles are placed at random starts within the period, each 20 to 60 ms long at
        // level 0.1 to 0.45; MixLooped wraps any that overrun the period.
        MixLooped(out, Bubble(frequency, random.Between(0.02f, 0.06f)), SampleCount(random.Between(0, kPeriod), kWavRate), period,
                  random.Between(0.1f, 0.45f));
    }
    KeepLastPeriod(out, period);
    return out;
}

// Crickets at dusk: three of them at different pitches and paces, over a faint breeze.
t_samples Crickets()
{
    constexpr float kPeriod = 4.0f;
    const size_t period = SampleCount(kPeriod, kWavRate);
    struct t_cricket {
        float carrier;
        int chirpsPerPeriod;
        int pulses;
        float level;
        float offset;
    };
    // With 8, 7 and 6 chirps per period, the spacings are 0.5 s, about 0.571 s and about 0.667 s,
    // so the three crickets drift against each other while still meeting at the loop point.
    const t_cricket kCrickets[] = {{4300, 8, 3, 1.0f, 0.05f}, {4700, 7, 4, 0.6f, 0.21f}, {5100, 6, 3, 0.4f, 0.37f}};
    CLoopNoise breeze(period, 621);
    COnePole soft;
    t_samples out(2 * period);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = soft.Lowpass(breeze.At(i), 400, kWavRate) * 0.12f;
    for (const t_cricket &cricket : kCrickets) {
        constexpr float kPulseRate = 28;
        // A chirp lasts pulses / 28 s; three pulses come to about 0.107 s.
        t_samples chirp(SampleCount(static_cast<float>(cricket.pulses) / kPulseRate, kWavRate));
        COscillator tone(kWavRate);
        for (size_t i = 0; i < chirp.size(); ++i) {
            // Within each pulse the fraction runs from 0 to 1, and half a cycle of sine over it
            // makes a swell that starts and ends at zero.
            float pulse = SineOfCycles(0.5f * (TimeOf(i) * kPulseRate - std::floor(TimeOf(i) * kPulseRate)));
            // The pulse squared shapes the loudness, and the pulse also lifts the pitch by up to
            // 1%.
            chirp[i] = tone.Sine(cricket.carrier * (1 + 0.01f * pulse)) * pulse * pulse;
        }
        float spacing = kPeriod / static_cast<float>(cricket.chirpsPerPeriod);
        for (int c = 0; c < cricket.chirpsPerPeriod; ++c)
            MixLooped(out, chirp, SampleCount(cricket.offset + spacing * static_cast<float>(c), kWavRate), period, cricket.level);
    }
    KeepLastPeriod(out, period);
    return out;
}

// A whistled phrase of gliding notes, each falling a little.
t_samples Whistle(CRandom &random)
{
    // The phrase has 3 + random.Below(3) notes.
    int notes = 3 + random.Below(3);
    t_samples out;
    float start = 0, pitch = random.Between(2900, 3400);
    for (int n = 0; n < notes; ++n) {
        float length = random.Between(0.11f, 0.17f);
        t_samples note(SampleCount(length, kWavRate));
        COscillator tone(kWavRate);
        for (size_t i = 0; i < note.size(); ++i) {
            float t = TimeOf(i);
            // Each note falls 22% over its length, with a 1.5% vibrato at 38 Hz on top.
            float frequency = pitch * (1 - 0.22f * t / length) * (1 + 0.015f * SineOfCycles(38 * t));
            note[i] = tone.Sine(frequency) * std::pow(SineOfCycles(0.5f * t / length), 2.0f);
        }
        MixInto(out, note, SampleCount(start, kWavRate));
        // Notes are separated by a gap of 30 to 80 ms.
        start += length + random.Between(0.03f, 0.08f);
        // Each next note starts 2% to 14% lower, so a phrase starting at 3400 Hz can end near 2000
        // Hz.
        pitch *= random.Between(0.86f, 0.98f);
    }
    return out;
}

// A trill: quick rising chirps.
t_samples Trill(CRandom &random)
{
    constexpr float kChirp = 0.045f;
    // A trill has 9 + random.Below(6) chirps of 45 ms each.
    int chirps = 9 + random.Below(6);
    float base = random.Between(3600, 4100);
    t_samples out(SampleCount(kChirp * static_cast<float>(chirps), kWavRate));
    COscillator tone(kWavRate);
    for (size_t i = 0; i < out.size(); ++i) {
        // within is the position inside the current chirp, from 0 to 1; each chirp rises 20% in
        // pitch across it.
        float t = TimeOf(i), within = t / kChirp - std::floor(t / kChirp);
        // The trill fades from full level to half over its whole length.
        float fade = 1 - 0.5f * t / (kChirp * static_cast<float>(chirps));
        out[i] = tone.Sine(base * (1 + 0.2f * within)) * std::pow(SineOfCycles(0.5f * within), 2.0f) * fade;
    }
    return out;
}

// A distant call of two notes, "tee-oo".
t_samples Call(CRandom &random)
{
    float high = random.Between(2600, 2900);
    t_samples out(SampleCount(0.4f, kWavRate));
    COscillator tone(kWavRate);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        // The first note holds at high for 0.14 s. The second starts at 72% of it and falls 10%
        // more by 0.4 s: for high = 2800 Hz, that is 2016 Hz falling to about 1814 Hz.
        float frequency = t < 0.14f ? high : high * 0.72f * (1 - 0.1f * (t - 0.16f) / 0.24f);
        // The level is held at zero between 0.14 s and 0.16 s, which separates the two notes.
        float level = t < 0.14f ? SineOfCycles(0.5f * t / 0.14f) : (t > 0.16f ? SineOfCycles(0.5f * (t - 0.16f) / 0.24f) : 0.0f);
        out[i] = tone.Sine(frequency) * level;
    }
    return out;
}

// Birdsong: whistles, trills and calls from several birds, some further away, over
// rustling leaves.
t_samples Birds()
{
    constexpr float kPeriod = 4.4f;
    const size_t period = SampleCount(kPeriod, kWavRate);
    CLoopNoise leaves(period, 631);
    CBiquad hiss;
    hiss.SetHighpass(kWavRate, 3000, 0.7f);
    t_samples out(2 * period);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = hiss.Process(leaves.At(i)) * 0.03f;
    // One generator feeds every song in table order, so adding, removing or reordering an entry
    // changes every bird after it.
    CRandom random(632);
    struct t_song {
        t_samples (*sing)(CRandom &);
        float at, level;
    };
    // Each entry holds a song maker, a start time in seconds within the 4.4 s loop, and a level;
    // the quieter calls read as further away.
    const t_song kSongs[] = {{Whistle, 0.1f, 1.0f}, {Call, 0.9f, 0.35f},   {Trill, 1.5f, 0.6f},  {Whistle, 2.3f, 0.7f},
                             {Call, 3.2f, 0.3f},    {Trill, 3.55f, 0.45f}, {Call, 1.25f, 0.2f}};
    for (const t_song &song : kSongs)
        MixLooped(out, song.sing(random), SampleCount(song.at, kWavRate), period, song.level);
    KeepLastPeriod(out, period);
    return out;
}

// A workshop engine: piston beats, steam let off every other beat, a clank each bar,
// and the hum of the belts and flywheel.
t_samples Engine()
{
    // Eight beats in 3.2 s gives 0.4 s per beat.
    constexpr float kPeriod = 3.2f;
    constexpr int kBeats = 8;
    const size_t period = SampleCount(kPeriod, kWavRate);
    const float beat = kPeriod / kBeats;
    t_samples out(2 * period);
    for (int b = 0; b < kBeats; ++b) {
        size_t at = SampleCount(beat * static_cast<float>(b), kWavRate);
        MixLooped(out, Thump(0.25f, 110, 60, 0.045f), at, period, 1.0f);
        // Each beat takes its own seed, so no two bursts are identical.
        MixLooped(out, NoiseBurst(0.2f, 0.002f, 0.05f, 60, 400, 641 + static_cast<uint32_t>(b)), at, period, 1.2f);
        // Steam goes on beats 1, 3, 5 and 7, starting 50 ms after the piston.
        if (b % 2 == 1)
            MixLooped(out, NoiseBurst(0.3f, 0.005f, 0.08f, 2000, 8000, 651 + static_cast<uint32_t>(b)), at + SampleCount(0.05f, kWavRate),
                      period, 0.5f);
        // The clank falls on beats 2 and 6, once in each four-beat bar.
        if (b % 4 == 2)
            MixLooped(out, MetalRing(0.3f, 650, 0.08f, 661 + static_cast<uint32_t>(b)), at, period, 0.3f);
    }
    // The wobble runs once per beat (2.5 Hz); like the hum and the whine, it is fitted to the loop
    // through LoopFrequency.
    const float hum = LoopFrequency(50, kPeriod), whine = LoopFrequency(700, kPeriod), wobble = LoopFrequency(1 / beat, kPeriod);
    COscillator belt(kWavRate), overtone(kWavRate), gear(kWavRate);
    CBiquad tone;
    tone.SetLowpass(kWavRate, 250, 0.7f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        // A low-passed 50 Hz saw for the belt, a 100 Hz sine overtone, and a faint 700 Hz whine
        // whose pitch wavers by 0.3% with the beat.
        out[i] += tone.Process(belt.Saw(hum)) * 0.3f + overtone.Sine(2 * hum) * 0.1f +
                  gear.Sine(whine * (1 + 0.003f * SineOfCycles(wobble * t))) * 0.02f;
    }
    KeepLastPeriod(out, period);
    return out;
}

}  // namespace

// Pairs each output path with its generator; all five are loops.
std::vector<t_sound_recipe> AmbientSoundRecipes()
{
    const e_sound_use loop = e_sound_use::loop;
    return {
        {"DATA\\SOUNDS\\AMBIENT\\3.012.wav", loop, Wind},
        {"DATA\\SOUNDS\\AMBIENT\\3.013.wav", loop, Brook},
        {"DATA\\SOUNDS\\AMBIENT\\3.015.wav", loop, Crickets},
        {"DATA\\SOUNDS\\AMBIENT\\birds.wav", loop, Birds},
        {"DATA\\SOUNDS\\AMBIENT\\eng.wav", loop, Engine},
    };
}
