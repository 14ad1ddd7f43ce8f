// The manifests beside the pictures and sounds: what the game loads by name, with sizes and formats.
#pragma once

#include <string>
#include <vector>

namespace Assets {

struct PictureEntry {
    std::string name;
    int width = 0;
    int height = 0;
};

struct SoundEntry {
    std::string name;
    std::string file;  // "<name>.wav", or "<name>.ogg" for music (Ogg Vorbis)
    int sampleRate = 0;
    int channels = 0;
    long long samples = 0;  // frames per channel
    bool loop = false;
};

inline constexpr const char* kManifestFile = "manifest.json";

bool WritePictureManifest(const std::string& folder, const std::vector<PictureEntry>& entries, std::string& error);
bool WriteSoundManifest(const std::string& folder, const std::vector<SoundEntry>& entries, std::string& error);
// Empty with a message when the file is missing or malformed.
std::vector<PictureEntry> ReadPictureManifest(const std::string& folder, std::string& error);
std::vector<SoundEntry> ReadSoundManifest(const std::string& folder, std::string& error);

}  // namespace Assets
