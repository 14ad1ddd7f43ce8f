// Short effects and the logo jingle: one-shots that start at once and fade to silence.
#include <cmath>
#include <numbers>

#include "Sounds.h"

namespace Assets {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

Buffer Silence(double seconds) { return Buffer(static_cast<std::size_t>(SecondsToSamples(seconds)), 0.0f); }

void Place(Buffer& into, Instrument instrument, double at, float midi, float seconds, float velocity) {
    MixAt(into, RenderNote(instrument, NoteHz(midi), seconds, velocity), SecondsToSamples(at), false);
}

Buffer Finished(Buffer buffer, float reverbWet, float fadeSeconds) {
    if (reverbWet > 0) Reverb(buffer, reverbWet, 1.0f, false);
    FadeOut(buffer, fadeSeconds);
    Normalize(buffer, kPeakLevel);
    return buffer;
}

// Odd harmonics: a soft square wave that stays below the Nyquist limit.
double SoftSquare(double phase) { return std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5; }

// Rising brass arpeggio into a held chord, with bells sparkling on top.
Buffer Clear() {
    Buffer out = Silence(1.5);
    const float arpeggio[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) Place(out, Instrument::Brass, 0.09 * i, arpeggio[i], 0.12f, 0.5f);
    for (float midi : arpeggio) Place(out, Instrument::Brass, 0.40, midi, 0.55f, 0.3f);
    Place(out, Instrument::Bass, 0.40, 48, 0.6f, 0.4f);
    const float sparkle[] = {88, 91, 96, 100};
    for (int i = 0; i < 4; ++i) Place(out, Instrument::Bell, 0.45 + 0.09 * i, sparkle[i], 0.2f, 0.18f);
    return Finished(std::move(out), 0.35f, 0.35f);
}

// Soft pop: a quick upward blip with a rounded click.
Buffer Enter() {
    Buffer out = Silence(0.13);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = 420 + 480 * (1 - std::exp(-t / 0.02));
        phase += kTwoPi * hz / kSampleRate;
        const double envelope = std::min(1.0, t / 0.003) * std::exp(-t / 0.035);
        out[i] = static_cast<float>((std::sin(phase) + 0.2 * std::sin(2 * phase)) * envelope);
    }
    LowPass(out, 5000);
    return Finished(std::move(out), 0.0f, 0.02f);
}

// Airy whoosh of band-limited noise with a light tick at its start.
Buffer Move() {
    Buffer out = Silence(0.16);
    Noise noise(77);
    float low = 0;
    float band = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const float white = noise.Next();
        // A crude band-pass whose centre sweeps upward: low-pass minus a slower low-pass.
        const float k = static_cast<float>(0.08 + 0.25 * t / 0.16);
        low += (white - low) * k;
        band += (low - band) * 0.05f;
        const double swell = std::sin(std::numbers::pi * std::min(1.0, t / 0.15));
        const double tick = std::sin(kTwoPi * 1800 * t) * std::exp(-t / 0.006);
        out[i] = static_cast<float>((low - band) * swell * 1.6 + tick * 0.35);
    }
    return Finished(std::move(out), 0.0f, 0.02f);
}

// Two-note coin chime.
Buffer Coin() {
    Buffer out = Silence(0.45);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const bool second = t >= 0.07;
        const double hz = second ? NoteHz(88) : NoteHz(83);
        const double local = second ? t - 0.07 : t;
        const double envelope = std::min(1.0, local / 0.002) * (second ? std::exp(-local / 0.12) : 1.0);
        out[i] = static_cast<float>(SoftSquare(kTwoPi * hz * local) * envelope * 0.6);
    }
    return Finished(std::move(out), 0.15f, 0.05f);
}

// Springy upward sweep.
Buffer Jump() {
    Buffer out = Silence(0.32);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = 260 + 520 * (t / 0.32) + 40 * std::sin(kTwoPi * 18 * t);
        phase += kTwoPi * hz / kSampleRate;
        const double envelope = std::min(1.0, t / 0.005) * std::exp(-t / 0.14);
        out[i] = static_cast<float>(SoftSquare(phase) * envelope);
    }
    LowPass(out, 4000);
    return Finished(std::move(out), 0.1f, 0.03f);
}

// Logo jingle: three bell notes climbing into a shimmering major-seventh chord.
Buffer Logo() {
    Buffer out = Silence(1.5);
    const float climb[] = {67, 72, 76};
    for (int i = 0; i < 3; ++i) Place(out, Instrument::Bell, 0.14 * i, climb[i], 0.25f, 0.45f);
    for (float midi : {72.0f, 76.0f, 79.0f, 83.0f}) Place(out, Instrument::Pad, 0.42, midi, 0.6f, 0.22f);
    Place(out, Instrument::Bell, 0.42, 84, 0.6f, 0.35f);
    Place(out, Instrument::Bass, 0.42, 48, 0.5f, 0.35f);
    Echo(out, 0.18f, 0.3f, 0.25f, false);
    return Finished(std::move(out), 0.35f, 0.3f);
}

}  // namespace

std::vector<SoundJob> SoundEffects() {
    return {
        {"SE_Clear", false, Clear}, {"SE_Coin", false, Coin}, {"SE_Enter", false, Enter},
        {"SE_Jump", false, Jump},   {"SE_Move", false, Move}, {"logo", false, Logo},
    };
}

}  // namespace Assets
