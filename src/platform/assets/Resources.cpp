// Resource lookup by name, confined folder joins and the default folder roots.
#include "platform/assets/Resources.h"

#include "platform/log/Log.h"
#include "platform/registry/Services.h"
#include "platform/storage/AtomicFile.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <utility>

#ifndef TILELOOP_SOURCE_ASSETS
// Turns names into paths below three roots and reads text from two of them. A name first passes a
// check of its text alone (SafeJoin); LoadText and ReadDataFile then resolve links on disk before
// AtomicFile reads with a size cap. UserDataPath stops after the first check, so it also works for
// a file that doesn't exist yet. The macro is the assets folder used when neither the build nor
// TILELOOP_ASSETS names one.
#define TILELOOP_SOURCE_ASSETS "assets"
#endif

namespace Engine {
namespace fs = std::filesystem;
namespace {

const char* RefusalReason(std::string_view relative) {
    if (relative.empty()) return "empty name";
    if (relative.find('\0') != std::string_view::npos) return "NUL in name";
    if (relative.find('\\') != std::string_view::npos) return "backslash in name";
    if (relative.front() == '/') return "absolute path";
    // Compares whole parts between slashes: "a/../b" is refused at its second part, while "a..b"
    // is a single part and passes. When no slash is left, min turns npos into the end of the name,
    // and the next start ends the loop.
    for (std::size_t start = 0; start <= relative.size();) {
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        if (relative.substr(start, end - start) == "..") return "\"..\" in name";
        start = end + 1;
    }
    return nullptr;
}

bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// True when path, with every link resolved, lies inside root (resolved too): a link in the assets may point
// elsewhere inside them, never out.
bool StaysInside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    const fs::path realRoot = fs::canonical(root, ec);
    if (ec) return false;
    // canonical fails for a path that doesn't exist, so a dangling link counts as outside.
    const fs::path real = fs::canonical(path, ec);
    if (ec) return false;
    // Compares path parts, not characters: with root /x/assets, the path /x/assets2/a differs at
    // the second part and is refused, though its text begins the same.
    return std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end()).first == realRoot.end();
}

std::optional<std::string> ReadInside(const fs::path& root, const fs::path& path, std::string_view name,
                                      std::size_t maxBytes) {
    if (!StaysInside(root, path)) {
        Log::Error("Resources: refused name \"" + Log::Escape(name) + "\": it leads outside its folder");
        return std::nullopt;
    }
    return AtomicFile::Read(path, maxBytes);
}

std::string EnvOr(const char* name, std::string fallback) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset.
    return value && *value ? std::string(value) : std::move(fallback);
}

}  // namespace

Resources::Resources(Roots roots) : _roots(std::move(roots)) {}

Resources::Roots Resources::DefaultRoots() {
    const fs::path assets = EnvOr("TILELOOP_ASSETS", TILELOOP_SOURCE_ASSETS);
    fs::path userData = EnvOr("XDG_DATA_HOME", "");
    if (userData.empty()) userData = fs::path(EnvOr("HOME", ".")) / ".local" / "share";
    return {assets, assets, userData / "tileloop"};
}

std::optional<fs::path> Resources::SafeJoin(const fs::path& root, std::string_view relative) {
    if (const char* reason = RefusalReason(relative)) {
        Log::Error("Resources: refused name \"" + Log::Escape(relative) + "\": " + reason);
        return std::nullopt;
    }
    return root / fs::path(std::string(relative));
}

std::optional<std::string> Resources::LoadText(std::string_view name, std::size_t maxBytes) const {
    const std::optional<fs::path> base = SafeJoin(_roots.assets, name);
    if (!base) return std::nullopt;
    for (const char* extension : {".json", ".txt", ""}) {
        fs::path candidate = *base;
        // += appends to the text without a separator, so "data/stage1" becomes "data/stage1.json",
        // and a dot already in the name is kept.
        candidate += extension;
        // The first existing file decides: if it is refused or too large, the remaining extensions
        // aren't tried.
        if (IsFile(candidate)) return ReadInside(_roots.assets, candidate, name, maxBytes);
    }
    return std::nullopt;
}

std::optional<std::string> Resources::ReadDataFile(std::string_view name, std::size_t maxBytes) const {
    const std::optional<fs::path> path = SafeJoin(_roots.dataFolder, name);
    if (!path) return std::nullopt;
    std::error_code ec;
    // symlink_status doesn't follow links, so an absent file returns quietly, while a dangling
    // link goes on to ReadInside and is refused with a log line.
    if (!fs::exists(fs::symlink_status(*path, ec))) return std::nullopt;
    return ReadInside(_roots.dataFolder, *path, name, maxBytes);
}

std::optional<fs::path> Resources::UserDataPath(std::string_view name) const {
    return SafeJoin(_roots.userDataFolder, name);
}

const Resources& Resources::Current() {
    if (const Resources* current = Services::Current().resources) return *current;
    // Built on the first call that finds nothing installed; the environment is read then and not
    // again.
    static const Resources fallback(DefaultRoots());
    return fallback;
}

}  // namespace Engine
