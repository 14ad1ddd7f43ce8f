// Feeds arbitrary bytes to the picture and sound manifests: every name then answers a sprite, a clip and a
// confined picture path, or a placeholder, and nothing crashes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/assets/AssetCatalog.h"
#include "platform/audio/AudioClip.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"

namespace {

namespace fs = std::filesystem;
// Set once at start-up; each input overwrites the two manifests below it, and the folder goes at
// exit.
fs::path g_root;

// Aborts instead of using assert, so the checks also hold in builds with NDEBUG, and the fuzzer
// records the input.
void Require(bool condition) {
    if (!condition) std::abort();
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the catalog reads them.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The names the manifest lists (bounded), plus some it may not.
std::vector<std::string> NamesToAsk(std::string_view text) {
    std::vector<std::string> names{"tile", "", "../x", "missing"};
    if (const auto json = Engine::ParseJson(text)) {
        for (const char* list : {"pictures", "sounds"}) {
            const Engine::Json* entries = Engine::JsonMember(*json, list);
            if (!entries || !entries->is_array()) continue;
            for (const Engine::Json& entry : *entries) {
                if (const auto name = Engine::ReadJsonString(entry, "name")) names.push_back(*name);
                // Four fixed names plus at most 13 listed ones: the return comes at 17, which
                // bounds the work for one input.
                if (names.size() > 16) return names;
            }
        }
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsole(false);
    // Shared memory is preferred because every input writes two files; the process id keeps
    // parallel runs apart.
    const fs::path folder = fs::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    g_root = folder / ("tileloop-manifest-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(g_root / "pictures");
    fs::create_directories(g_root / "sounds");
    // g_root was constructed before this registration, so the handler runs before it is destroyed.
    std::atexit([] { fs::remove_all(g_root); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    WriteFile(g_root / "pictures" / "manifest.json", text);
    WriteFile(g_root / "sounds" / "manifest.json", text);
    // A new catalog for each input, so no earlier manifest can affect the answers.
    Engine::AssetCatalog catalog(g_root);
    for (const std::string& name : NamesToAsk(text)) {
        const Engine::Sprite sprite = catalog.GetSprite(name);
        // Asking twice must give the same picture, placeholder or not.
        Require(catalog.GetSprite(name).name() == sprite.name());
        if (const auto path = catalog.PicturePath(name)) {
            // The comparison is by path text alone. A path beside the pictures folder would come
            // out as "../x", and its first part gives it away.
            const fs::path relative = path->lexically_relative(g_root / "pictures");
            Require(!relative.empty() && *relative.begin() != "..");
        }
        const auto clip = catalog.GetClip(name);
        // Unknown names must also yield a clip with at least one channel, never null.
        Require(clip && clip->channels() >= 1);
    }
    return 0;
}
