// RIFF/WAVE reading and writing by hand: a fmt chunk for 16-bit PCM and one data chunk.
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/audio/OggFile.h"

namespace Assets {
namespace {

// Turns mono float buffers into 16-bit PCM WAV files, and reads WAV or Ogg files back into the
// same WavData form. Writing assembles the whole file in memory through the Put helpers, which
// append little-endian values, and then hands it to the stream in one call. Reading loads the
// whole file first and picks fields by byte offset. The Get helpers and TagAt check no bounds, so
// a caller must first make sure that the bytes exist.
void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xff));
}
void PutU16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
void PutTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

std::uint32_t GetU32(const std::vector<unsigned char>& in, std::size_t at) {
    return static_cast<std::uint32_t>(in[at]) | static_cast<std::uint32_t>(in[at + 1]) << 8 |
           static_cast<std::uint32_t>(in[at + 2]) << 16 | static_cast<std::uint32_t>(in[at + 3]) << 24;
}
std::uint16_t GetU16(const std::vector<unsigned char>& in, std::size_t at) {
    return static_cast<std::uint16_t>(in[at] | in[at + 1] << 8);
}
bool TagAt(const std::vector<unsigned char>& in, std::size_t at, const char* tag) {
    return std::memcmp(in.data() + at, tag, 4) == 0;
}

}  // namespace

// Both sizes in the header come from the sample count: 100 samples give 200 data bytes, a RIFF
// size of 236 and a file of 244 bytes. An empty buffer still gives a complete 44-byte header.
bool WriteWav(const std::string& path, const Buffer& buffer, std::string& error) {
    const auto dataBytes = static_cast<std::uint32_t>(buffer.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field: 4 bytes of "WAVE", 24 of the fmt chunk and 8 of the data
    // chunk's header, then the samples.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, kSampleRate);
    PutU32(out, kSampleRate * 2);  // bytes per second
    PutU16(out, 2);                // bytes per frame
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float sample : buffer) {
        // Clamping before scaling keeps the result within -32767..32767, so the narrowing below
        // cannot wrap; 0.5 becomes 16384.
        const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A failed open leaves the stream in a failed state too, so this one test covers both the open
    // and the write call.
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::optional<WavData> ReadWav(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    const std::vector<unsigned char> in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The length test comes first so that TagAt stays inside the data. The RIFF size at offset 4
    // is ignored; the real file length is the bound.
    if (in.size() < 12 || !TagAt(in, 0, "RIFF") || !TagAt(in, 8, "WAVE")) {
        error = path + ": not a RIFF/WAVE file";
        return std::nullopt;
    }
    WavData wav;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= in.size();) {
        const std::uint32_t size = GetU32(in, at + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees body <= in.size(), so this subtraction cannot go below
        // zero.
        if (size > in.size() - body) {
            error = path + ": chunk runs past the end of the file";
            return std::nullopt;
        }
        // A longer fmt chunk is accepted and its extra bytes are skipped; one under 16 bytes is
        // passed over like an unknown chunk.
        if (TagAt(in, at, "fmt ") && size >= 16) {
            if (GetU16(in, body) != 1) {
                error = path + ": not PCM";
                return std::nullopt;
            }
            wav.channels = GetU16(in, body + 2);
            wav.sampleRate = static_cast<int>(GetU32(in, body + 4));
            wav.bitsPerSample = GetU16(in, body + 14);
            haveFormat = true;
        } else if (TagAt(in, at, "data")) {
            if (!haveFormat || wav.bitsPerSample != 16 || wav.channels < 1) {
                error = path + ": data before a 16-bit PCM format chunk";
                return std::nullopt;
            }
            // Counts samples over all channels; an odd last byte is dropped, so 5 bytes give 2
            // samples.
            wav.samples.resize(size / 2);
            for (std::size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = static_cast<std::int16_t>(GetU16(in, body + i * 2));
            return wav;
        }
        // A 5-byte chunk at 12 has its body at 20 and the next chunk at 26.
        at = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    error = path + ": no data chunk";
    return std::nullopt;
}

std::optional<WavData> ReadOgg(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    const auto decoded = Engine::DecodeOgg(bytes, &why);
    if (!decoded) {
        error = path + ": " + why;
        return std::nullopt;
    }
    // The 16 describes the samples after conversion, which uses the same clamp and scale as
    // WriteWav, so both kinds of file compare on one scale.
    WavData wav{decoded->frequency, decoded->channels, 16, {}};
    wav.samples.reserve(decoded->data.size());
    for (const float sample : decoded->data)
        wav.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f)));
    return wav;
}

}  // namespace Assets
