// Ogg Vorbis decoding (the music's compressed format) through stb_vorbis, into the same interleaved floats
// in -1..1 as WAV files.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/audio/WavFile.h"

namespace Engine {

// Longest stream decoded: ten minutes at 48 kHz; a longer (or lying) file is refused before its samples are.
inline constexpr int kMaxOggFrames = 10 * 60 * 48000;

// nullopt on anything but a mono or stereo Ogg Vorbis stream; *error (if given) then says why. Never throws.
std::optional<WavData> DecodeOgg(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
// The same checks as DecodeOgg, reading only the stream's headers and its last page.
std::optional<WavFormat> InspectOgg(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

}  // namespace Engine
