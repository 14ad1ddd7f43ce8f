// Feeds arbitrary bytes to the Ogg Vorbis decoder: a clip of whole frames as long as its header said, or an
// error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/audio/OggFile.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::string error;
    const auto format = Engine::InspectOgg(bytes, &error);
    Require(format.has_value() == error.empty());
    const auto ogg = Engine::DecodeOgg(bytes, &error);
    if (!ogg) return 0;
    Require(format && ogg->channels == format->channels && ogg->frequency == format->frequency);
    Require(ogg->data.size() % static_cast<std::size_t>(ogg->channels) == 0);
    Require(ogg->data.size() <= static_cast<std::size_t>(format->frames) * static_cast<std::size_t>(format->channels));
    return 0;
}
