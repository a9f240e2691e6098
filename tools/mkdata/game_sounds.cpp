// The game's event sounds and the interface clicks, each shaped for its moment: bright
// and rising for success, falling and buzzing for refusal, heavy for destruction.

#include "sound_parts.h"
#include "sound_recipes.h"
#include "wav.h"

#include <cmath>

namespace {

// Trains pushed apart: a sprung twang with a soft knock of contact.
t_samples Repulse()
{
    t_samples out(SampleCount(0.7f, kWavRate));
    COscillator tone(kWavRate), twang(kWavRate);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        float wobble = 1 + 0.3f * SineOfCycles(14 * t) * Decay(t, 0.22f);
        float frequency = (230 + 70 * (1 - Decay(t, 0.05f))) * wobble;
        out[i] = (tone.Sine(frequency) + 0.35f * twang.Triangle(frequency * 2.7f) * Decay(t, 0.08f)) * Strike(t, 0.004f, 0.2f);
    }
    MixInto(out, NoiseBurst(0.08f, 0.001f, 0.012f, 80, 1500, 11), 0, 0.8f);
    return out;
}

// A function did its work: a quick rising major arpeggio of chimes.
t_samples ActionSuccess()
{
    t_samples out;
    const float kNotes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
    for (int n = 0; n < 4; ++n)
        MixInto(out, Bell(n == 3 ? 0.9f : 0.5f, kNotes[n], n == 3 ? 0.3f : 0.15f), SampleCount(0.07f * n, kWavRate),
                n == 3 ? 1.0f : 0.7f);
    return out;
}

// Wheels leave the rail: a scraping screech, the body falling over, parts clattering.
t_samples TrainDerailed()
{
    t_samples out(SampleCount(2.2f, kWavRate));
    CRandom random(31);
    CBiquad screech;
    COscillator squeal(kWavRate);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        float centre = 900 + 1600 * Decay(t, 0.35f);
        screech.SetBandpass(kWavRate, centre, 8);
        float level = Strike(t, 0.02f, 0.3f);
        out[i] = screech.Process(random.Symmetric()) * 2.5f * level +
                 0.25f * squeal.Saw(centre * (1 + 0.02f * SineOfCycles(9 * t))) * level * Decay(t, 0.2f);
    }
    MixInto(out, Thump(1.0f, 110, 40, 0.25f), SampleCount(0.45f, kWavRate), 1.0f);
    MixInto(out, Thump(1.0f, 90, 35, 0.3f), SampleCount(0.85f, kWavRate), 0.8f);
    MixInto(out, NoiseBurst(1.4f, 0.005f, 0.35f, 40, 400, 32), SampleCount(0.45f, kWavRate), 0.9f);
    MixInto(out, Debris(1.3f, 50, 1200, 5000, 33), SampleCount(0.5f, kWavRate), 0.5f);
    MixInto(out, MetalRing(1.2f, 320, 0.4f, 34), SampleCount(0.47f, kWavRate), 0.25f);
    out.resize(SampleCount(2.2f, kWavRate));
    return out;
}

// Crashing into a track end or an obstacle: a heavy impact, a long rumble and a hail of
// stones.
t_samples TrainDerailedStones()
{
    t_samples out;
    MixInto(out, NoiseBurst(0.5f, 0.001f, 0.08f, 60, 6000, 41), 0, 1.0f);
    MixInto(out, Thump(1.2f, 85, 30, 0.35f), 0, 1.4f);
    MixInto(out, NoiseBurst(2.6f, 0.02f, 0.8f, 25, 180, 42), 0, 1.2f);
    MixInto(out, Debris(2.4f, 140, 700, 4000, 43), SampleCount(0.05f, kWavRate), 0.7f);
    MixInto(out, Debris(2.0f, 40, 250, 900, 44), SampleCount(0.1f, kWavRate), 0.6f);
    return out;
}

