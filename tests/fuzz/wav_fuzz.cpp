// Feeds arbitrary bytes to the WAV decoder: a clip of whole frames with samples in -1..1, or an error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/audio/WavFile.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto wav = Engine::DecodeWav(std::span<const std::uint8_t>(data, size), &error);
    Require(wav.has_value() == error.empty());
    if (!wav) return 0;
    Require(wav->channels >= 1 && wav->frequency >= 1);
    Require(wav->data.size() % static_cast<std::size_t>(wav->channels) == 0);
    Require(wav->data.size() <= size / 2);  // 16-bit samples
    for (const float sample : wav->data) Require(sample >= -1.0f && sample <= 1.0f);
    return 0;
}
