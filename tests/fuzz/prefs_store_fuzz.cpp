// Feeds arbitrary bytes as a store's file and its backup (split at the first NUL) to both preference stores:
// loading never crashes, damaged copies are set aside rather than lost, and what loads saves and loads again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
fs::path g_folder;

void Require(bool condition) {
    if (!condition) std::abort();
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every byte string the folder holds, whatever the files are called now.
std::multiset<std::string> Contents() {
    std::multiset<std::string> out;
    for (const auto& entry : fs::directory_iterator(g_folder))
        if (entry.path().extension() != ".key") out.insert(Engine::AtomicFile::Read(entry.path()).value_or("?"));
    return out;
}

template <class Store, class... Key>
void Check(std::string_view file, std::string_view backup, Key... key) {
    fs::remove_all(g_folder);
    fs::create_directories(g_folder);
    const fs::path path = g_folder / "prefs.json";
    WriteFile(path, file);
    WriteFile(Engine::AtomicFile::BackupPath(path), backup);
    const std::multiset<std::string> before = Contents();
    Store store(path, key...);
    Require(Contents() == before);  // loading renames at most; nothing is lost or changed

    store.SetString("fuzz.marker", "1");
    if constexpr (std::is_same_v<Store, Engine::PlayerPrefs>)
        Require(store.Save());
    else
        Require(store.Flush());
    const Store again(path, key...);
    Require(again.GetString("fuzz.marker") == "1");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsole(false);
    const fs::path base = fs::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    g_folder = base / ("tileloop-prefs-store-fuzz-" + std::to_string(::getpid()));
    std::atexit([] { fs::remove_all(g_folder); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view file = input.substr(0, split);
    const std::string_view backup = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    Check<Engine::PlayerPrefs>(file, backup);
    Check<Engine::FileBackedPrefs>(file, backup, Engine::FileBackedPrefs::ParseKey(std::string(64, 'a')));
    return 0;
}
