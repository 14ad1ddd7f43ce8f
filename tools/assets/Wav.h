// 16-bit PCM WAV files: writing mono buffers and reading any file back for checks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Synth.h"

namespace Assets {

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;  // interleaved
};

// Writes `buffer` (-1..1) as mono 16-bit PCM at kSampleRate.
bool WriteWav(const std::string& path, const Buffer& buffer, std::string& error);
// Reads a PCM WAV; none with a message when the header or data is not valid 16-bit PCM.
std::optional<WavData> ReadWav(const std::string& path, std::string& error);
// Decodes an Ogg Vorbis file the way the game does (platform/audio/OggFile), as 16-bit samples.
std::optional<WavData> ReadOgg(const std::string& path, std::string& error);

}  // namespace Assets
