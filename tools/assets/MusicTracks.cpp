// The three music loops, written as small scores on a beat grid and rendered into seamless loops.
#include <array>
#include <cstdint>
#include <vector>

#include "Sounds.h"

namespace Assets {
namespace {

using Chord = std::array<float, 4>;  // MIDI notes; a trailing 0 means a three-note chord

// Renders three pieces of music from note tables into buffers exactly as long as their bars. Each
// piece creates a score with its tempo and bar count, mixes in chords, bass, melody and sometimes
// drums in beats, then takes the finished buffer. Every layer adds to the same buffer, so
// velocities set the balance between instruments, and the order of layers is free as long as
// finishing comes last. Notes that ring past the end wrap to the start, which hides the join.
struct MelodyNote {
    float beat;  // from the start of its bar
    float midi;
    float beats;
};
using Bar = std::vector<MelodyNote>;

// A loop of whole 4/4 bars; every note past the end wraps round to the start.
class Score {
  public:
    // The length is fixed here: 8 bars at 96 BPM are 32 beats of 0.625 s, so 20 s. Later notes
    // wrap instead of extending it.
    Score(double bpm, int bars)
        : _secondsPerBeat(60.0 / bpm), _buffer(static_cast<std::size_t>(SecondsToSamples(bars * 4 * 60.0 / bpm))) {}

    // `beat` counts from the start of the loop, not of the bar. Both it and the length become time
    // through the tempo, so a score keeps its rhythm when the BPM changes.
    void Note(Instrument instrument, double beat, float midi, double beats, float velocity) {
        MixAt(_buffer, RenderNote(instrument, NoteHz(midi), static_cast<float>(beats * _secondsPerBeat), velocity),
              At(beat), true);
    }
    void Sound(const Buffer& sound, double beat) { MixAt(_buffer, sound, At(beat), true); }
    // Zeros are skipped as unused slots. Each note gets the full velocity, so a four-note chord
    // adds more sound than a three-note one.
    void ChordNotes(Instrument instrument, double beat, const Chord& chord, double beats, float velocity) {
        for (float midi : chord)
            if (midi > 0) Note(instrument, beat, midi, beats, velocity);
    }
    // A bar's place in the list sets its start: beat 1.5 in the third bar lands on beat 9.5.
    // Uncovered beats are rests, and `transpose` is in semitones.
    void Melody(Instrument instrument, const std::vector<Bar>& bars, float transpose, float velocity) {
        for (std::size_t bar = 0; bar < bars.size(); ++bar)
            for (const MelodyNote& note : bars[bar])
                Note(instrument, static_cast<double>(bar) * 4 + note.beat, note.midi + transpose, note.beats, velocity);
    }
    // Broken chord in eighths through the chord and its octave, following `pattern`.
    void Arpeggio(Instrument instrument, int bar, const Chord& chord, const std::array<int, 8>& pattern,
                  float velocity) {
        // The chord's notes followed by the same notes an octave up: 55, 59, 62, 0 becomes 55, 59,
        // 62, 67, 71, 74. At least one note must be above zero, since the list's size is used as a
        // divisor below.
        std::vector<float> tones;
        for (int octave = 0; octave < 2; ++octave)
            for (float midi : chord)
                if (midi > 0) tones.push_back(midi + 12.0f * static_cast<float>(octave));
        // Pattern numbers index `tones` and wrap round if too large. With the six tones above, 0 1
        // 2 3 4 3 2 1 plays 55 59 62 67 71 67 62 59. Steps on the beat are louder, and a length of
        // 0.45 ends each note just before the next.
        for (std::size_t step = 0; step < pattern.size(); ++step) {
            const float accent = step % 2 == 0 ? 1.0f : 0.75f;
            Note(instrument, bar * 4 + 0.5 * static_cast<double>(step),
                 tones[static_cast<std::size_t>(pattern[step]) % tones.size()], 0.45, velocity * accent);
        }
    }

    // Call once, after all notes: the buffer is moved out and the score is spent. Levelling
    // follows the reverb because the reverb changes the peak.
    Buffer Finish(float reverbWet, float roomSize) {
        Reverb(_buffer, reverbWet, roomSize, true);
        Normalize(_buffer, kPeakLevel);
        return std::move(_buffer);
    }

  private:
    std::int64_t At(double beat) const { return SecondsToSamples(beat * _secondsPerBeat); }

