#include "music_score.h"

#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kEighthsPerBar = 8;
constexpr int kBarsPerPhrase = 4;
// After the final bar the tonic chord rings on for this long.
constexpr double kRingSeconds = 2.5;
constexpr double kShortestTrack = 76, kLongestTrack = 88, kTargetTrack = 82;
// Lowest pitch of the close-voiced chords: every chord lies within the octave above.
constexpr int kChordFloor = 55;
// The melody stays between these degrees of its tonic.
constexpr int kMelodyLow = -2, kMelodyHigh = 8;

const int kMajorScale[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinorScale[7] = {0, 2, 3, 5, 7, 8, 10};

// Roots of four bars as scale degrees (0 the tonic). The first of each list is the
// tonic, so that every track starts where it ends.
const int kMajorProgressions[][kBarsPerPhrase] = {
    {0, 4, 5, 3},  // I V vi IV
    {0, 5, 3, 4},  // I vi IV V
    {0, 3, 4, 3},  // I IV V IV
    {0, 2, 3, 4},  // I iii IV V
    {0, 3, 1, 4},  // I IV ii V
};
const int kMinorProgressions[][kBarsPerPhrase] = {
    {0, 5, 2, 6},  // i VI III VII
    {0, 3, 6, 2},  // i iv VII III
    {0, 6, 5, 4},  // i VII VI V
    {0, 3, 4, 0},  // i iv V i
};
constexpr int kSubdominant = 3, kDominant = 4;

// Bar rhythms in eighths; a negative length is a rest.
const std::vector<int> kBarRhythms[] = {
    {2, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 2, 2}, {1, 1, 1, 1, 2, 2}, {4, 2, 2}, {3, 3, 2}, {2, 2, 4}, {1, 1, 2, 1, 1, 2},
};
// Rhythms of a phrase's last bar: a long note and a breath.
const std::vector<int> kPhraseEndings[] = {{4, -4}, {2, 2, -4}, {6, -2}, {3, 1, 4}};

enum class e_phrase { intro, a, aVaried, b, bVaried, closing };

int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

class CKey {
public:
    explicit CKey(const t_track_style &style) : m_minor(style.minor)
    {
        // The melody's tonic between F#4 and F5: above the chords, below shrillness.
        m_melodyBase = 60 + style.tonic < 66 ? 72 + style.tonic : 60 + style.tonic;
        m_bassBase = 36 + style.tonic > 44 ? 24 + style.tonic : 36 + style.tonic;
    }

    // The pitch of a scale degree (7 is the octave) above the base. Over the dominant
    // in minor the seventh is raised, so that the dominant leads home.
    int Pitch(int degree, int base, int chordRoot) const
    {
        int octave = FloorDiv(degree, 7), step = degree - 7 * octave;
        int pitch = base + 12 * octave + (m_minor ? kMinorScale : kMajorScale)[step];
        if (m_minor && chordRoot % 7 == kDominant && step == 6)
            ++pitch;
        return pitch;
    }
    int Melody(int degree, int chordRoot) const { return Pitch(degree, m_melodyBase, chordRoot); }
    int Bass(int degree, int chordRoot) const { return Pitch(degree, m_bassBase, chordRoot); }
    // The chord's three tones, each moved into the octave above kChordFloor.
    std::vector<int> Chord(int root) const
    {
        std::vector<int> tones;
        for (int third = 0; third < 3; ++third) {
            int pitch = Pitch(root + 2 * third, m_melodyBase, root);
            pitch = kChordFloor + ((pitch - kChordFloor) % 12 + 12) % 12;
            tones.push_back(pitch);
        }
        std::sort(tones.begin(), tones.end());
        return tones;
    }

private:
    bool m_minor;
    int m_melodyBase, m_bassBase;
};

struct t_melody_note {
    int slot;    // eighths from the phrase's start
    int length;  // eighths
    int degree;
};

bool IsChordTone(int degree, int root)
{
    int relative = ((degree - root) % 7 + 7) % 7;
    return relative == 0 || relative == 2 || relative == 4;
}

// The chord tone nearest to the degree, within the melody's range.
int NearestChordTone(int degree, int root)
{
    for (int distance = 0; distance < 7; ++distance)
        for (int candidate : {degree - distance, degree + distance})
            if (candidate >= kMelodyLow && candidate <= kMelodyHigh && IsChordTone(candidate, root))
                return candidate;
    return root;
}

// A melody that moves mostly by step, lands on chord tones on the strong beats, turns
// back after a leap and keeps to its range.
class CMelodyWriter {
public:
    CMelodyWriter(CRandom &random, int degree) : m_random(random), m_degree(degree) {}

    int Degree() const { return m_degree; }

    // One bar of the rhythm over the chord root, from `firstSlot` of the phrase. When
    // `landing` is set, the bar's last note is that chord's tone nearest the line.
    void Bar(std::vector<t_melody_note> &notes, int firstSlot, const std::vector<int> &rhythm, int root, bool landing)
    {
        int slot = 0;
        int lastNote = -1;
        for (size_t i = 0; i < rhythm.size(); ++i)
            if (rhythm[i] > 0)
                lastNote = static_cast<int>(i);
        for (size_t i = 0; i < rhythm.size(); ++i) {
            int length = rhythm[i];
            if (length < 0) {
                slot -= length;
                continue;
            }
            int next = Step();
            if (slot % 4 == 0 || (landing && static_cast<int>(i) == lastNote))
                next = NearestChordTone(next, root);
            if (std::abs(next - m_degree) >= 3)
                m_direction = next > m_degree ? -1 : 1;
            m_degree = next;
            notes.push_back({firstSlot + slot, length, m_degree});
            slot += length;
        }
    }

private:
    int Step()
    {
        if (m_random.Chance(0.2f))
            m_direction = -m_direction;
        float roll = m_random.Uniform();
        int size = roll < 0.65f ? 1 : roll < 0.85f ? 2 : roll < 0.93f ? 0 : 3;
        int next = m_degree + m_direction * size;
        if (next < kMelodyLow || next > kMelodyHigh) {
            m_direction = -m_direction;
            next = m_degree + m_direction * size;
        }
        return std::clamp(next, kMelodyLow, kMelodyHigh);
    }

    CRandom &m_random;
    int m_degree;
    int m_direction = 1;
};

// The phrase kinds, in order, for a whole number of phrases closest to the target
// length: an intro, then A A' B B' A A' ..., and a closing phrase.
std::vector<e_phrase> Form(double barSeconds)
{
    int best = 3;
    for (int phrases = 3; phrases < 40; ++phrases) {
        double seconds = (phrases * kBarsPerPhrase + 1) * barSeconds + kRingSeconds;
        double bestSeconds = (best * kBarsPerPhrase + 1) * barSeconds + kRingSeconds;
        if (seconds >= kShortestTrack && seconds <= kLongestTrack &&
            std::fabs(seconds - kTargetTrack) < std::fabs(bestSeconds - kTargetTrack))
            best = phrases;
    }
    const e_phrase kCycle[] = {e_phrase::a, e_phrase::aVaried, e_phrase::b, e_phrase::bVaried};
    std::vector<e_phrase> form = {e_phrase::intro};
    for (int p = 1; p < best - 1; ++p)
        form.push_back(kCycle[(p - 1) % 4]);
    form.push_back(e_phrase::closing);
    return form;
}

class CComposer {
public:
    explicit CComposer(const t_track_style &style)
        : m_style(style), m_key(style), m_random(style.seed), m_eighth(30.0 / style.tempo)
    {
        const int(*progressions)[kBarsPerPhrase] = style.minor ? kMinorProgressions : kMajorProgressions;
        std::copy(progressions[style.progressionA], progressions[style.progressionA] + kBarsPerPhrase, m_rootsA);
        std::copy(progressions[style.progressionB], progressions[style.progressionB] + kBarsPerPhrase, m_rootsB);
    }

    t_score Compose()
    {
        std::vector<e_phrase> form = Form(m_eighth * kEighthsPerBar);
        WriteMelodies();
        int bar = 0;
        for (e_phrase phrase : form) {
            const int *roots = Roots(phrase);
            for (int b = 0; b < kBarsPerPhrase; ++b)
                Accompany(bar + b, roots[b], b + 1 < kBarsPerPhrase ? roots[b + 1] : 0, phrase, b == kBarsPerPhrase - 1);
            if (phrase != e_phrase::intro)
                Lead(bar, MelodyOf(phrase), roots);
            bar += kBarsPerPhrase;
        }
        FinalChord(bar);
        t_score score;
        score.notes = std::move(m_notes);
        score.seconds = (bar + 1) * kEighthsPerBar * m_eighth + kRingSeconds;
        return score;
    }

private:
    const int *Roots(e_phrase phrase) const
    {
        switch (phrase) {
        case e_phrase::b:
        case e_phrase::bVaried: return m_rootsB;
        case e_phrase::closing: return m_rootsClosing;
        default: return m_rootsA;
        }
    }

    const std::vector<t_melody_note> &MelodyOf(e_phrase phrase) const
    {
        switch (phrase) {
        case e_phrase::aVaried: return m_melodyAVaried;
        case e_phrase::b: return m_melodyB;
        case e_phrase::bVaried: return m_melodyBVaried;
        case e_phrase::closing: return m_melodyClosing;
        default: return m_melodyA;
        }
    }

    const std::vector<int> &AnyRhythm() { return kBarRhythms[m_random.Below(static_cast<int>(std::size(kBarRhythms)))]; }
    const std::vector<int> &AnyEnding() { return kPhraseEndings[m_random.Below(static_cast<int>(std::size(kPhraseEndings)))]; }

    // A phrase of four bars: a motif, a second bar, the motif's rhythm again, and an
    // ending that lands on a chord tone.
    std::vector<t_melody_note> Phrase(const int roots[], int startDegree)
    {
        const std::vector<int> &motif = AnyRhythm(), &second = AnyRhythm(), &ending = AnyEnding();
        std::vector<t_melody_note> notes;
        CMelodyWriter writer(m_random, startDegree);
        const std::vector<int> *rhythms[kBarsPerPhrase] = {&motif, &second, &motif, &ending};
        for (int b = 0; b < kBarsPerPhrase; ++b)
            writer.Bar(notes, b * kEighthsPerBar, *rhythms[b], roots[b], b == kBarsPerPhrase - 1);
        return notes;
    }

    // The phrase's first half kept, its second half written again over the roots.
    std::vector<t_melody_note> Varied(const std::vector<t_melody_note> &phrase, const int roots[])
    {
        std::vector<t_melody_note> notes;
        for (const t_melody_note &note : phrase)
            if (note.slot < 2 * kEighthsPerBar)
                notes.push_back(note);
        CMelodyWriter writer(m_random, notes.empty() ? 0 : notes.back().degree);
        writer.Bar(notes, 2 * kEighthsPerBar, AnyRhythm(), roots[2], false);
        writer.Bar(notes, 3 * kEighthsPerBar, AnyEnding(), roots[3], true);
        return notes;
    }

    void WriteMelodies()
    {
        m_rootsClosing[0] = m_rootsA[0];
        m_rootsClosing[1] = m_rootsA[1];
        m_rootsClosing[2] = kSubdominant;
        m_rootsClosing[3] = kDominant;
        m_melodyA = Phrase(m_rootsA, m_random.Chance(0.5f) ? 2 : 4);
        m_melodyAVaried = Varied(m_melodyA, m_rootsA);
        m_melodyB = Phrase(m_rootsB, m_melodyA.back().degree);
        m_melodyBVaried = Varied(m_melodyB, m_rootsB);
        m_melodyClosing = Varied(m_melodyA, m_rootsClosing);
    }

    double Time(int bar, int slot) const { return (bar * kEighthsPerBar + slot) * m_eighth; }

    void Add(e_voice voice, int bar, int slot, double eighths, int pitch, float velocity)
    {
        m_notes.push_back({voice, Time(bar, slot), eighths * m_eighth, pitch, velocity});
    }

    void Lead(int firstBar, const std::vector<t_melody_note> &melody, const int roots[])
    {
        for (const t_melody_note &note : melody) {
            int bar = note.slot / kEighthsPerBar;
            float accent = note.slot % kEighthsPerBar == 0 ? 0.1f : 0.0f;
            Add(m_style.lead, firstBar + bar, note.slot % kEighthsPerBar, note.length * 0.9, m_key.Melody(note.degree, roots[bar]),
                m_random.Between(0.7f, 0.8f) + accent);
        }
    }

    void Accompany(int bar, int root, int nextRoot, e_phrase phrase, bool lastOfPhrase)
    {
        Bass(bar, root, nextRoot);
        Chords(bar, root);
        if (m_style.drums && phrase != e_phrase::intro)
            Drums(bar, lastOfPhrase);
    }

    void Bass(int bar, int root, int nextRoot)
    {
        auto note = [&](int slot, int eighths, int degree) {
            Add(e_voice::bass, bar, slot, eighths * 0.95, m_key.Bass(degree, root), 0.8f);
        };
        switch (m_style.bassPattern) {
        case 0:
            note(0, 4, root);
            note(4, 4, root + 4);
            break;
        case 1:
            note(0, 2, root);
            note(2, 2, root + 4);
            note(4, 2, root + 7);
            note(6, 2, root + 4);
            break;
        case 2:
            note(0, 3, root);
            note(3, 1, root);
            note(4, 2, root + 4);
            note(6, 2, nextRoot + (nextRoot > root ? -1 : 1));  // a step into the next root
            break;
        default: note(0, 8, root); break;
        }
    }

    void Chords(int bar, int root)
    {
        std::vector<int> tones = m_key.Chord(root);
        switch (m_style.comping) {
        case e_comping::held:
            for (int pitch : tones)
                Add(m_style.chords, bar, 0, kEighthsPerBar, pitch, 0.45f);
            break;
        case e_comping::stabs:
            for (int slot : {0, 3, 6})
                for (int pitch : tones)
                    Add(m_style.chords, bar, slot, 1.6, pitch, slot == 0 ? 0.5f : 0.4f);
            break;
        case e_comping::arpeggio: {
            const int kOrder[kEighthsPerBar] = {0, 1, 2, 3, 2, 1, 0, 1};
            for (int slot = 0; slot < kEighthsPerBar; ++slot) {
                int index = kOrder[slot];
                int pitch = index < 3 ? tones[index] : tones[0] + 12;
                Add(m_style.chords, bar, slot, 1.5, pitch, slot % 2 == 0 ? 0.45f : 0.35f);
            }
            break;
        }
        }
    }

    void Drums(int bar, bool lastOfPhrase)
    {
        for (int slot = 0; slot < kEighthsPerBar; ++slot) {
            Add(e_voice::hat, bar, slot, 0.5, 0, slot % 2 == 0 ? 0.35f : 0.22f);
            if (slot == 0 || slot == 4 || (slot == 7 && m_random.Chance(0.3f)))
                Add(e_voice::kick, bar, slot, 1, 0, slot == 0 ? 0.9f : 0.75f);
            if (slot == 2 || slot == 6 || (lastOfPhrase && slot == 7))
                Add(e_voice::snare, bar, slot, 1, 0, slot == 7 ? 0.45f : 0.6f);
        }
    }

    // The tonic chord, root in the bass and tonic on top, held through the last bar
    // and left to ring.
    void FinalChord(int bar)
    {
        double held = kEighthsPerBar + kRingSeconds * 0.4 / m_eighth;
        Add(e_voice::bass, bar, 0, held, m_key.Bass(0, 0), 0.85f);
        std::vector<int> tones = m_key.Chord(0);
        e_voice chords = m_style.comping == e_comping::held ? m_style.chords : e_voice::pad;
        for (int pitch : tones)
            Add(chords, bar, 0, held, pitch, 0.45f);
        int approach = m_melodyClosing.empty() ? 0 : m_melodyClosing.back().degree;
        Add(m_style.lead, bar, 0, held, m_key.Melody(approach >= 4 ? 7 : 0, 0), 0.75f);
        if (m_style.drums)
            Add(e_voice::kick, bar, 0, 1, 0, 0.9f);
    }

    const t_track_style &m_style;
    CKey m_key;
    CRandom m_random;
    double m_eighth;
    int m_rootsA[kBarsPerPhrase], m_rootsB[kBarsPerPhrase], m_rootsClosing[kBarsPerPhrase] = {};
    std::vector<t_melody_note> m_melodyA, m_melodyAVaried, m_melodyB, m_melodyBVaried, m_melodyClosing;
    std::vector<t_note> m_notes;
};

}  // namespace

t_score ComposeTrack(const t_track_style &style)
{
    return CComposer(style).Compose();
}

float NoteFrequency(int pitch)
{
    return 440.0f * std::pow(2.0f, static_cast<float>(pitch - 69) / 12.0f);
}
