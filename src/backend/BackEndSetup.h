// The back-end client's authored values and its place in the managers bundle.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/Resources.h"

namespace Engine {
class Object;
}

namespace Korvo {

// The packaged record "BackEndSettings" (assets/BackEndSettings.json): {"gameID": "...", "serverURL": "..."}.
// In development builds a file of the same name in the user data folder replaces it, so a developer
// points the game at a local back-end without touching the shipped assets.
inline constexpr std::string_view kBackEndRecordName = "BackEndSettings";

struct BackEndRecord {
    std::string gameID;
    std::string serverURL;  // empty: no back-end
};

// The record from JSON text; nullopt with *error naming the field or fault.
std::optional<BackEndRecord> ParseBackEndRecord(std::string_view text, std::string* error);
// The record in force; a missing one is no back-end, a broken one is logged and also no back-end.
BackEndRecord LoadBackEndRecord(const Engine::Resources& resources, bool developmentBuild);

// Adds the social-account holder and the back-end client, with the record's values, under the bundle.
void AddBackEndManagers(Engine::Object& bundleRoot);

}  // namespace Korvo
