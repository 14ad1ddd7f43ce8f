// RIFF/WAVE PCM16 decoder: walks the chunks, reads "fmt " and "data", ignores the rest.
#include "platform/audio/WavFile.h"

#include <cstring>

namespace Engine {
namespace {

// Checks a WAV image in memory and finds its format and sample bytes. Parse does all the
// validation, and both public functions go through it, so they accept and reject the same input.
// InspectWav returns only the format, while DecodeWav goes on to convert the samples. Multi-byte
// values are assembled byte by byte as little-endian, so neither host byte order nor alignment
// matters.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Returns nullopt_t so that the result converts to whichever optional the caller returns; a null
// error pointer just drops the message.
std::nullopt_t Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

// The format and the PCM bytes of a well-formed file; the samples are not read.
struct Parsed {
    WavFormat format;
    // Points into the caller's bytes, so it is valid only as long as they are.
    const std::uint8_t* samples = nullptr;
    size_t values = 0;  // interleaved 16-bit values
};

std::optional<Parsed> Parse(std::span<const std::uint8_t> bytes, std::string* error) {
    const auto fail = [error](const char* why) { return Fail(error, why); };
    // The length test comes first, so the comparisons never read past a short input.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");
    Parsed out;
    bool haveFormat = false;
    size_t pos = 12;
    // Fewer than 8 bytes left cannot hold a chunk header, so such a tail ends the walk without an
    // error of its own.
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + pos;
        const std::uint64_t size = U32(chunk + 4);
        const size_t body = pos + 8;
        // Compared with the bytes remaining rather than added to the offset, so a huge size cannot
        // overflow; the loop condition keeps the subtraction from going below zero.
        if (size > bytes.size() - body) return fail("chunk runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return fail("format chunk too short");
            const std::uint8_t* f = bytes.data() + body;
            const std::uint16_t format = U16(f);
            const std::uint16_t bits = U16(f + 14);
            // 0xFFFE (extensible) carries the real format in its sub-type; accept it when it says PCM.
            const bool pcm = format == 1 || (format == 0xFFFE && size >= 40 && U16(f + 24) == 1);
            if (!pcm || bits != 16) return fail("only 16-bit PCM is supported");
            out.format.channels = U16(f + 2);
            // A rate too large for int turns negative here and is caught by the range check below.
            out.format.frequency = static_cast<int>(U32(f + 4));
            if (out.format.channels < 1 || out.format.channels > 8 || out.format.frequency < 1 ||
                out.format.frequency > 384000)
                return fail("bad channel count or sample rate");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return fail("data chunk before format chunk");
            const size_t frameBytes = 2 * static_cast<size_t>(out.format.channels);
            // Division drops an incomplete last frame: 10 bytes of stereo give 2 frames and 4
            // values.
            const size_t frames = static_cast<size_t>(size) / frameBytes;
            out.format.frames = static_cast<int>(frames);
            out.values = frames * static_cast<size_t>(out.format.channels);
            out.samples = bytes.data() + body;
            return out;
        }
        pos = body + static_cast<size_t>(size) + (size & 1);  // chunks are padded to even sizes
    }
    return fail(haveFormat ? "no data chunk" : "no format chunk");
}

}  // namespace

std::optional<WavData> DecodeWav(std::span<const std::uint8_t> bytes, std::string* error) {
    const auto parsed = Parse(bytes, error);
    if (!parsed) return std::nullopt;
    WavData out;
    out.channels = parsed->format.channels;
    out.frequency = parsed->format.frequency;
    out.data.resize(parsed->values);
    // Dividing by 32768 maps -32768 to exactly -1 and 16384 to 0.5; the largest value, 32767,
    // stays just below 1.
    for (size_t i = 0; i < parsed->values; ++i)
        out.data[i] = static_cast<float>(static_cast<std::int16_t>(U16(parsed->samples + 2 * i))) / 32768.0f;
    return out;
}

std::optional<WavFormat> InspectWav(std::span<const std::uint8_t> bytes, std::string* error) {
    const auto parsed = Parse(bytes, error);
    if (!parsed) return std::nullopt;
    return parsed->format;
}

}  // namespace Engine
