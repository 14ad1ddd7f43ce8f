// Sound clip storage.
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>

namespace Engine {
namespace {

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

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
    if (offsetSamples < 0 || offsetSamples > _samples) return false;
    const size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(_channels);
    const size_t n = std::min(data.size(), _data.size() - start);
    std::copy_n(_data.begin() + static_cast<std::ptrdiff_t>(start), n, data.begin());
    std::fill(data.begin() + static_cast<std::ptrdiff_t>(n), data.end(), 0.0f);
    return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
    if (offsetSamples < 0 || offsetSamples > _samples) return false;
    const size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(_channels);
    const size_t n = std::min(data.size(), _data.size() - start);
    std::copy_n(data.begin(), n, _data.begin() + static_cast<std::ptrdiff_t>(start));
    _generation = NextGeneration();
    return true;
}

}  // namespace Engine
