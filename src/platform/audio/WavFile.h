// WAV decoding: RIFF/WAVE with 16-bit PCM samples, turned into interleaved floats in -1..1.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

struct WavData {
    int channels = 0;
    int frequency = 0;        // samples per second per channel
    std::vector<float> data;  // interleaved; data.size() / channels frames
};

// What a file holds, without decoding its samples.
struct WavFormat {
    int channels = 0;
    int frequency = 0;
    int frames = 0;  // per channel
};

// nullopt on anything but well-formed 16-bit PCM; *error (if given) then says why. Never throws.
std::optional<WavData> DecodeWav(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
// The same checks as DecodeWav, without turning the samples into floats.
std::optional<WavFormat> InspectWav(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

}  // namespace Engine
