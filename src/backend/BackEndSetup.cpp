// Reading the back-end record and creating the back-end objects.
#include "backend/BackEndSetup.h"

#include <fstream>
#include <sstream>

#include "backend/BackEndManager.h"
#include "backend/FacebookManager.h"
#include "platform/app/Application.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/objects/Object.h"
#include "platform/world/World.h"

namespace Korvo {
namespace {

// Finds the back-end record and hands its values to a new back-end client. AddBackEndManagers asks
// LoadBackEndRecord for the record, which picks a text from the user data folder or the packaged
// assets and gives it to ParseBackEndRecord. A missing or refused text ends as an empty record, so
// both objects are created either way.
constexpr std::string_view kErrorPrefix = "BackEndSettings: ";
constexpr std::size_t kMaxRecordBytes = std::size_t{64} * 1024;

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    // An oversized file is not read; blanks one byte past the bound stand in for it, so
    // ParseBackEndRecord refuses it by size and the usual error is logged.
    if (std::filesystem::file_size(path, error) > kMaxRecordBytes) return std::string(kMaxRecordBytes + 1, ' ');
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::optional<BackEndRecord> ParseBackEndRecord(std::string_view text, std::string* error) {
    auto fail = [error](const std::string& why) -> std::optional<BackEndRecord> {
        if (error) *error = std::string(kErrorPrefix) + why;
        return std::nullopt;
    };
    if (text.size() > kMaxRecordBytes) return fail("larger than " + std::to_string(kMaxRecordBytes) + " bytes");
    std::string parseError;
    const std::optional<Engine::Json> json = Engine::ParseJson(text, &parseError);
    if (!json) return fail("not JSON (" + parseError + ")");
    if (!json->is_object()) return fail("must be a JSON object");
    BackEndRecord record;
    for (auto [key, target] : {std::pair{"gameID", &record.gameID}, std::pair{"serverURL", &record.serverURL}}) {
        // An absent field is no error and stays empty: {"gameID": "a"} parses with an empty
        // serverURL. A field that is present but not a string fails the whole record.
        if (!Engine::JsonMember(*json, key)) continue;
        std::optional<std::string> value = Engine::ReadJsonString(*json, key);
        if (!value) return fail(std::string("field \"") + key + "\" must be a string");
        *target = std::move(*value);
    }
    return record;
}

BackEndRecord LoadBackEndRecord(const Engine::Resources& resources, bool developmentBuild) {
    std::optional<std::string> text;
    std::string source = "assets";
    if (developmentBuild) {
        if (const auto path = resources.UserDataPath(std::string(kBackEndRecordName) + ".json")) {
            text = ReadSmallFile(*path);
            source = path->string();
        }
    }
    // The assets are tried only when no user file was read. A user file that is broken or too
    // large still counts as found, so it leads to the empty record and not to the packaged one.
    if (!text) text = resources.LoadText(kBackEndRecordName);
    if (!text) return {};
    std::string error;
    std::optional<BackEndRecord> record = ParseBackEndRecord(*text, &error);
    if (!record) {
        Engine::Log::Error(error + " (" + source + "); the score back-end stays idle");
        return {};
    }
    return *record;
}

void AddBackEndManagers(Engine::Object& bundleRoot) {
    Engine::World& world = bundleRoot.world();
    world.CreateObject("FacebookManager", &bundleRoot).AddComponent<FacebookManager>();
    const BackEndRecord record =
        LoadBackEndRecord(Engine::Resources::Current(), Engine::Application::Current().isDevelopmentBuild());
    auto& backEnd = world.CreateObject("BackEndManager", &bundleRoot).AddComponent<BackEndManager>();
    backEnd.gameID = record.gameID;
    backEnd.serverURL = record.serverURL;
}

}  // namespace Korvo
