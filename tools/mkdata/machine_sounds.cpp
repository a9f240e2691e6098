// The sounds every railway vehicle carries: an idling loop, four running loops that
// quicken with speed, two horn signals, the brakes and a collision.

#include "sound_parts.h"
#include "sound_recipes.h"
#include "wav.h"

#include <cmath>

namespace {

// The engine ticking over: a low hum with uneven firing pulses.
t_samples Standing()
{
    constexpr float kPeriod = 2.0f;
    const size_t period = SampleCount(kPeriod, kWavRate);
    const float hum = LoopFrequency(48, kPeriod), firing = LoopFrequency(12.5f, kPeriod);
    const int pulses = static_cast<int>(std::lround(firing * kPeriod));
    CRandom random(202);
    std::vector<float> strength(static_cast<size_t>(pulses));
    for (float &s : strength)
        s = random.Between(0.6f, 1.0f);
    CLoopNoise noise(period, 201);
    COscillator fundamental(kWavRate), second(kWavRate);
    CBiquad chug;
    chug.SetLowpass(kWavRate, 320, 0.9f);
    t_samples out(2 * period);
    for (size_t i = 0; i < out.size(); ++i) {
        float beats = TimeOf(i) * firing;
        float since = (beats - std::floor(beats)) / firing;
        float pulse = Strike(since, 0.006f, 0.025f) * strength[static_cast<size_t>(beats) % strength.size()];
        float body = 0.5f * fundamental.Sine(hum) + 0.25f * second.Sine(2 * hum);
        out[i] = body * (0.6f + 0.4f * pulse) + chug.Process(noise.At(i)) * pulse * 2.5f;
    }
    KeepLastPeriod(out, period);
    return out;
}

// Running at one of four speeds: rolling rumble, the motor's hum, and wheels knocking
// over the rail joints, "da-dum ... da-dum", quicker with speed.
struct t_running_style {
    float jointPeriod;   // seconds between rail joints under one bogie
    float axleGap;       // seconds between the two axles of a bogie
    float hum;           // motor frequency
    float rumbleCutoff;
    float roar;          // rail roar that grows with speed
    uint32_t seed;
};

constexpr float kRunningPeriod = 2.88f;  // a whole number of joints at every speed

t_samples Running(const t_running_style &style)
{
    const size_t period = SampleCount(kRunningPeriod, kWavRate);
    CRandom random(style.seed);
    t_samples clacks[4];
    for (t_samples &clack : clacks) {
        clack = NoiseBurst(0.07f, 0.0005f, 0.012f, 700, 5000, random.Next());
        MixInto(clack, Thump(0.09f, 170, 90, 0.02f), 0, 0.9f);
        MixInto(clack, MetalRing(0.12f, random.Between(1300, 1600), 0.03f, random.Next()), 0, 0.2f);
    }
    t_samples out(2 * period);
    const int joints = static_cast<int>(std::lround(kRunningPeriod / style.jointPeriod));
    for (int j = 0; j < joints; ++j)
        for (float bogie : {0.0f, 0.45f})
            for (int axle = 0; axle < 2; ++axle) {
                float at = (static_cast<float>(j) + bogie) * style.jointPeriod + static_cast<float>(axle) * style.axleGap;
                float level = random.Between(0.7f, 1.0f) * (axle == 0 ? 1.0f : 0.8f);
                MixLooped(out, clacks[random.Below(4)], SampleCount(at, kWavRate), period, level);
            }

    const float hum = LoopFrequency(style.hum, kRunningPeriod), sway = LoopFrequency(0.7f, kRunningPeriod);
    CLoopNoise noise(period, style.seed + 1);
    COscillator motor(kWavRate), whine(kWavRate);
    CBiquad rumble, roar, motorTone;
    rumble.SetLowpass(kWavRate, style.rumbleCutoff, 0.8f);
    roar.SetBandpass(kWavRate, 900, 0.7f);
    motorTone.SetLowpass(kWavRate, 320, 0.7f);
    for (size_t i = 0; i < out.size(); ++i) {
        float n = noise.At(i);
        float swaying = 1 + 0.15f * SineOfCycles(sway * TimeOf(i));
        out[i] += (rumble.Process(n) * 1.6f + roar.Process(n) * style.roar) * swaying +
                  motorTone.Process(motor.Saw(hum)) * 0.25f + whine.Sine(9 * hum) * 0.015f;
    }
    KeepLastPeriod(out, period);
    return out;
}

const t_running_style kRunningStyles[4] = {
    {0.96f, 0.16f, 55, 180, 0.10f, 301},
    {0.72f, 0.12f, 68, 240, 0.20f, 311},
    {0.48f, 0.085f, 84, 320, 0.30f, 321},
    {0.36f, 0.065f, 100, 420, 0.40f, 331},
};

template <int kSpeed>
t_samples RunningAt()
{
    return Running(kRunningStyles[kSpeed - 1]);
}

// A horn of several reeds sounding together, each settling onto its pitch.
t_samples Horn(std::initializer_list<float> notes, float held, float release)
{
    t_samples out(SampleCount(held + release, kWavRate));
    for (float note : notes) {
        COscillator a(kWavRate), b(kWavRate, 0.4f);
        CBiquad tone;
        tone.SetLowpass(kWavRate, 2200, 1.0f);
        for (size_t i = 0; i < out.size(); ++i) {
            float t = TimeOf(i);
            float frequency = note * (1 - 0.03f * Decay(t, 0.04f));
            out[i] += tone.Process(a.Saw(frequency) + b.Saw(frequency * 1.003f)) * Adsr(t, held, 0.03f, 0.1f, 0.85f, release);
        }
    }
    return out;
}

// Setting off or changing speed: one bright two-tone blast.
t_samples Signal1()
{
    return Horn({440.0f, 554.37f}, 0.55f, 0.15f);
}

// A warning: two short blasts, lower.
t_samples Signal2()
{
    t_samples out;
    for (float at : {0.0f, 0.5f})
        MixInto(out, Horn({311.13f, 369.99f, 466.16f}, 0.3f, 0.1f), SampleCount(at, kWavRate));
    return out;
}

// Brakes: the wheels squeal as the train slows, then air hisses out.
t_samples Breaking()
{
    t_samples out(SampleCount(1.8f, kWavRate));
    CRandom random(401);
    COscillator squeal(kWavRate), overtone(kWavRate);
    CBiquad grit;
    grit.SetBandpass(kWavRate, 2750, 25);
    CEnvelope level({{0, 0}, {0.15f, 0.6f}, {0.8f, 1}, {1.1f, 0.8f}, {1.3f, 0}});
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        float frequency = 2750 * (1 + 0.01f * SineOfCycles(6.3f * t)) * (1 - 0.05f * t);
        out[i] = (squeal.Sine(frequency) + 0.3f * overtone.Sine(2 * frequency) + 3 * grit.Process(random.Symmetric())) * level.At(t);
    }
    MixInto(out, NoiseBurst(0.8f, 0.01f, 0.25f, 3000, 9000, 402), SampleCount(1.0f, kWavRate), 0.7f);
    MixInto(out, NoiseBurst(1.4f, 0.01f, 0.5f, 30, 200, 403), 0, 0.8f);
    out.resize(SampleCount(1.8f, kWavRate));
    return out;
}

