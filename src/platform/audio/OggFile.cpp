// Ogg Vorbis through stb_vorbis's memory reader (its code is compiled in platform/audio/StbVorbis.c).
#include "platform/audio/OggFile.h"

#include <climits>
#include <memory>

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

struct Opened {
    Vorbis vorbis;
    WavFormat format;
};

std::optional<Opened> Open(std::span<const std::uint8_t> bytes, std::string* error) {
    const auto fail = [error](std::string why) -> std::optional<Opened> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return fail("not an Ogg Vorbis file");
    int code = 0;
    Vorbis vorbis(stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr));
    if (!vorbis) return fail("not an Ogg Vorbis file (stb_vorbis error " + std::to_string(code) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels < 1 || info.channels > 2) return fail("only mono and stereo are played");
    if (info.sample_rate < 8000 || info.sample_rate > 192000) return fail("unplayable sample rate");
    const unsigned frames = stb_vorbis_stream_length_in_samples(vorbis.get());
    if (frames == 0) return fail("no samples");
    if (frames > static_cast<unsigned>(kMaxOggFrames)) return fail("longer than ten minutes");
    return Opened{std::move(vorbis), {info.channels, static_cast<int>(info.sample_rate), static_cast<int>(frames)}};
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
        const int got = stb_vorbis_get_samples_float_interleaved(
            opened->vorbis.get(), format.channels, wav.data.data() + frames * format.channels, left);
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
