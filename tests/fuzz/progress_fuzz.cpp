// Feeds arbitrary stored progress to the game's loader: the saved string, then after a newline its digest.
// Whatever is stored, the player ends with a usable record (level 1 or more) and nothing crashes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "game/progress/DataSaveModule.h"
#include "game/progress/GameManager.h"
#include "platform/log/Log.h"
#include "platform/registry/Services.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

std::filesystem::path g_file;

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsole(false);
    // In memory: every load may save, and a disk would make each run wait for its sync.
    const std::filesystem::path folder = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    g_file = folder / ("tileloop-progress-fuzz-" + std::to_string(::getpid())) / "PlayerPrefs.json";
    std::atexit([] { std::filesystem::remove_all(g_file.parent_path()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view raw = input.substr(0, newline);
    const std::string_view digest = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    // The record's own form: whatever reads must write back to text that reads the same.
    if (const auto record = Game::DataSaveModule::FromJson(raw)) {
        const auto again = Game::DataSaveModule::FromJson(record.value->ToJson());
        Require(again && again.value->ToJson() == record.value->ToJson());
    }

    std::filesystem::remove_all(g_file.parent_path());
    auto prefs = std::make_unique<Engine::PlayerPrefs>(g_file);
    prefs->SetString(Game::kSaveDataKey, raw);
    prefs->SetString(Game::kSaveHashKey, digest);
    Engine::Services services = Engine::Services::Current();
    services.playerPrefs = prefs.get();
    const Engine::ServicesScope scope(services);
    Game::GameManager::dataSave = {};
    Game::GameManager::LoadDataSave();
    Require(Game::GameManager::dataSave.levelMax.GetValue() >= 1);
    Require(Game::GameManager::dataSave.openGameCount >= 0);
    // What was saved loads again as the same progress: its digest matches, so nothing is taken back.
    const Game::DataSaveModule saved = Game::GameManager::dataSave;
    Game::GameManager::dataSave = {};
    Game::GameManager::LoadDataSave();
    Require(Game::GameManager::dataSave.levelMax.GetValue() == saved.levelMax.GetValue());
    Require(Game::GameManager::dataSave.date == saved.date);
    return 0;
}
