// Picture and sound lookup by name, with logged placeholders for anything missing. Files are read
// through AtomicFile: regular files only, opened without blocking (a FIFO there cannot hang the game), capped.
#include "platform/assets/AssetCatalog.h"

#include <string>
#include <system_error>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/OggFile.h"
#include "platform/audio/WavFile.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/registry/Services.h"
#include "platform/storage/AtomicFile.h"

namespace Engine {
namespace {

// Turns asset names into sprites, clips and file paths, and caches sprites and clips, placeholders
// included. Each manifest is read at the first lookup that needs it and not again. Clips load in
// two stages: GetClip inspects the file and creates a lazy clip, then SampleLoader reads and
// decodes the file again when samples are wanted. File names from manifests and callers go through
// Resources::SafeJoin before use. The maps are filled without a lock, which is why calls must stay
// on one thread.
constexpr float kPlaceholderPixels = 128;
constexpr int kPlaceholderRate = 22050;
// Where fonts-dejavu-core puts its faces; a font name not shipped in the assets is looked for here.
constexpr char kSystemFontFolder[] = "/usr/share/fonts/truetype/dejavu";

// A sound file's decoder by its name: Ogg Vorbis for ".ogg" (the music), 16-bit PCM WAV otherwise.
struct SoundCodec {
    std::optional<WavFormat> (*inspect)(std::span<const std::uint8_t>, std::string*);
    std::optional<WavData> (*decode)(std::span<const std::uint8_t>, std::string*);
};

// GetClip and SampleLoader both choose through here, so a file is inspected and decoded as the
// same format. The match is exact: "a.OGG" counts as WAV.
SoundCodec CodecOf(const std::filesystem::path& file) {
    if (file.extension() == ".ogg") return {&InspectOgg, &DecodeOgg};
    return {&InspectWav, &DecodeWav};
}

// Decodes a clip's file again; a file changed or gone since it was checked plays as silence.
AudioClip::Loader SampleLoader(std::string name, std::filesystem::path path, WavFormat format) {
    // Everything is captured by value, because the loader runs after GetClip has returned and its
    // locals are gone.
    return [name = std::move(name), path = std::move(path), format]() -> std::vector<float> {
        std::string error = "cannot be read";
        if (const auto bytes = AtomicFile::Read(path)) {
            const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes->data());
            auto wav = CodecOf(path).decode({begin, bytes->size()}, &error);
            // The clip was created with the channel count and rate found at inspection; samples in
            // another layout would play at the wrong speed or mix up the channels.
            if (wav && wav->channels == format.channels && wav->frequency == format.frequency) {
                // The clip's length was fixed when it was checked: a stream that ends early ends in silence.
                wav->data.resize(static_cast<std::size_t>(format.frames) * static_cast<std::size_t>(format.channels));
                // The samples are a member of a local object, so without the move the return would
                // copy the whole buffer.
                return std::move(wav->data);
            }
            // Data was decoded, so the test that failed was the one on channels or frequency.
            if (wav) error = "its format changed";
        }
        Log::Error("Sound '" + name + "' (" + path.string() + ") couldn't be decoded: " + error + "; playing silence.");
        return {};
    };
}

// Returns just the array under listKey. On failure it returns nullopt and leaves the reason in
// error, worded to follow the manifest's path in the caller's message.
std::optional<Json> ReadManifest(const std::filesystem::path& path, const char* listKey, std::string& error) {
    const auto text = AtomicFile::Read(path, Resources::kMaxTextBytes);
    if (!text) {
        error = "cannot be read";
        return std::nullopt;
    }
    auto json = ParseJson(*text, &error);
    if (!json) return std::nullopt;
    const Json* list = JsonMember(*json, listKey);
    if (!list || !list->is_array()) {
        error = std::string("has no \"") + listKey + "\" list";
        return std::nullopt;
    }
    // Copied because list points into json, which is destroyed on return.
    return Json(*list);
}

}  // namespace

AssetCatalog::AssetCatalog(std::filesystem::path assetsRoot) : _root(std::move(assetsRoot)) {}

std::filesystem::path AssetCatalog::DefaultRoot() { return Resources::Current().roots().assets; }

AssetCatalog& AssetCatalog::Current() {
    if (AssetCatalog* installed = Services::Current().assets) return *installed;
    static AssetCatalog fallback(DefaultRoot());
    return fallback;
}

void AssetCatalog::ReportMissingOnce(const std::string& what) {
    // The full message is the key, so the same text is logged once per catalog, while different
    // bad entries in one manifest are each logged.
    if (_reported.insert(what).second) Log::Error(what);
}

