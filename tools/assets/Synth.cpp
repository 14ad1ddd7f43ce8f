// Note rendering by additive and FM synthesis, simple drums and the room effects.
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Assets {
namespace {

// Tones are pure functions of time: RenderNote asks Sample for one value per time step, and Sample
// builds it from Harmonics or Sine and shapes it with Gate. The drums run loops of their own on a
// running phase or on Noise. MixAt then adds finished sounds into a longer buffer, and the effects
// rewrite that buffer in place. Reverb and Echo go through Circular, which lets a loop's tail run
// into its start. Filter and delay state lives inside one call, so effect calls do not influence
// each other.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// 9922.5 Hz, a little below the real limit of 11025 Hz; partials above that limit would fold back
// as unrelated lower tones.
constexpr double kNyquistGuard = kSampleRate * 0.45;

double Sine(double hz, double t) { return std::sin(kTwoPi * hz * t); }

// Array size for Harmonics, whose `count` must stay within 1..8 because the indexes are not
// checked.
constexpr int kMaxHarmonics = 8;

// sin(n * 2 pi hz t) for n = 1 .. count by the Chebyshev recurrence: one sin and one cos for all of them.
// Harmonics at or above the Nyquist guard come out as 0.
std::array<double, kMaxHarmonics> Harmonics(double hz, double t, int count) {
    std::array<double, kMaxHarmonics> out{};
    const double phase = kTwoPi * hz * t;
    const double twoCos = 2.0 * std::cos(phase);
    out[0] = std::sin(phase);
    if (count > 1) out[1] = twoCos * out[0];
    // Index n holds harmonic n + 1. At a phase of 90 degrees twoCos is 0, so the first three
    // values are 1, 0 and 0 * 0 - 1 = -1, which is sin 270.
    for (int n = 2; n < count; ++n)
        out[static_cast<std::size_t>(n)] =
            twoCos * out[static_cast<std::size_t>(n - 1)] - out[static_cast<std::size_t>(n - 2)];
    // At 2000 Hz the fourth harmonic (8000 Hz) stays and the fifth (10000 Hz) is cleared.
    for (int n = 0; n < count; ++n)
        if (hz * (n + 1) > kNyquistGuard) out[static_cast<std::size_t>(n)] = 0.0;
    return out;
}

// Pad harmonic levels, 1 / n^1.6.
constexpr std::array<double, 6> kPadLevels = {1.0, 0.3299, 0.1724, 0.1088, 0.0761, 0.0569};

// Linear attack, then holds; after `seconds` an exponential release with time constant `release`.
double Gate(double t, double seconds, double attack, double release) {
    // An attack of 0 means full level at once and avoids the division.
    const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    // The exponential starts at 1, so the level does not jump when the release begins. A note
    // shorter than its attack goes on rising while the release pulls it down.
    return t <= seconds ? rise : rise * std::exp(-(t - seconds) / release);
}

// Extra seconds rendered after the note. Each is at least 3.4 times the release constant that
// Sample passes to Gate, so little is left to cut off; lengthen the two together.
double ReleaseTail(Instrument instrument) {
    switch (instrument) {
        case Instrument::Pad:
            return 1.2;
        case Instrument::Bell:
            return 1.4;
        case Instrument::Marimba:
            return 0.5;
        case Instrument::Pluck:
            return 0.4;
        case Instrument::Bass:
            return 0.3;
        case Instrument::Brass:
            return 0.35;
    }
    // Reached only by a value outside the enum; having no default case lets compilers warn about a
    // forgotten instrument.
    return 0.3;
}

double Sample(Instrument instrument, double hz, double t, double seconds) {
    switch (instrument) {
        case Instrument::Pad: {
            // Two voices a few cents apart beat slowly against each other.
            const auto sharp = Harmonics(hz * 1.0017, t, 6);
            // The voices differ by 0.34 percent, so at 440 Hz they beat about 1.5 times a second.
            const auto flat = Harmonics(hz * 0.9983, t, 6);
            double sum = 0;
            for (std::size_t n = 0; n < kPadLevels.size(); ++n) sum += kPadLevels[n] * 0.5 * (sharp[n] + flat[n]);
            // The levels add up to about 1.744, so with the factor 0.55 the sum stays below 0.96
            // even if all peaks coincide.
            return sum * Gate(t, seconds, 0.35, 0.35) * 0.55;
        }
        case Instrument::Bell: {
            // High notes take a closer modulator so their first sidebands stay below the Nyquist limit.
            const double ratio = hz * 4.5 > kNyquistGuard ? 1.5 : 3.5;
            // The modulation fades faster than the ring, so a bright strike mellows towards a
            // plain sine.
            const double index = 2.2 * std::exp(-t * 3.0);
            // The ring decays from the strike onwards even while the note is held; Gate only adds
            // the final release.
            const double ring = std::exp(-t / 0.9) * Gate(t, seconds, 0.003, 0.35);
            return std::sin(kTwoPi * hz * t + index * Sine(hz * ratio, t)) * ring;
        }
        case Instrument::Marimba: {
            // Each row is frequency ratio, level and decay time in seconds.
            constexpr std::array<std::array<double, 3>, 3> partials = {
                {{1.0, 1.0, 0.45}, {4.0, 0.22, 0.08}, {9.9, 0.06, 0.03}}};
            double sum = 0;
            for (const auto& partial : partials) {
                // The 9.9 partial drops out for notes above about 1002 Hz.
                if (hz * partial[0] > kNyquistGuard) continue;
                sum += partial[1] * Sine(hz * partial[0], t) * std::exp(-t / partial[2]);
            }
            return sum * Gate(t, seconds, 0.002, 0.12);
        }
        case Instrument::Pluck: {
            // Higher harmonics die away faster: each step up multiplies the decay by exp(-3t).
            const auto harmonics = Harmonics(hz, t, kMaxHarmonics);
            const double step = std::exp(-3.0 * t);
            // The loop multiplies by `step` before use, so harmonic 1 decays as exp(-5t) and
            // harmonic 8 as exp(-26t).
            double decay = std::exp(-2.0 * t);
            double sum = 0;
            for (int n = 1; n <= kMaxHarmonics; ++n) {
                decay *= step;
                sum += harmonics[static_cast<std::size_t>(n - 1)] * decay / n;
            }
            return sum * Gate(t, seconds, 0.003, 0.1);
        }
        case Instrument::Bass: {
            const auto harmonics = Harmonics(hz, t, 3);
            const double body = harmonics[0] + 0.25 * harmonics[1] + 0.08 * harmonics[2];
            // Falls from 1 to 0.7 and stays there, giving a firm onset without letting a held note
            // die.
            const double decay = 0.7 + 0.3 * std::exp(-t / 0.15);
            return body * decay * Gate(t, seconds, 0.008, 0.08) * 0.8;
        }
        case Instrument::Brass: {
            const double swell = Gate(t, seconds, 0.04, 0.1);
            // The swell drives brightness as well as loudness: the index moves between 0.8 and
            // 2.6, so the tone opens with the attack and dulls in the release.
            const double index = 0.8 + 1.8 * swell;
            return std::sin(kTwoPi * hz * t + index * Sine(hz, t)) * swell * (0.85 + 0.15 * std::exp(-t / 0.2));
        }
    }
    return 0;
}

// Runs `process` over two copies of the buffer back to back and keeps the second, so the effect's
// state at the loop's end carries into its start.
template <typename Process>
void Circular(Buffer& buffer, bool wrap, Process process) {
    if (!wrap) {
        process(buffer);
        return;
    }
    // The first copy only warms up the effect's state. `process` must work front to back and keep
    // the length; ringing older than one loop length is not carried over.
    Buffer twice(buffer);
    twice.insert(twice.end(), buffer.begin(), buffer.end());
    process(twice);
    std::copy(twice.begin() + static_cast<std::ptrdiff_t>(buffer.size()), twice.end(), buffer.begin());
}

// Feedback delay with a low-pass in its loop, so each repeat returns quieter and duller. The
// length must be at least 1, which DelaySamples ensures.
class Comb {
  public:
    Comb(std::size_t length, float feedback, float damping)
        : _line(length, 0.0f), _feedback(feedback), _damping(damping) {}
    float Process(float in) {
        // Read before the slot is overwritten: it still holds the value stored one full line
        // length ago.
        const float out = _line[_at];
        _filtered = out * (1 - _damping) + _filtered * _damping;
        _line[_at] = in + _filtered * _feedback;
        _at = (_at + 1) % _line.size();
        return out;
    }

  private:
    std::vector<float> _line;
    std::size_t _at = 0;
    float _feedback;
    float _damping;
    float _filtered = 0;
};

// Thickens the comb echoes: a single 1 comes out as -0.5 at once, then as 1, 0.5, 0.25 and so on,
// one line length apart.
class Allpass {
  public:
    explicit Allpass(std::size_t length) : _line(length, 0.0f) {}
    float Process(float in) {
        const float delayed = _line[_at];
        const float out = delayed - in * 0.5f;
        _line[_at] = in + delayed * 0.5f;
        _at = (_at + 1) % _line.size();
        return out;
    }

  private:
    std::vector<float> _line;
    std::size_t _at = 0;
};

std::size_t DelaySamples(double milliseconds) {
    return std::max<std::size_t>(1, static_cast<std::size_t>(milliseconds * kSampleRate / 1000.0));
}

}  // namespace

float Noise::Next() {
    // xorshift32: the same sequence on every machine.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // Maps the 32-bit state onto -1..1; 2147483648 gives 0.
    return static_cast<float>(_state) / 2147483648.0f - 1.0f;
}

float NoteHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

// The result outlasts `seconds`: a 0.5 s Bell note fills 1.9 s, or 41895 samples.
Buffer RenderNote(Instrument instrument, float hz, float seconds, float velocity) {
    const double length = seconds + ReleaseTail(instrument);
    Buffer note(static_cast<std::size_t>(SecondsToSamples(length)));
    for (std::size_t i = 0; i < note.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        note[i] = static_cast<float>(Sample(instrument, hz, t, seconds) * velocity);
    }
    // Fade the last few milliseconds so a cut tail never clicks.
    FadeOut(note, 0.01f);
    return note;
}

Buffer Kick(float velocity) {
    Buffer kick(static_cast<std::size_t>(SecondsToSamples(0.3)));
    double phase = 0;
    for (std::size_t i = 0; i < kick.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = 48.0 + 110.0 * std::exp(-t / 0.03);
        // The pitch drops from 158 towards 48 Hz, so phase is summed step by step; hz * t would
        // bend the sweep wrongly.
        phase += kTwoPi * hz / kSampleRate;
        kick[i] = static_cast<float>(std::sin(phase) * std::exp(-t / 0.11) * velocity);
    }
    FadeOut(kick, 0.01f);
    return kick;
}

Buffer HiHat(float velocity, std::uint32_t seed) {
    Noise noise(seed);
    Buffer hat(static_cast<std::size_t>(SecondsToSamples(0.07)));
    float previous = 0;
    for (std::size_t i = 0; i < hat.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const float white = noise.Next();
        // The difference of neighbouring samples keeps mainly the high frequencies; the 0.5 holds
        // it within -1..1.
        hat[i] = static_cast<float>((white - previous) * 0.5 * std::exp(-t / 0.018) * velocity);
        previous = white;
    }
    return hat;
}

void MixAt(Buffer& into, const Buffer& sound, std::int64_t at, bool wrap) {
    const auto size = static_cast<std::int64_t>(into.size());
    for (std::size_t i = 0; i < sound.size(); ++i) {
        std::int64_t index = at + static_cast<std::int64_t>(i);
        // The remainder of a negative index is negative, hence the second step: with size 100, -3
        // becomes 97. `into` must not be empty here.
        if (wrap) index = ((index % size) + size) % size;
        // Without wrap, samples outside the buffer are dropped; it never grows.
        if (index >= 0 && index < size) into[static_cast<std::size_t>(index)] += sound[i];
    }
}

void Reverb(Buffer& buffer, float wet, float roomSize, bool wrap) {
    Circular(buffer, wrap, [&](Buffer& samples) {
        // The four unequal delays keep the echoes from falling together, and the longer lines get
        // less feedback.
        std::array<Comb, 4> combs = {
            Comb(DelaySamples(29.7 * roomSize), 0.80f, 0.3f), Comb(DelaySamples(37.1 * roomSize), 0.79f, 0.3f),
            Comb(DelaySamples(41.1 * roomSize), 0.78f, 0.3f), Comb(DelaySamples(43.7 * roomSize), 0.77f, 0.3f)};
        std::array<Allpass, 2> allpasses = {Allpass(DelaySamples(5.0)), Allpass(DelaySamples(1.7))};
        for (float& sample : samples) {
            float room = 0;
            for (Comb& comb : combs) room += comb.Process(sample);
            room *= 0.25f;
            for (Allpass& allpass : allpasses) room = allpass.Process(room);
            // The dry signal keeps its full level and the room is added, so peaks can rise.
            sample += room * wet;
        }
    });
}

void Echo(Buffer& buffer, float delaySeconds, float feedback, float wet, bool wrap) {
    Circular(buffer, wrap, [&](Buffer& samples) {
        // The delay must round to at least one sample. With feedback 0.3 and wet 0.25, the first
        // echo has level 0.25 and the second 0.075.
        std::vector<float> line(static_cast<std::size_t>(SecondsToSamples(delaySeconds)), 0.0f);
        std::size_t at = 0;
        for (float& sample : samples) {
            const float delayed = line[at];
            line[at] = sample + delayed * feedback;
            at = (at + 1) % line.size();
            sample += delayed * wet;
        }
    });
}

void LowPass(Buffer& buffer, float hz) {
    // Share of the gap to the input closed per sample: about 0.76 at 5000 Hz.
    const float k = 1.0f - std::exp(static_cast<float>(-kTwoPi) * hz / kSampleRate);
    float state = 0;
    for (float& sample : buffer) {
        state += (sample - state) * k;
        sample = state;
    }
}

void Normalize(Buffer& buffer, float peak) {
    float loudest = 0;
    for (float sample : buffer) loudest = std::max(loudest, std::abs(sample));
    // Silence has no peak to scale by and stays as it is.
    if (loudest <= 0) return;
    const float scale = peak / loudest;
    for (float& sample : buffer) sample *= scale;
}

void FadeOut(Buffer& buffer, float seconds) {
    const auto length = std::min<std::size_t>(buffer.size(), static_cast<std::size_t>(SecondsToSamples(seconds)));
    // Counts back from the end: with a length of 4 the last samples are scaled by 0.75, 0.5, 0.25
    // and 0.
    for (std::size_t i = 0; i < length; ++i)
        buffer[buffer.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(length);
}

}  // namespace Assets