// A brass voice: two slightly detuned saws through a low-pass that opens with the
// note's swell.
t_samples Brass(float frequency, float held, float release)
{
    t_samples out(SampleCount(held + release, kWavRate));
    COscillator a(kWavRate), b(kWavRate, 0.3f);
    CBiquad tone;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        float level = Adsr(t, held, 0.03f, 0.25f, 0.75f, release);
        tone.SetLowpass(kWavRate, frequency * (1.5f + 5 * level), 0.9f);
        out[i] = tone.Process(a.Saw(frequency) + b.Saw(frequency * 1.004f)) * level;
    }
    return out;
}

// The train to save is home: a short fanfare that lands on a held major chord.
t_samples TrainSaved()
{
    t_samples out;
    const float kLead[] = {392.0f, 523.25f, 659.25f};
    for (int n = 0; n < 3; ++n)
        MixInto(out, Brass(kLead[n], 0.11f, 0.05f), SampleCount(0.14f * n, kWavRate), 0.8f);
    for (float note : {523.25f, 659.25f, 784.0f})
        MixInto(out, Brass(note, 0.75f, 0.35f), SampleCount(0.42f, kWavRate), note == 784.0f ? 0.8f : 0.5f);
    MixInto(out, Bell(1.0f, 2093.0f, 0.3f), SampleCount(0.42f, kWavRate), 0.15f);
    return out;
}

// An explosion: a deep blast, a roar whose brightness dies away, crackle and rumble.
t_samples TrainExplode()
{
    t_samples out(SampleCount(2.8f, kWavRate));
    CRandom random(61);
    CBiquad roar;
    COnePole crackleBody;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        roar.SetLowpass(kWavRate, 250 + 5500 * Decay(t, 0.25f), 0.8f);
        float crackle = random.Chance(0.004f * Decay(t, 0.6f)) ? random.Symmetric() * 4 : 0.0f;
        out[i] = roar.Process(random.Symmetric()) * Strike(t, 0.003f, 0.55f) * 1.3f + crackleBody.Highpass(crackle, 800, kWavRate);
    }
    MixInto(out, Thump(1.5f, 70, 24, 0.5f), 0, 1.5f);
    MixInto(out, NoiseBurst(2.8f, 0.05f, 1.0f, 20, 120, 62), 0, 1.3f);
    MixInto(out, Debris(2.2f, 40, 600, 2500, 63), SampleCount(0.3f, kWavRate), 0.4f);
    out.resize(SampleCount(2.8f, kWavRate));
    return out;
}

// A transfer arrives: a shimmering upward sweep with sparkles, landing on a chime.
t_samples TeleportSuccess()
{
    t_samples out(SampleCount(1.4f, kWavRate));
    CRandom random(71);
    COscillator carrier(kWavRate), modulator(kWavRate);
    CEnvelope level({{0, 0}, {0.1f, 0.5f}, {0.8f, 0.7f}, {1.0f, 0}});
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        float frequency = 300 * std::pow(4.0f, std::min(t / 0.8f, 1.0f));
        float fm = 1 + 0.25f * modulator.Sine(frequency * 1.5f);
        out[i] = carrier.Sine(frequency * fm) * level.At(t);
    }
    for (int k = 0; k < 18; ++k)
        MixInto(out, Bell(0.15f, random.Between(2500, 5000), 0.03f), SampleCount(random.Between(0.05f, 0.9f), kWavRate), 0.3f);
    MixInto(out, Bell(0.6f, 1568.0f, 0.18f), SampleCount(0.8f, kWavRate), 0.8f);
    MixInto(out, Bell(0.6f, 2093.0f, 0.15f), SampleCount(0.8f, kWavRate), 0.5f);
    out.resize(SampleCount(1.4f, kWavRate));
    return out;
}

// A transfer fails: a falling, beating buzz that sags out.
t_samples TeleportNotSuccess()
{
    t_samples out(SampleCount(1.1f, kWavRate));
    COscillator a(kWavRate), b(kWavRate);
    CBiquad tone;
    tone.SetLowpass(kWavRate, 1600, 0.8f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        float frequency = 150 + 450 * Decay(t, 0.35f);
        float warble = 1 + 0.04f * SineOfCycles(9 * t);
        float level = Adsr(t, 0.85f, 0.01f, 0.3f, 0.6f, 0.25f);
        out[i] = tone.Process(a.Pulse(frequency * warble, 0.35f) + b.Pulse(frequency * 1.06f * warble, 0.5f)) * level;
    }
    return out;
}