    double _secondsPerBeat;
    Buffer _buffer;
};

// `bars` should match the score's; extra bars would wrap and double the first ones. Call before
// `Finish`.
void Drums(Score& score, int bars, float kick, float hat, std::uint32_t seed) {
    const Buffer kickSound = Kick(kick);
    for (int bar = 0; bar < bars; ++bar) {
        score.Sound(kickSound, bar * 4);
        score.Sound(kickSound, bar * 4 + 2);
        // Hats on the off-beats are at full level, those on the beat at 55%. Each hit gets its own
        // seed, `seed` plus its index, so 8 bars from 2000 use 2000 to 2063.
        for (int eighth = 0; eighth < 8; ++eighth)
            score.Sound(HiHat(eighth % 2 == 1 ? hat : hat * 0.55f, seed + static_cast<std::uint32_t>(bar * 8 + eighth)),
                        bar * 4 + eighth * 0.5);
    }
}

// Calm play-screen loop: 8 bars at 96 BPM in F major, 20 s.
Buffer InGame() {
    const std::array<Chord, 8> chords = {{{53, 57, 60, 64},
                                          {50, 53, 57, 60},
                                          {50, 53, 58, 60},
                                          {52, 55, 57, 60},
                                          {53, 57, 60, 64},
                                          {50, 53, 57, 60},
                                          {50, 53, 55, 58},
                                          {52, 55, 58, 60}}};
    // Bass notes are listed apart from the chords because a chord's lowest note is not always its
    // root: bar 3 has 50 at the bottom but 34, two octaves below its 58, in the bass.
    const std::array<float, 8> roots = {41, 38, 34, 36, 41, 38, 43, 36};
    const std::vector<Bar> melody = {
        {{0, 81, 1.5}, {1.5, 84, 0.5}, {2, 81, 1}, {3, 79, 1}},
        {{0, 77, 2}, {2, 74, 1}, {3, 77, 1}},
        {{0, 74, 1}, {1, 77, 1}, {2, 79, 2}},
        {{0, 76, 3}},
        {{0, 81, 1}, {1, 84, 1}, {2, 86, 1.5}, {3.5, 84, 0.5}},
        {{0, 81, 2}, {2, 77, 2}},
        {{0, 79, 1}, {1, 81, 1}, {2, 82, 1}, {3, 81, 1}},
        {{0, 79, 3}},
    };
    Score score(96, 8);
    for (int bar = 0; bar < 8; ++bar) {
        const auto& chord = chords[static_cast<std::size_t>(bar)];
        // Held for 4.1 beats so that each chord overlaps the next slightly; the last one wraps
        // into the first.
        score.ChordNotes(Instrument::Pad, bar * 4, chord, 4.1, 0.16f);
        // The low note stops at beat 2.8, leaving room for the softer octave on beat 3 that leads
        // into the next bar.
        score.Note(Instrument::Bass, bar * 4, roots[static_cast<std::size_t>(bar)], 2.8, 0.34f);
        score.Note(Instrument::Bass, bar * 4 + 3, roots[static_cast<std::size_t>(bar)] + 12, 0.9, 0.2f);
        score.Arpeggio(Instrument::Marimba, bar, chord, {0, 1, 2, 3, 4, 3, 2, 1}, 0.16f);
    }
    score.Melody(Instrument::Bell, melody, 0, 0.2f);
    return score.Finish(0.4f, 1.3f);
}

// Bright win-popup loop: 4 bars at 120 BPM in C major, 8 s.
Buffer Result() {
    const std::array<Chord, 4> chords = {{{60, 64, 67, 0}, {57, 60, 64, 0}, {57, 60, 65, 0}, {59, 62, 67, 0}}};
    const std::array<float, 4> roots = {48, 45, 41, 43};
    const std::vector<Bar> melody = {
        {{0, 72, 0.5}, {0.5, 76, 0.5}, {1, 79, 1}, {2, 76, 0.5}, {2.5, 79, 0.5}, {3, 84, 1}},
        {{0, 81, 1}, {1, 79, 0.5}, {1.5, 76, 0.5}, {2, 72, 1}, {3, 76, 1}},
        {{0, 77, 0.5}, {0.5, 81, 0.5}, {1, 84, 1}, {2, 81, 1}, {3, 77, 1}},
        {{0, 79, 1}, {1, 83, 1}, {2, 86, 1.5}, {3.5, 83, 0.5}},
    };
    Score score(120, 4);
    for (int bar = 0; bar < 4; ++bar) {
        const auto& chord = chords[static_cast<std::size_t>(bar)];
        // Chords fall half a beat after each beat, between the kicks.
        for (int beat = 0; beat < 4; ++beat)
            score.ChordNotes(Instrument::Pluck, bar * 4 + beat + 0.5, chord, 0.3, 0.16f);
        // The bass alternates between the root and its octave in eighths: 48, 60, 48, 60 in the
        // first bar.
        for (int eighth = 0; eighth < 8; ++eighth)
            score.Note(Instrument::Bass, bar * 4 + eighth * 0.5,
                       roots[static_cast<std::size_t>(bar)] + (eighth % 2 ? 12.0f : 0.0f), 0.4, 0.28f);
        // Two octaves above the chord's lowest note, not its root: bar 3 rings 81 over a bass of
        // 41.
        score.Note(Instrument::Bell, bar * 4, chord[0] + 24, 1.0, 0.1f);
    }
    score.Melody(Instrument::Marimba, melody, 0, 0.42f);
    Drums(score, 4, 0.5f, 0.12f, 1000);
    return score.Finish(0.3f, 1.0f);
}

// Playful title loop: 8 bars at 128 BPM in G major, 15 s.
Buffer Title() {
    // The last bar alone has four notes, so its arpeggio draws on eight tones instead of six and
    // the same pattern climbs less high.
    const std::array<Chord, 8> chords = {{{55, 59, 62, 0},
                                          {52, 55, 59, 0},
                                          {52, 55, 60, 0},
                                          {54, 57, 62, 0},
                                          {55, 59, 62, 0},
                                          {52, 55, 59, 0},
                                          {52, 55, 60, 0},
                                          {54, 57, 60, 62}}};
    const std::array<float, 8> roots = {43, 40, 36, 38, 43, 40, 36, 38};
    const std::vector<Bar> melody = {
        {{0, 74, 0.5}, {0.5, 76, 0.5}, {1, 79, 1}, {2, 74, 1}, {3, 71, 1}},
        {{0, 71, 0.5}, {0.5, 74, 0.5}, {1, 76, 1.5}, {2.5, 74, 0.5}, {3, 71, 1}},
        {{0, 72, 1}, {1, 76, 0.5}, {1.5, 79, 0.5}, {2, 76, 1}, {3, 72, 1}},
        {{0, 74, 1.5}, {1.5, 78, 0.5}, {2, 81, 2}},
        {{0, 83, 0.5}, {0.5, 81, 0.5}, {1, 79, 1}, {2, 74, 1}, {3, 79, 1}},
        {{0, 76, 0.5}, {0.5, 79, 0.5}, {1, 83, 1.5}, {2.5, 81, 0.5}, {3, 79, 1}},
        {{0, 76, 1}, {1, 79, 1}, {2, 84, 1}, {3, 83, 1}},
        {{0, 81, 2}, {2, 78, 1}, {3, 74, 1}},
    };
    Score score(128, 8);
    for (int bar = 0; bar < 8; ++bar) {
        const auto& chord = chords[static_cast<std::size_t>(bar)];
        const float root = roots[static_cast<std::size_t>(bar)];
        score.ChordNotes(Instrument::Pad, bar * 4, chord, 4.0, 0.08f);
        score.Arpeggio(Instrument::Pluck, bar, chord, {0, 1, 2, 3, 4, 3, 2, 1}, 0.15f);
        for (int beat = 0; beat < 4; ++beat) {
            score.Note(Instrument::Bass, bar * 4 + beat, root, 0.45, 0.3f);
            score.Note(Instrument::Bass, bar * 4 + beat + 0.5, root + 12, 0.3, 0.16f);
        }
    }
    // The same melody is played twice on purpose, bell and marimba together; both need the same
    // transpose to stay in unison.
    score.Melody(Instrument::Bell, melody, 0, 0.24f);
    score.Melody(Instrument::Marimba, melody, 0, 0.2f);
    Drums(score, 8, 0.42f, 0.1f, 2000);
    return score.Finish(0.3f, 1.1f);
}

}  // namespace

// The pieces are passed as functions, so nothing is rendered while the list is built.
std::vector<SoundJob> MusicTracks() {
    return {
        {"BGM_InGame", true, InGame},
        {"BGM_Result", true, Result},
        {"BGM_TItle", true, Title},
    };
}

}  // namespace Assets
