// Sound clip storage.
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>

namespace Engine {
namespace {

// Holds a clip's samples either from the start or on demand through a loader. A lazy clip knows
// its frame count before it has data; Load brings _data to exactly frames times channels, the size
// GetData and SetData rely on for their bounds. SetData drops the loader, which makes the samples
// the clip's own. Generation numbers start at 1 and come from one atomic counter.
std::uint64_t NextGeneration() {
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

AudioClip::AudioClip(std::string name, int samples, int channels, int frequency)
    : _name(std::move(name)),
      _samples(std::max(samples, 0)),
      _channels(std::max(channels, 1)),
      _frequency(std::max(frequency, 1)),
      _data(static_cast<size_t>(_samples) * static_cast<size_t>(_channels), 0.0f),
      _generation(NextGeneration()) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int samples, int channels, int frequency) {
    return std::make_shared<AudioClip>(std::move(name), samples, channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::CreateLazy(std::string name, int samples, int channels, int frequency,
                                                 Loader loader) {
    // Constructed with 0 frames so that no buffer is allocated; the real count is set afterwards.
    // Without a loader the clip is plain silence and counts as loaded.
    auto clip = std::make_shared<AudioClip>(std::move(name), 0, channels, frequency);
    clip->_samples = std::max(samples, 0);
    clip->_loaded = !loader;
    if (clip->_loaded)
        clip->_data.assign(static_cast<size_t>(clip->_samples) * static_cast<size_t>(clip->_channels), 0.0f);
    clip->_loader = std::move(loader);
    return clip;
}

void AudioClip::Load() const {
    if (_loaded) return;
    _data = _loader();
    _data.resize(static_cast<size_t>(_samples) * static_cast<size_t>(_channels), 0.0f);
    _loaded = true;
}

void AudioClip::ReleaseSamples() const {
    if (!_loader || !_loaded) return;
    // Swapping with an empty vector frees the memory, which clear() would keep as capacity. Spans
    // from data() dangle after this.
    std::vector<float>().swap(_data);
    _loaded = false;
}

std::span<const float> AudioClip::data() const {
    Load();
    return _data;
}

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
    if (offsetSamples < 0 || offsetSamples > _samples) return false;
    Load();
    const size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(_channels);
    // For a stereo clip of 100 frames and offset 90, start is 180 and 20 values remain: a request
    // for 32 copies 20 and zeroes 12.
    const size_t n = std::min(data.size(), _data.size() - start);
    std::copy_n(_data.begin() + static_cast<std::ptrdiff_t>(start), n, data.begin());
    std::fill(data.begin() + static_cast<std::ptrdiff_t>(n), data.end(), 0.0f);
    return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
    if (offsetSamples < 0 || offsetSamples > _samples) return false;
    // Must run before the loader is dropped, so the part not overwritten keeps its decoded
    // samples.
    Load();
    _loader = {};  // the samples are the clip's own now
    const size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(_channels);
    const size_t n = std::min(data.size(), _data.size() - start);
    std::copy_n(data.begin(), n, _data.begin() + static_cast<std::ptrdiff_t>(start));
    _generation = NextGeneration();
    return true;
}

}  // namespace Engine
