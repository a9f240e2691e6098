/*
 * Turns one note into mono samples at kWmaRate for each instrument of the score, and gives each
 * instrument its place in the mix. PlayNote converts the MIDI pitch to a frequency and hands it to
 * one generator per voice. The pitched voices size their buffer as the held time plus their own
 * release and shape it with an envelope stepper. The drums make fixed-length buffers and ignore
 * pitch and held time. The plucked string, flute, snare and hat draw noise from a CRandom built
 * from the caller's seed, so the same seed gives the same samples.
 */
#include "music_voices.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRate = kWmaRate;

float Nyquist()
{
    // Set at 0.45 of the rate (19845 Hz at 44100), a little under half the rate; StruckPartials
    // drops any partial above it and Flute caps its breath band there.
    return 0.45f * kRate;
}

float TimeAt(size_t i)
{
    return static_cast<float>(i) / kRate;
}

// A note buffer of the held time plus the release.
t_samples NoteBuffer(float held, float release)
{
    return t_samples(SampleCount(held + release, kRate));
}

t_samples Bass(float held, float f)
{
    constexpr float kRelease = 0.08f;
    t_samples out = NoteBuffer(held, kRelease);
    CAdsrStepper level(kRate, held, 0.005f, 0.3f, 0.55f, kRelease);
    COscillator fundamental(kRate), second(kRate), pluck(kRate);
    // The fourth-harmonic click starts at 0.3 and is multiplied each sample by e^(-1/(0.03 rate)),
    // so it shrinks by e every 30 ms: about 0.11 after 0.03 s and about 0.002 after 0.15 s.
    float pluckLevel = 0.3f, pluckFactor = std::exp(-1.0f / (0.03f * kRate));
    for (float &sample : out) {
        sample = (fundamental.Sine(f) + 0.3f * second.Sine(2 * f) + pluckLevel * pluck.Sine(4 * f)) * level.Next();
        pluckLevel *= pluckFactor;
    }
    return out;
}

// Two detuned saws, softened: held chords.
t_samples Pad(float held, float f)
{
    constexpr float kRelease = 0.7f;
    t_samples out = NoteBuffer(held, kRelease);
    CAdsrStepper level(kRate, held, 0.3f, 0.6f, 0.8f, kRelease);
    COscillator a(kRate), b(kRate, 0.5f);
    CBiquad tone;
    // The cutoff is four times the note, capped at 2500 Hz: a 440 Hz note gets 1760 Hz, and every
    // note above 625 Hz gets 2500.
    tone.SetLowpass(kRate, std::min(f * 4, 2500.0f), 0.7f);
    for (float &sample : out)
        sample = tone.Process(a.Saw(f * 0.9965f) + b.Saw(f * 1.0035f)) * 0.5f * level.Next();
    return out;
}

// Frequency modulation whose depth dies away: a tine struck, then a mellow tone.
t_samples ElectricPiano(float held, float f)
{
    constexpr float kRelease = 0.25f;
    t_samples out = NoteBuffer(held, kRelease);
    CAdsrStepper level(kRate, held, 0.003f, 0.8f, 0.3f, kRelease);
    COscillator modulator(kRate);
    // The carrier phase is kept in cycles and wrapped back to 0..1 after every sample, so it never
    // grows large enough to lose float precision.
    float carrier = 0, step = f / kRate;
    // Modulation depth starts at 0.3 and falls by e every 0.25 s; the 0.06 added below stays once
    // it has died, so the index goes from 0.36 down toward 0.06. The modulator runs at the note's
    // own frequency.
    float depth = 0.3f, depthFactor = std::exp(-1.0f / (0.25f * kRate));
    for (float &sample : out) {
        sample = SineOfCycles(carrier + (depth + 0.06f) * modulator.Sine(f)) * level.Next();
        carrier += step;
        carrier -= std::floor(carrier);
        depth *= depthFactor;
    }
    return out;
}

