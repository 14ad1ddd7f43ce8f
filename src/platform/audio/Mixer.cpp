// The mixer: linear resampling, mono and stereo to the device's channels, clamped 16-bit output.
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {
namespace {

// Holds a fixed set of voices and sums the playing ones into the device's buffer. Start loads a
// voice and works out how far it moves per device frame. Mix then clears a block of floats, lets
// MixVoice add each audible voice to it and converts the sum to 16 bits. Control calls, queries
// and Mix take the same mutex, so a voice never changes in the middle of a mix. Positions are
// 32.32 fixed point, frame number above and fraction below, with kOne as one whole frame.
constexpr std::uint64_t kOne = std::uint64_t{1} << 32;

}  // namespace

Mixer::Mixer(int voices, int deviceChannels, int deviceRate)
    : _voices(static_cast<std::size_t>(std::max(voices, 0))),
      _deviceChannels(std::clamp(deviceChannels, 1, 2)),
      _deviceRate(std::max(deviceRate, 1)) {}

void Mixer::Start(int voice, SamplesPtr samples, std::size_t startFrame, bool loop, float gain, float speed) {
    SamplesPtr old;  // freed here, outside the lock, never on the audio thread
    std::lock_guard lock(_mutex);
    // A voice index out of range throws std::out_of_range here, as in the other methods that take
    // one.
    Voice& v = _voices.at(static_cast<std::size_t>(voice));
    old = std::exchange(v.samples, std::move(samples));
    // Null or empty samples, or a start at or past the end, leave the voice silent even when it
    // loops. MixVoice relies on this, since it divides by the clip length when wrapping.
    const bool any = v.samples && v.samples->frames() > 0 && startFrame < v.samples->frames();
    const double rate = any ? static_cast<double>(v.samples->rate) * std::max(speed, 0.0f) : 0;
    v.position = static_cast<std::uint64_t>(startFrame) << 32;
    // Source frames per device frame: a 22050 Hz clip at speed 1 on a 44100 Hz device steps by
    // 0.5, stored as 2^31. A zero or negative speed gives step 0, and the voice does not play.
    v.step = static_cast<std::uint64_t>(std::llround(rate / _deviceRate * static_cast<double>(kOne)));
    v.gain = std::clamp(gain, 0.0f, 1.0f);
    v.loop = loop;
    v.playing = any && v.step > 0;
    // Only the voice's own pause is cleared; a voice started during SetAllPaused stays silent
    // until that is lifted.
    v.paused = false;
}

void Mixer::Halt(int voice) {
    // Declared before the lock, so it is destroyed after the mutex is released.
    SamplesPtr old;
    std::lock_guard lock(_mutex);
    Voice& v = _voices.at(static_cast<std::size_t>(voice));
    old = std::move(v.samples);
    v.playing = v.paused = false;
}

void Mixer::SetGain(int voice, float gain) {
    std::lock_guard lock(_mutex);
    _voices.at(static_cast<std::size_t>(voice)).gain = std::clamp(gain, 0.0f, 1.0f);
}

void Mixer::SetPaused(int voice, bool paused) {
    std::lock_guard lock(_mutex);
    _voices.at(static_cast<std::size_t>(voice)).paused = paused;
}

void Mixer::SetAllPaused(bool paused) {
    std::lock_guard lock(_mutex);
    _allPaused = paused;
}

bool Mixer::playing(int voice) const {
    std::lock_guard lock(_mutex);
    return _voices.at(static_cast<std::size_t>(voice)).playing;
}

bool Mixer::paused(int voice) const {
    std::lock_guard lock(_mutex);
    const Voice& v = _voices.at(static_cast<std::size_t>(voice));
    return v.playing && (v.paused || _allPaused);
}

float Mixer::gain(int voice) const {
    std::lock_guard lock(_mutex);
    return _voices.at(static_cast<std::size_t>(voice)).gain;
}

std::size_t Mixer::frame(int voice) const {
    std::lock_guard lock(_mutex);
    // The shift drops the fraction, so position 3.75 reports frame 3.
    return static_cast<std::size_t>(_voices.at(static_cast<std::size_t>(voice)).position >> 32);
}

Mixer::SamplesPtr Mixer::samples(int voice) const {
    std::lock_guard lock(_mutex);
    return _voices.at(static_cast<std::size_t>(voice)).samples;
}

// Runs with the mutex already held by Mix, and adds to _sum rather than overwriting it.
void Mixer::MixVoice(Voice& v, std::size_t frames) {
    const Samples& s = *v.samples;
    const std::size_t count = s.frames();
    const std::uint64_t end = static_cast<std::uint64_t>(count) << 32;
    const std::int16_t* data = s.data.data();
    const auto channels = static_cast<std::size_t>(s.channels);
    const float gain = v.gain / 32767.0f;  // full scale is 1 in the sum
    for (std::size_t f = 0; f < frames; ++f) {
        if (v.position >= end) {
            if (!v.loop) {
                v.playing = false;
                return;
            }
            // The remainder keeps the overshoot, so a loop stays in step: with 4 frames, position
            // 4.25 continues at 0.25.
            v.position %= end;
        }
        const std::size_t i = static_cast<std::size_t>(v.position >> 32);
        const float t = static_cast<float>(v.position & (kOne - 1)) / static_cast<float>(kOne);
        // The next frame: the first again for a loop, else the last one held.
        const std::size_t next = i + 1 < count ? i + 1 : (v.loop ? 0 : i);
        float* out = _sum.data() + f * static_cast<std::size_t>(_deviceChannels);
        auto sample = [&](std::size_t channel) {
            const float a = data[i * channels + channel];
            const float b = data[next * channels + channel];
            return (a + (b - a) * t) * gain;
        };
        if (_deviceChannels == 1) {
            // A mono device gets the average of a stereo clip's two channels, which keeps the
            // level within range.
            out[0] += channels == 1 ? sample(0) : 0.5f * (sample(0) + sample(1));
        } else {
            const float left = sample(0);
            out[0] += left;
            out[1] += channels == 1 ? left : sample(1);
        }
        v.position += v.step;
    }
    // Marks the end as soon as the last frame is mixed, so playing() need not wait for another
    // Mix.
    if (!v.loop && v.position >= end) v.playing = false;
}

void Mixer::Mix(std::span<std::int16_t> out) {
    std::lock_guard lock(_mutex);
    const auto channels = static_cast<std::size_t>(_deviceChannels);
    // Rounded down to whole device frames, so no frame is split between two blocks.
    const std::size_t block = kBlock / channels * channels;
    for (std::size_t done = 0; done < out.size();) {
        const std::size_t n = std::min(out.size() - done, block);
        std::fill_n(_sum.begin(), n, 0.0f);
        if (!_allPaused)
            for (Voice& v : _voices)
                if (v.playing && !v.paused) MixVoice(v, n / channels);
        // Overlapping loud voices can sum beyond full scale; clamping before the conversion makes
        // them saturate instead of wrapping round.
        for (std::size_t i = 0; i < n; ++i)
            out[done + i] = static_cast<std::int16_t>(std::lround(std::clamp(_sum[i], -1.0f, 1.0f) * 32767.0f));
        done += n;
    }
}

}  // namespace Engine
