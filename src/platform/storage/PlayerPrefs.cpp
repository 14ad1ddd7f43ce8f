// Engine preference store: plain JSON file, atomic save, process-wide current instance.
#include "platform/storage/PlayerPrefs.h"

#include <atomic>

namespace Engine {
namespace {

std::atomic<PlayerPrefs*> g_current{nullptr};

std::optional<std::string> PlainText(std::string_view bytes, std::string*) { return std::string(bytes); }

}  // namespace

PlayerPrefs::PlayerPrefs(std::filesystem::path file) : PrefsStore(std::move(file), "PlayerPrefs") {
    LoadWithBackup(&PlainText);
}

PlayerPrefs::~PlayerPrefs() {
    PlayerPrefs* self = this;
    g_current.compare_exchange_strong(self, nullptr);
}

bool PlayerPrefs::Save() {
    return WriteFile([](std::string jsonText) { return std::optional<std::string>(std::move(jsonText)); });
}

PlayerPrefs* PlayerPrefs::Current() { return g_current.load(); }
void PlayerPrefs::SetCurrent(PlayerPrefs* prefs) { g_current.store(prefs); }

}  // namespace Engine