// A plucked string (Karplus-Strong): a burst of noise circulating in a delay of one
// period, softened a little on every pass; damped when the note is let go. The
// averaging that softens it delays by half a sample, and an all-pass makes up the
// fraction of a sample the whole delay lacks, so that high notes stay in tune.
t_samples Pluck(float held, float f, uint32_t seed)
{
    constexpr float kRelease = 0.15f;
    t_samples out = NoteBuffer(held, kRelease);
    float delay = kRate / f - 0.5f;
    // The whole part of the delay is taken 0.1 below, so the fraction left for the all-pass is at
    // least 0.1 (coefficient at most about 0.82) unless the floor of 2 takes over. At 440 Hz:
    // 44100/440 - 0.5 ≈ 99.73, period 99, fraction ≈ 0.73, coefficient ≈ 0.16.
    size_t period = std::max<size_t>(static_cast<size_t>(delay - 0.1f), 2);
    float fraction = delay - static_cast<float>(period);
    const float allPass = (1 - fraction) / (1 + fraction);
    std::vector<float> line(period);
    CRandom random(seed);
    COnePole soften;
    for (float &value : line)
        value = soften.Lowpass(random.Symmetric(), 3 * f, kRate);
    const size_t letGo = SampleCount(held, kRate);
    float previous = 0, allPassIn = 0, allPassOut = 0;
    // Each sample reads the oldest value, averages it with the value read before it, runs that
    // through the first-order all-pass and writes it back into the same slot, so each value comes
    // round again after period samples.
    for (size_t i = 0, here = 0; i < out.size(); ++i) {
        float value = line[here];
        float averaged = 0.5f * (value + previous);
        previous = value;
        allPassOut = allPass * averaged + allPassIn - allPass * allPassOut;
        allPassIn = averaged;
        // The feedback is 0.996 per pass while held; at 440 Hz, about 441 passes a second leave
        // roughly 0.17 after one second. After the let-go sample it drops to 0.96, about 0.07 left
        // after the 0.15 s release.
        line[here] = (i < letGo ? 0.996f : 0.96f) * allPassOut;
        out[i] = value;
        if (++here == period)
            here = 0;
    }
    FadeOut(out, SampleCount(0.01f, kRate));
    return out;
}

// Partials {frequency ratio, gain, decay time} that die away on their own, damped
// when the note is released: the shape of every struck voice.
template <size_t N>
t_samples StruckPartials(float held, float f, float attack, float release, const float (&partials)[N][3])
{
    t_samples out = NoteBuffer(held, release);
    CAdsrStepper damper(kRate, held, attack, 1000, 1, release);
    // Every partial is summed into this zeroed buffer with its own exponential decay. Only then is
    // the sum multiplied by the damper, so one envelope shapes onset and release for all the
    // partials at once.
    std::fill(out.begin(), out.end(), 0.0f);
    for (const auto &[ratio, gain, decay] : partials) {
        // For example, the marimba's 9.9 partial on a 2100 Hz note would sit at 20790 Hz, above
        // Nyquist(), and is left out.
        if (f * ratio > Nyquist())
            continue;
        COscillator partial(kRate);
        // The level falls by e over the partial's decay time.
        float level = gain, factor = std::exp(-1.0f / (decay * kRate));
        for (float &sample : out) {
            sample += partial.Sine(f * ratio) * level;
            level *= factor;
        }
    }
    for (float &sample : out)
        sample *= damper.Next();
    return out;
}

// A struck bar: the fundamental with a fourth and a tenth partial that die quickly.
t_samples Marimba(float held, float f)
{
    // The columns are ratio, gain and decay seconds: the fundamental rings for 0.45 s, and the 4
    // and 9.9 partials for 60 and 15 ms.
    const float partials[][3] = {{1, 1, 0.45f}, {4, 0.35f, 0.06f}, {9.9f, 0.12f, 0.015f}};
    return StruckPartials(held, f, 0.001f, 0.3f, partials);
}

// A breathy, slightly vibrating tone.
t_samples Flute(float held, float f, uint32_t seed)
{
    constexpr float kRelease = 0.15f;
    t_samples out = NoteBuffer(held, kRelease);
    CAdsrStepper level(kRate, held, 0.06f, 0.3f, 0.85f, kRelease);
    COscillator tone(kRate), second(kRate), third(kRate), vibrato(kRate);
    CRandom random(seed);
    CBiquad breath;
    // The breath is noise through a bandpass at twice the note (capped at Nyquist()), added at
    // half level under the three harmonics.
    breath.SetBandpass(kRate, std::min(2 * f, Nyquist()), 2);
    for (size_t i = 0; i < out.size(); ++i) {
        // Vibrato depth rises linearly from 0 to 0.6% over the first 0.4 s, so the note starts
        // steady; once full, a 440 Hz note swings about ±2.6 Hz at 5 Hz.
        float depth = 0.006f * std::min(TimeAt(i) / 0.4f, 1.0f);
        float pitch = f * (1 + depth * vibrato.Sine(5));
        float envelope = level.Next();
        out[i] = (tone.Sine(pitch) + 0.18f * second.Sine(2 * pitch) + 0.05f * third.Sine(3 * pitch) +
                  0.5f * breath.Process(random.Symmetric())) *
                 envelope;
    }
    return out;
}