// A bridge gives way: wood cracks, the span groans, and the wreck comes down.
t_samples BridgeDestroyed()
{
    t_samples out(SampleCount(2.8f, kWavRate));
    COscillator groan(kWavRate);
    CBiquad body;
    body.SetBandpass(kWavRate, 380, 3);
    CEnvelope level({{0.05f, 0}, {0.3f, 1}, {0.9f, 0.8f}, {1.2f, 0}});
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        float pitch = 70 * (1 + 0.15f * SineOfCycles(1.3f * t) + 0.05f * SineOfCycles(4.1f * t));
        out[i] = body.Process(groan.Saw(pitch)) * level.At(t) * 1.5f;
    }
    MixInto(out, NoiseBurst(0.3f, 0.0005f, 0.025f, 1200, 8000, 81), 0, 1.2f);
    MixInto(out, NoiseBurst(0.3f, 0.0005f, 0.03f, 900, 7000, 82), SampleCount(0.7f, kWavRate), 1.0f);
    MixInto(out, Thump(1.3f, 80, 30, 0.4f), SampleCount(1.1f, kWavRate), 1.3f);
    MixInto(out, NoiseBurst(1.6f, 0.01f, 0.5f, 30, 300, 83), SampleCount(1.1f, kWavRate), 1.0f);
    MixInto(out, Debris(1.6f, 70, 300, 1500, 84), SampleCount(1.0f, kWavRate), 0.7f);
    out.resize(SampleCount(2.8f, kWavRate));
    return out;
}

// A train goes into the water: the plunge, the splash, then bubbles rising.
t_samples TrainDerailedWater()
{
    t_samples out(SampleCount(2.4f, kWavRate));
    CRandom random(91);
    CBiquad splash;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        splash.SetBandpass(kWavRate, 600 + 3000 * Decay(t, 0.3f), 0.9f);
        out[i] = splash.Process(random.Symmetric()) * Strike(t, 0.012f, 0.32f) * 2;
    }
    MixInto(out, Thump(1.0f, 120, 45, 0.25f), 0, 1.2f);
    MixInto(out, NoiseBurst(2.4f, 0.05f, 0.8f, 30, 250, 92), 0, 0.8f);
    for (int k = 0; k < 45; ++k) {
        float u = random.Uniform();
        MixInto(out, Bubble(random.Between(350, 1300), random.Between(0.03f, 0.07f)),
                SampleCount(0.25f + 1.9f * u * u, kWavRate), random.Between(0.2f, 0.6f) * (1 - 0.6f * u));
    }
    out.resize(SampleCount(2.4f, kWavRate));
    return out;
}

// A point refuses to switch: two short low buzzes.
t_samples BadPointSwitch()
{
    t_samples out(SampleCount(0.42f, kWavRate));
    COscillator a(kWavRate), b(kWavRate);
    CBiquad tone;
    tone.SetLowpass(kWavRate, 1400, 0.7f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        float level = Adsr(t, 0.12f, 0.005f, 0.1f, 0.8f, 0.02f) + Adsr(t - 0.2f, 0.12f, 0.005f, 0.1f, 0.8f, 0.02f);
        out[i] = tone.Process(a.Pulse(180, 0.4f) + b.Pulse(187, 0.4f)) * level;
    }
    return out;
}

// A button: a short bright tick.
t_samples ButtonClick()
{
    t_samples out(SampleCount(0.045f, kWavRate));
    COscillator tick(kWavRate), body(kWavRate);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        out[i] = tick.Sine(2300) * Strike(t, 0.0005f, 0.004f) + 0.6f * body.Sine(700) * Strike(t, 0.001f, 0.008f);
    }
    MixInto(out, NoiseBurst(0.01f, 0.0002f, 0.0015f, 3000, 9000, 121), 0, 0.4f);
    return out;
}

// A menu entry: a softer wooden tock.
t_samples MenuClick()
{
    t_samples out(SampleCount(0.09f, kWavRate));
    COscillator tock(kWavRate);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        out[i] = tock.Sine(450 + 200 * Decay(t, 0.01f)) * Strike(t, 0.001f, 0.018f);
    }
    MixInto(out, NoiseBurst(0.03f, 0.0005f, 0.004f, 700, 2500, 131), 0, 0.5f);
    return out;
}