// Two trains meet: the blow, steel ringing, and parts scattering.
t_samples TrainsCollision()
{
    t_samples out;
    MixInto(out, NoiseBurst(0.4f, 0.0005f, 0.06f, 60, 7000, 501), 0, 1.2f);
    MixInto(out, Thump(1.2f, 90, 32, 0.35f), 0, 1.5f);
    MixInto(out, MetalRing(2.4f, 180, 0.9f, 502), 0, 0.5f);
    MixInto(out, MetalRing(2.0f, 410, 0.6f, 503), SampleCount(0.05f, kWavRate), 0.35f);
    MixInto(out, Debris(2.0f, 80, 1500, 6000, 504), SampleCount(0.15f, kWavRate), 0.5f);
    return out;
}

}  // namespace

std::vector<t_sound_recipe> MachineSoundRecipes()
{
    const e_sound_use once = e_sound_use::once, loop = e_sound_use::loop;
    return {
        {"DATA\\SOUNDS\\MACHINES\\standing.wav", loop, Standing},
        {"DATA\\SOUNDS\\MACHINES\\signal1.wav", once, Signal1},
        {"DATA\\SOUNDS\\MACHINES\\signal2.wav", once, Signal2},
        {"DATA\\SOUNDS\\MACHINES\\breaking.wav", once, Breaking},
        {"DATA\\SOUNDS\\MACHINES\\2speed1.wav", loop, RunningAt<1>},
        {"DATA\\SOUNDS\\MACHINES\\2speed2.wav", loop, RunningAt<2>},
        {"DATA\\SOUNDS\\MACHINES\\2speed3.wav", loop, RunningAt<3>},
        {"DATA\\SOUNDS\\MACHINES\\2speed4.wav", loop, RunningAt<4>},
        {"DATA\\SOUNDS\\MACHINES\\trains_collision.wav", once, TrainsCollision},
    };
}
