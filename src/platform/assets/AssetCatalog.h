// Pictures and sound clips by name, from the packaged assets folder; missing assets become placeholders.
//
// Pictures: assets/pictures/manifest.json lists {"name", "file", "width", "height"} per picture.
// Sounds:   assets/sounds/<file>: ".ogg" Ogg Vorbis (what tools/assets makes), else WAV (PCM16), mono or
//           stereo; assets/sounds/manifest.json maps a clip name to its file when present, otherwise the
//           file is <name>.wav.
// A missing manifest, name or file is logged as an error once per name; pictures then come back as
// a 128x128 placeholder named after the request, clips as a short silent clip, so nothing crashes.
// A clip's file is checked when the clip is asked for and decoded when its samples are first needed
// (AudioClip::CreateLazy), so scenes holding clips they never play hold no samples.
// Main thread only; results are cached for the life of the catalog.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/ui/Sprite.h"

namespace Engine {

class AudioClip;

class AssetCatalog {
  public:
    // assetsRoot holds pictures/ and sounds/.
    explicit AssetCatalog(std::filesystem::path assetsRoot);

    // The assets root of Resources::Current().
    static std::filesystem::path DefaultRoot();

    Sprite GetSprite(std::string_view name);
    std::shared_ptr<AudioClip> GetClip(std::string_view name);
    bool HasSprite(std::string_view name);  // listed in the manifest

    // The PNG file of a listed picture, for the renderer; nullopt for placeholders and unknown names.
    std::optional<std::filesystem::path> PicturePath(std::string_view name);

    // The file of the font face `name` (a TrueType file's name without ".ttf"): the assets' fonts/
    // folder first, then the system's DejaVu folder; nullopt when neither holds it.
    std::optional<std::filesystem::path> FontPath(std::string_view name) const;

    const std::filesystem::path& root() const { return _root; }

    // The catalog the app (or a test fixture) installed; one on DefaultRoot() until then.
    static AssetCatalog& Current();

  private:
    struct PictureEntry {
        std::string file;
        Vec2 pixelSize;
    };
    void LoadPictureManifest();
    void LoadSoundManifest();
    void ReportMissingOnce(const std::string& what);

    std::filesystem::path _root;
    bool _picturesLoaded = false;
    bool _soundsLoaded = false;
    std::map<std::string, PictureEntry, std::less<>> _pictures;
    std::map<std::string, std::string, std::less<>> _soundFiles;  // clip name -> file name
    std::map<std::string, Sprite, std::less<>> _sprites;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> _clips;
    std::set<std::string, std::less<>> _reported;
};

}  // namespace Engine