void AssetCatalog::LoadPictureManifest() {
    if (_picturesLoaded) return;
    // Set before reading, so a missing or broken manifest is not read again at every lookup; a
    // corrected file needs a new catalog.
    _picturesLoaded = true;
    const std::filesystem::path path = _root / "pictures" / "manifest.json";
    std::string error;
    const auto list = ReadManifest(path, "pictures", error);
    if (!list) {
        ReportMissingOnce("Picture manifest " + path.string() + " " + error + "; pictures are placeholders.");
        return;
    }
    for (const Json& entry : *list) {
        auto name = ReadJsonString(entry, "name");
        auto file = ReadJsonString(entry, "file");
        auto width = ReadJsonInt(entry, "width");
        auto height = ReadJsonInt(entry, "height");
        // Sizes must be above zero. A bad entry is skipped alone and the rest of the list still
        // loads.
        if (!name || !file || !width || !height || *width <= 0 || *height <= 0) {
            ReportMissingOnce("Picture manifest " + path.string() + " has a bad entry: " + entry.dump());
            continue;
        }
        // emplace does not overwrite, so the first of two entries with the same name wins.
        _pictures.emplace(*name, PictureEntry{*file, {static_cast<float>(*width), static_cast<float>(*height)}});
    }
}

void AssetCatalog::LoadSoundManifest() {
    if (_soundsLoaded) return;
    _soundsLoaded = true;
    const std::filesystem::path path = _root / "sounds" / "manifest.json";
    if (!std::filesystem::exists(path)) return;  // optional: files are then <name>.wav
    std::string error;
    const auto list = ReadManifest(path, "sounds", error);
    if (!list) {
        ReportMissingOnce("Sound manifest " + path.string() + " " + error + ".");
        return;
    }
    for (const Json& entry : *list) {
        auto name = ReadJsonString(entry, "name");
        auto file = ReadJsonString(entry, "file");
        // An incomplete entry is passed over, and GetClip then tries <name>.wav for that clip.
        if (name && file) _soundFiles.emplace(*name, *file);
    }
}

// Asks the manifest and not the sprite cache, so it stays false for a name that GetSprite has
// answered with a placeholder.
bool AssetCatalog::HasSprite(std::string_view name) {
    LoadPictureManifest();
    return _pictures.find(name) != _pictures.end();
}

Sprite AssetCatalog::GetSprite(std::string_view name) {
    if (const auto it = _sprites.find(name); it != _sprites.end()) return it->second;
    LoadPictureManifest();
    Sprite sprite;
    if (const auto it = _pictures.find(name); it != _pictures.end()) {
        sprite = Sprite::Create(std::string(name), it->second.pixelSize);
    } else {
        ReportMissingOnce("Picture '" + std::string(name) + "' not found; using a placeholder.");
        sprite = Sprite::Create(std::string(name), {kPlaceholderPixels, kPlaceholderPixels});
    }
    // Placeholders are stored too, so a name gives the same sprite for as long as the catalog
    // lives.
    _sprites.emplace(std::string(name), sprite);
    return sprite;
}

std::optional<std::filesystem::path> AssetCatalog::PicturePath(std::string_view name) {
    LoadPictureManifest();
    const auto it = _pictures.find(name);
    if (it == _pictures.end()) return std::nullopt;
    // The path is not checked for an existing file; a refused file name also comes back as
    // nullopt.
    return Resources::SafeJoin(_root / "pictures", it->second.file);
}

std::optional<std::filesystem::path> AssetCatalog::FontPath(std::string_view name) const {
    const std::string file = std::string(name) + ".ttf";
    for (const std::filesystem::path& folder : {_root / "fonts", std::filesystem::path(kSystemFontFolder)}) {
        auto path = Resources::SafeJoin(folder, file);
        if (!path) return std::nullopt;  // a name that would leave the folder is refused, and logged, once
        std::error_code error;
        // The error_code overload makes a folder that cannot be examined count as not holding the
        // font, instead of throwing. Results are not cached, so each call looks at the disk.
        if (std::filesystem::is_regular_file(*path, error)) return path;
    }
    return std::nullopt;
}

std::shared_ptr<AudioClip> AssetCatalog::GetClip(std::string_view name) {
    if (const auto it = _clips.find(name); it != _clips.end()) return it->second;
    LoadSoundManifest();
    const auto listed = _soundFiles.find(name);
    const std::string file = listed != _soundFiles.end() ? listed->second : std::string(name) + ".wav";
    std::shared_ptr<AudioClip> clip;
    // Stays as the reason when the file cannot be read; the inspector receives it to replace with
    // its own.
    std::string error = "not found";
    if (const auto path = Resources::SafeJoin(_root / "sounds", file)) {
        // The whole file is read for inspection and the bytes are dropped at the end of this
        // block, so an unplayed clip keeps none of them.
        if (const auto bytes = AtomicFile::Read(*path)) {
            const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes->data());
            // Checked now, decoded when first played: a scene may hold clips it never plays.
            if (const auto format = CodecOf(*path).inspect({begin, bytes->size()}, &error))
                clip = AudioClip::CreateLazy(std::string(name), format->frames, format->channels, format->frequency,
                                             SampleLoader(std::string(name), *path, *format));
        }
    } else {
        error = "refused file name";
    }
    if (!clip) {
        ReportMissingOnce("Sound '" + std::string(name) + "' couldn't be loaded: " + error + "; using silence.");
        // 22050 / 10 gives 2205 frames, a tenth of a second of mono silence at 22050 Hz.
        clip = AudioClip::Create(std::string(name), kPlaceholderRate / 10, 1, kPlaceholderRate);
    }
    // The silent clip is cached as well, so a file added later is not noticed by this catalog.
    _clips.emplace(std::string(name), clip);
    return clip;
}

}  // namespace Engine
