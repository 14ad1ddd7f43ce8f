// Ogg Vorbis through stb_vorbis's memory reader (its code is compiled in platform/audio/StbVorbis.c).
#include "platform/audio/OggFile.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace Engine {
namespace {

struct Closer {
    void operator()(stb_vorbis* vorbis) const { stb_vorbis_close(vorbis); }
};
using Vorbis = std::unique_ptr<stb_vorbis, Closer>;

// All of stb_vorbis's memory comes from this arena: it then never calls malloc, which it leaks on some broken
// streams (a failed open keeps its temporary buffer), and a stream asking for more is refused. The shipped
// sounds need about a tenth of it.
constexpr int kArenaBytes = 2 * 1024 * 1024;

struct Opened {
    std::unique_ptr<char[]> arena;  // outlives `vorbis`, which points into it
    Vorbis vorbis;
    WavFormat format;
};

std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The stream's second packet (the comment header) as stb_vorbis reads it: Ogg pages from the start, their
// lacing values joined into packets, a page's data wholly inside the file. nullopt when the pages do not
// hold two whole packets.
std::optional<std::vector<std::uint8_t>> SecondPacket(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kPageHead = 27;  // "OggS", version, flags, granule, serial, sequence, CRC, segments
    std::vector<std::uint8_t> packet;
    int packetsEnded = 0;
    std::size_t at = 0;
    while (at + kPageHead <= bytes.size()) {
        if (bytes[at] != 'O' || bytes[at + 1] != 'g' || bytes[at + 2] != 'g' || bytes[at + 3] != 'S')
            return std::nullopt;
        const std::size_t segments = bytes[at + 26];
        std::size_t data = at + kPageHead + segments;
        if (data > bytes.size()) return std::nullopt;
        for (std::size_t s = 0; s < segments; ++s) {
            const std::size_t lace = bytes[at + kPageHead + s];
            if (data + lace > bytes.size()) return std::nullopt;
            if (packetsEnded == 1) packet.insert(packet.end(), bytes.begin() + data, bytes.begin() + data + lace);
            data += lace;
            if (lace < 255 && ++packetsEnded == 2) return packet;
        }
        at = data;
    }
    return std::nullopt;
}

// This stb_vorbis trusts the comment header's lengths: one near 2^31 overflows its allocation and it writes
// past it. So the comment header is read first, from the same packet stb_vorbis will read, and every length
// in it must fit what is left of that packet.
bool CommentLengthsFit(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kMarker[] = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    const std::optional<std::vector<std::uint8_t>> comments = SecondPacket(bytes);
    if (!comments || comments->size() < sizeof(kMarker) ||
        !std::equal(std::begin(kMarker), std::end(kMarker), comments->begin()))
        return false;
    const std::span<const std::uint8_t> packet(*comments);
    std::size_t at = sizeof(kMarker);
    const auto length = [&](std::uint64_t& value) {
        if (at + 4 > packet.size()) return false;
        value = Le32(packet, at);
        at += 4;
        return value <= packet.size() - at;
    };
    std::uint64_t vendor = 0;
    std::uint64_t count = 0;
    if (!length(vendor)) return false;
    at += vendor;
    if (!length(count) || count > (packet.size() - at) / 4) return false;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t comment = 0;
        if (!length(comment)) return false;
        at += comment;
    }
    return true;
}

std::optional<Opened> Open(std::span<const std::uint8_t> bytes, std::string* error) {
    const auto fail = [error](std::string why) -> std::optional<Opened> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return fail("not an Ogg Vorbis file");
    if (!CommentLengthsFit(bytes)) return fail("its comment header is broken");
    int code = 0;
    std::unique_ptr<char[]> arena(new char[kArenaBytes]);  // left unset: stb_vorbis writes before it reads
    const stb_vorbis_alloc alloc{arena.get(), kArenaBytes};
    Vorbis vorbis(stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, &alloc));
    if (!vorbis) return fail("not an Ogg Vorbis file (stb_vorbis error " + std::to_string(code) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels < 1 || info.channels > 2) return fail("only mono and stereo are played");
    if (info.sample_rate < 8000 || info.sample_rate > 192000) return fail("unplayable sample rate");
    const unsigned frames = stb_vorbis_stream_length_in_samples(vorbis.get());
    if (frames == 0) return fail("no samples");
    if (frames > static_cast<unsigned>(kMaxOggFrames)) return fail("longer than ten minutes");
    return Opened{std::move(arena),
                  std::move(vorbis),
                  {info.channels, static_cast<int>(info.sample_rate), static_cast<int>(frames)}};
}

}  // namespace

std::optional<WavFormat> InspectOgg(std::span<const std::uint8_t> bytes, std::string* error) {
    std::optional<Opened> opened = Open(bytes, error);
    if (!opened) return std::nullopt;
    return opened->format;
}

std::optional<WavData> DecodeOgg(std::span<const std::uint8_t> bytes, std::string* error) {
    std::optional<Opened> opened = Open(bytes, error);
    if (!opened) return std::nullopt;
    const WavFormat format = opened->format;
    WavData wav;
    wav.channels = format.channels;
    wav.frequency = format.frequency;
    wav.data.resize(static_cast<std::size_t>(format.frames) * static_cast<std::size_t>(format.channels));
    std::size_t frames = 0;
    while (frames < static_cast<std::size_t>(format.frames)) {
        const int left = static_cast<int>((static_cast<std::size_t>(format.frames) - frames) * format.channels);
        const int got = stb_vorbis_get_samples_float_interleaved(opened->vorbis.get(), format.channels,
                                                                 wav.data.data() + frames * format.channels, left);
        if (got <= 0) break;
        frames += static_cast<std::size_t>(got);
    }
    if (frames == 0) {
        if (error) *error = "no samples could be decoded";
        return std::nullopt;
    }
    wav.data.resize(frames * static_cast<std::size_t>(format.channels));  // a stream cut short keeps what it has
    return wav;
}

}  // namespace Engine
