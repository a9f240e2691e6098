#pragma once

// The music's composition: a key, a tempo and two four-bar chord progressions give a
// form of phrases (intro, A, A', B, B', ...) that closes with a cadence onto a held tonic
// chord; the bass follows the roots, the chords are voiced close to middle C, and the
// melody comes from a seeded generator that repeats and varies its phrases.

#include <cstdint>
#include <vector>

// The instruments a score is written for (rendered by music_voices).
enum class e_voice { bass, pad, electricPiano, pluck, marimba, flute, squareLead, celesta, kick, snare, hat };

// How the chords are played.
enum class e_comping { held, stabs, arpeggio };

struct t_track_style {
    int tonic;           // pitch class of the key's tonic, 0 = C
    bool minor;
    int tempo;           // beats a minute, four beats a bar
    int progressionA;    // index into the mode's progressions
    int progressionB;
    e_voice lead;
    e_voice chords;
    e_comping comping;
    int bassPattern;     // 0 root and fifth, 1 walking quarters, 2 syncopated, 3 whole notes
    bool drums;
    uint32_t seed;
};

struct t_note {
    e_voice voice;
    double start;        // seconds
    double length;       // seconds the note is held (the voice adds its release)
    int pitch;           // MIDI note number (drums ignore it)
    float velocity;      // 0..1
};

struct t_score {
    std::vector<t_note> notes;
    double seconds;      // to the end of the final chord's ring
};

// The whole track, 75 to 90 seconds long, ending on the tonic.
t_score ComposeTrack(const t_track_style &style);

// The frequency of a MIDI note number (A4 = 69 = 440 Hz).
float NoteFrequency(int pitch);
