// Packaged text resources, the read-only data folder and the user data folder, each confined to its root.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Resources {
  public:
    struct Roots {
        std::filesystem::path assets;          // packaged resources
        std::filesystem::path dataFolder;      // read-only data shipped with the app (localization files)
        std::filesystem::path userDataFolder;  // written by the app: stores, logs, device id
    };

    explicit Resources(Roots roots);

    // assets: $TILELOOP_ASSETS if set, else the source tree's assets/ folder; the read-only data folder
    // is the assets folder; user data: $XDG_DATA_HOME/tileloop, else $HOME/.local/share/tileloop.
    static Roots DefaultRoots();

    // A resource by name without extension ("stageInfo", "data/stage1"): the first of <name>.json,
    // <name>.txt and <name> under the assets root. nullopt when none exists, the name is refused, the
    // file (through its links) lies outside the root, or it is larger than maxBytes (logged).
    std::optional<std::string> LoadText(std::string_view name, std::size_t maxBytes = kMaxTextBytes) const;
    // A file of the read-only data folder by its full name ("texts.json"), under the same rules.
    std::optional<std::string> ReadDataFile(std::string_view name, std::size_t maxBytes = kMaxDataFileBytes) const;

    // Far above any shipped text resource (a few KiB) or data file (localization tables).
    static constexpr std::size_t kMaxTextBytes = 1u << 20;
    static constexpr std::size_t kMaxDataFileBytes = 8u << 20;

    // Where a file of the user data folder lives; nullopt when the name is refused.
    std::optional<std::filesystem::path> UserDataPath(std::string_view name) const;

    const Roots& roots() const { return _roots; }

    // root / relative, or nullopt with a logged error naming it when relative is empty, absolute, or
    // holds a ".." part, a backslash or a NUL: such a name could leave its root. Every folder access uses it.
    static std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& root, std::string_view relative);

    // The instance the app (or a test fixture) installed; a default-rooted one until then.
    static const Resources& Current();

  private:
    Roots _roots;
};

}  // namespace Engine