// Two square waves a hair apart, filtered: a bright, clear lead.
t_samples SquareLead(float held, float f)
{
    constexpr float kRelease = 0.12f;
    t_samples out = NoteBuffer(held, kRelease);
    CAdsrStepper level(kRate, held, 0.01f, 0.3f, 0.6f, kRelease);
    COscillator a(kRate), b(kRate, 0.25f), vibrato(kRate);
    CBiquad tone;
    tone.SetLowpass(kRate, std::min(f * 5, 4000.0f), 0.8f);
    for (size_t i = 0; i < out.size(); ++i) {
        // Unlike Flute, the vibrato switches on at once after 0.25 s, at 0.4% and 5.5 Hz; the
        // second square runs 0.2% sharp.
        float depth = TimeAt(i) > 0.25f ? 0.004f : 0.0f;
        float pitch = f * (1 + depth * vibrato.Sine(5.5f));
        out[i] = tone.Process(a.Pulse(pitch) + b.Pulse(pitch * 1.002f)) * 0.35f * level.Next();
    }
    return out;
}

// Small bells that ring on past the note.
t_samples Celesta(float held, float f)
{
    const float partials[][3] = {{1, 1, 1.2f}, {2, 0.35f, 0.5f}, {3, 0.12f, 0.3f}, {4.2f, 0.06f, 0.15f}};
    return StruckPartials(held, f, 0.002f, 0.9f, partials);
}

t_samples Kick()
{
    t_samples out(SampleCount(0.35f, kRate));
    COscillator body(kRate);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeAt(i);
        // The body's frequency is 45 Hz plus 80 Hz scaled by Decay with 0.04 s, under a Strike
        // envelope.
        out[i] = body.Sine(45 + 80 * Decay(t, 0.04f)) * Strike(t, 0.001f, 0.12f);
    }
    FadeOut(out, SampleCount(0.02f, kRate));
    return out;
}

t_samples Snare(uint32_t seed)
{
    t_samples out(SampleCount(0.25f, kRate));
    CRandom random(seed);
    CBiquad rattle;
    rattle.SetBandpass(kRate, 2000, 0.7f);
    COscillator body(kRate);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeAt(i);
        // Noise through a 2 kHz bandpass gives the rattle, over a 185 Hz sine body that decays
        // faster (0.05 s against 0.09 s).
        out[i] = rattle.Process(random.Symmetric()) * 1.5f * Decay(t, 0.09f) + 0.4f * body.Sine(185) * Decay(t, 0.05f);
    }
    FadeOut(out, SampleCount(0.02f, kRate));
    return out;
}

t_samples Hat(uint32_t seed)
{
    t_samples out(SampleCount(0.08f, kRate));
    CRandom random(seed);
    CBiquad sizzle;
    // Only noise above 7 kHz, dying within tens of milliseconds in an 80 ms buffer.
    sizzle.SetHighpass(kRate, 7000, 0.7f);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = sizzle.Process(random.Symmetric()) * Decay(TimeAt(i), 0.02f);
    FadeOut(out, SampleCount(0.01f, kRate));
    return out;
}

}  // namespace

// The switch returns for every enumerator; the final empty buffer is reached only with a value
// outside the enumeration.
t_samples PlayNote(e_voice voice, int pitch, float held, uint32_t seed)
{
    float f = NoteFrequency(pitch);
    switch (voice) {
    case e_voice::bass: return Bass(held, f);
    case e_voice::pad: return Pad(held, f);
    case e_voice::electricPiano: return ElectricPiano(held, f);
    case e_voice::pluck: return Pluck(held, f, seed);
    case e_voice::marimba: return Marimba(held, f);
    case e_voice::flute: return Flute(held, f, seed);
    case e_voice::squareLead: return SquareLead(held, f);
    case e_voice::celesta: return Celesta(held, f);
    case e_voice::kick: return Kick();
    case e_voice::snare: return Snare(seed);
    case e_voice::hat: return Hat(seed);
    }
    return {};
}

// Each entry is gain, pan and reverb send: bass and kick sit centred with a 0.05 send, the celesta
// gets the most room at 0.45, the electric piano sits furthest left and the hat furthest right.
t_voice_placing PlacingOf(e_voice voice)
{
    switch (voice) {
    case e_voice::bass: return {0.65f, 0.0f, 0.05f};
    case e_voice::pad: return {0.35f, 0.0f, 0.4f};
    case e_voice::electricPiano: return {0.45f, -0.25f, 0.3f};
    case e_voice::pluck: return {0.65f, 0.3f, 0.3f};
    case e_voice::marimba: return {0.8f, 0.2f, 0.3f};
    case e_voice::flute: return {0.6f, -0.15f, 0.35f};
    case e_voice::squareLead: return {0.4f, 0.15f, 0.3f};
    case e_voice::celesta: return {0.65f, 0.1f, 0.45f};
    case e_voice::kick: return {0.7f, 0.0f, 0.05f};
    case e_voice::snare: return {0.35f, 0.05f, 0.15f};
    case e_voice::hat: return {0.18f, 0.35f, 0.05f};
    }
    return {0, 0, 0};
}
