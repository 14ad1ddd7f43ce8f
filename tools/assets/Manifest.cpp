// Manifest JSON: {"pictures": [{name, file, width, height}]} and {"sounds": [{name, file, sampleRate, channels,
// samples, loop}]}.
#include "Manifest.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace Assets {
namespace {

using nlohmann::json;

// The folder must already exist, as opening an ofstream creates no directories. Any earlier
// manifest there is replaced.
bool WriteJson(const std::string& folder, const json& document, std::string& error) {
    const std::string path = (std::filesystem::path(folder) / kManifestFile).string();
    std::ofstream file(path, std::ios::trunc);
    file << document.dump(2) << '\n';
    // One test covers a failed open too, since writing to an unopened stream sets its failure
    // state.
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Returns a copy of the array under `listKey`. On failure it sets `error` and returns an empty
// array, so callers can loop over the result without a test; on success `error` keeps its earlier
// value.
json ReadJson(const std::string& folder, const char* listKey, std::string& error) {
    const std::string path = (std::filesystem::path(folder) / kManifestFile).string();
    std::ifstream file(path);
    if (!file) {
        error = "cannot open " + path;
        return json::array();
    }
    // The false argument turns parse exceptions off: malformed text comes back as a discarded
    // value, tested next.
    const json document = json::parse(file, nullptr, false);
    // contains() must come before the lookup, because operator[] on a const object requires the
    // key to be present.
    if (document.is_discarded() || !document.is_object() || !document.contains(listKey) ||
        !document[listKey].is_array()) {
        error = path + ": expected an object with the array \"" + listKey + "\"";
        return json::array();
    }
    return document[listKey];
}

}  // namespace

bool WritePictureManifest(const std::string& folder, const std::vector<PictureEntry>& entries, std::string& error) {
    // An explicit array makes an empty list come out as [] and not null, which ReadJson would
    // reject.
    json list = json::array();
    for (const auto& entry : entries)
        list.push_back(
            {{"name", entry.name}, {"file", entry.name + ".png"}, {"width", entry.width}, {"height", entry.height}});
    // The double braces hold a single key and value pair, which the library turns into an object
    // with one member.
    return WriteJson(folder, {{"pictures", list}}, error);
}

// `samples` is the length per channel, which CheckSound multiplies by the channel count.
bool WriteSoundManifest(const std::string& folder, const std::vector<SoundEntry>& entries, std::string& error) {
    json list = json::array();
    for (const auto& entry : entries)
        list.push_back({{"name", entry.name},
                        {"file", entry.file},
                        {"sampleRate", entry.sampleRate},
                        {"channels", entry.channels},
                        {"samples", entry.samples},
                        {"loop", entry.loop}});
    return WriteJson(folder, {{"sounds", list}}, error);
}

// All or nothing: one bad item discards the whole list. The "file" value is not read back, as it
// follows from the name.
std::vector<PictureEntry> ReadPictureManifest(const std::string& folder, std::string& error) {
    std::vector<PictureEntry> entries;
    try {
        // at() throws on a missing key and get() on an incompatible type; both land in the catch
        // below.
        for (const json& item : ReadJson(folder, "pictures", error))
            entries.push_back(
                {item.at("name").get<std::string>(), item.at("width").get<int>(), item.at("height").get<int>()});
    } catch (const json::exception& e) {
        error = std::string("picture manifest: ") + e.what();
        entries.clear();
    }
    return entries;
}

std::vector<SoundEntry> ReadSoundManifest(const std::string& folder, std::string& error) {
    std::vector<SoundEntry> entries;
    try {
        // The length is read as long long, matching the type it is written from.
        for (const json& item : ReadJson(folder, "sounds", error))
            entries.push_back({item.at("name").get<std::string>(), item.at("file").get<std::string>(),
                               item.at("sampleRate").get<int>(),
                               item.at("channels").get<int>(), item.at("samples").get<long long>(),
                               item.at("loop").get<bool>()});
    } catch (const json::exception& e) {
        error = std::string("sound manifest: ") + e.what();
        // Entries read before the bad one are dropped, so a caller never gets a partial list
        // alongside an error.
        entries.clear();
    }
    return entries;
}

}  // namespace Assets
