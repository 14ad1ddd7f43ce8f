// Small synthesizer: instrument notes, drums, noise and effects on mono float buffers at one sample rate.
#pragma once

#include <cstdint>
#include <vector>

namespace Assets {

inline constexpr int kSampleRate = 44100;
using Buffer = std::vector<float>;

enum class Instrument {
    Pad,      // soft, slow, detuned harmonics
    Bell,     // FM bell with a long ring
    Marimba,  // struck bar: quick decay, woody overtone
    Pluck,    // bright, short electric-piano-like pluck
    Bass,     // round sine bass
    Brass,    // FM brass for fanfares
};

// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteHz(float midi);
// One note, `seconds` long plus the instrument's release tail, at peak level `velocity`.
Buffer RenderNote(Instrument instrument, float hz, float seconds, float velocity);
Buffer Kick(float velocity);
Buffer HiHat(float velocity, std::uint32_t seed);

// Deterministic white noise in -1..1.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : _state(seed ? seed : 1u) {}
    float Next();

  private:
    std::uint32_t _state;
};

// Adds `sound` into `into` starting at sample `at`; with `wrap` the part past the end comes back at the start,
// which keeps a loop seamless.
void MixAt(Buffer& into, const Buffer& sound, std::int64_t at, bool wrap);
// Room reverb (parallel combs into allpasses); `wet` 0..1. With `wrap` the tail of the end flows into the start.
void Reverb(Buffer& buffer, float wet, float roomSize, bool wrap);
// Feedback echo of `delaySeconds`; with `wrap` as for Reverb.
void Echo(Buffer& buffer, float delaySeconds, float feedback, float wet, bool wrap);
// One-pole low-pass at `hz`.
void LowPass(Buffer& buffer, float hz);
// Scales so that the loudest sample reaches `peak` (below 1: no clipping).
void Normalize(Buffer& buffer, float peak);
// Short fade-out over the last `seconds` so a one-shot ends without a click.
void FadeOut(Buffer& buffer, float seconds);

inline std::int64_t SecondsToSamples(double seconds) { return static_cast<std::int64_t>(seconds * kSampleRate + 0.5); }

}  // namespace Assets