// A train is carried away by a teleport: a whoosh rising and falling through a warping
// chord.
t_samples TeleportTrain()
{
    t_samples out(SampleCount(1.6f, kWavRate));
    CRandom random(141);
    CBiquad whoosh;
    COscillator low(kWavRate), fifth(kWavRate);
    CEnvelope centre({{0, 300}, {0.7f, 4000}, {1.6f, 500}});
    CEnvelope level({{0, 0}, {0.6f, 1}, {0.9f, 0.8f}, {1.6f, 0}});
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        whoosh.SetBandpass(kWavRate, centre.At(t), 2);
        float frequency = 200 + 700 * std::min(t / 0.8f, 1.0f);
        float tremolo = 0.6f + 0.4f * SineOfCycles(30 * t);
        out[i] = (whoosh.Process(random.Symmetric()) * 2 + 0.3f * tremolo * (low.Sine(frequency) + fifth.Sine(frequency * 1.5f))) *
                 level.At(t);
    }
    return out;
}

// Two teleports wake up: a hum climbing an octave as its pulses quicken, then a chord
// of chimes.
t_samples TeleportActivate()
{
    t_samples out(SampleCount(3.4f, kWavRate));
    COscillator hum(kWavRate), pulse(kWavRate);
    CBiquad tone;
    CEnvelope level({{0, 0}, {0.3f, 0.5f}, {2.6f, 1}, {2.8f, 0.4f}, {3.4f, 0}});
    for (size_t i = 0; i < out.size(); ++i) {
        float t = TimeOf(i);
        float rise = std::min(t / 2.6f, 1.0f);
        float frequency = 110 * std::pow(2.0f, rise);
        tone.SetLowpass(kWavRate, 400 + 2400 * rise, 1.2f);
        float beat = 0.55f + 0.45f * pulse.Sine(4 + 14 * rise * rise);
        out[i] = tone.Process(hum.Saw(frequency)) * beat * level.At(t);
    }
    for (float note : {1046.5f, 1568.0f, 2093.0f})
        MixInto(out, Bell(0.8f, note, 0.25f), SampleCount(2.6f, kWavRate), 0.5f);
    out.resize(SampleCount(3.4f, kWavRate));
    return out;
}

}  // namespace

std::vector<t_sound_recipe> GameSoundRecipes()
{
    const e_sound_use once = e_sound_use::once;
    return {
        {"DATA\\SOUNDS\\GAME\\repulse.wav", once, Repulse},
        {"DATA\\SOUNDS\\GAME\\action_success.wav", once, ActionSuccess},
        {"DATA\\SOUNDS\\GAME\\train_derailed.wav", once, TrainDerailed},
        {"DATA\\SOUNDS\\GAME\\train_derailed_stones.wav", once, TrainDerailedStones},
        {"DATA\\SOUNDS\\GAME\\train_saved.wav", once, TrainSaved},
        {"DATA\\SOUNDS\\GAME\\train_explode.wav", once, TrainExplode},
        {"DATA\\SOUNDS\\GAME\\teleport_success.wav", once, TeleportSuccess},
        {"DATA\\SOUNDS\\GAME\\teleport_not_success.wav", once, TeleportNotSuccess},
        {"DATA\\SOUNDS\\GAME\\bridge_destroyed.wav", once, BridgeDestroyed},
        {"DATA\\SOUNDS\\GAME\\train_derailed_water.wav", once, TrainDerailedWater},
        {"DATA\\SOUNDS\\GAME\\bad_point_switch.wav", once, BadPointSwitch},
        {"DATA\\SOUNDS\\UI\\button_click.wav", once, ButtonClick},
        {"DATA\\SOUNDS\\UI\\menu_click.wav", once, MenuClick},
        {"DATA\\SOUNDS\\GAME\\teleport_train.wav", once, TeleportTrain},
        {"DATA\\SOUNDS\\GAME\\teleport_activate.wav", once, TeleportActivate},
    };
}
