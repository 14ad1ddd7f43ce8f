// Engine preference store: plain JSON file, atomic save, process-wide current instance.
#include "platform/storage/PlayerPrefs.h"

#include "platform/registry/Services.h"

namespace Engine {
namespace {

std::optional<std::string> PlainText(std::string_view bytes, std::string*) { return std::string(bytes); }

}  // namespace

PlayerPrefs::PlayerPrefs(std::filesystem::path file) : PrefsStore(std::move(file), "PlayerPrefs") {
    LoadWithBackup(&PlainText);
}

bool PlayerPrefs::Save() {
    return WriteFile([](std::string jsonText) { return std::optional<std::string>(std::move(jsonText)); });
}

PlayerPrefs* PlayerPrefs::Current() { return Services::Current().playerPrefs; }

}  // namespace Engine
