// Reads the settings record from the packaged resource "DravelSettings", or from JSON text.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/settings/KorvoSettings.h"
#include "platform/assets/Resources.h"

namespace Korvo {

// The resource name and the error for a missing record; the start-up controller logs the error and
// quits with exit code -1.
inline constexpr std::string_view kSettingsResourceName = "DravelSettings";
inline constexpr std::string_view kSettingsNotFoundError = "Dravel Settings not found!";

struct SettingsLoadResult {
    std::shared_ptr<const KorvoSettings> settings;  // null exactly when error is set
    std::string error;  // kSettingsNotFoundError, or a text naming the field or fault of the record

    explicit operator bool() const { return settings != nullptr; }
};

// Parses a record. Keys are the field names; a key left out keeps its default; a sub-record that is
// present starts from the sub-record's defaults. A value of the wrong type, an integer out of range or
// an unknown enum member fails the whole record with an error naming the field (for example
// "Dravel Settings: field \"rateSettings.afterNumLaunches\" must be an integer"): the app never runs on
// half a record. Unknown keys are logged as warnings and skipped. Never throws; logs nothing else, and
// never logs a value, so keys and secrets stay out of the log.
SettingsLoadResult ParseKorvoSettings(std::string_view jsonText);

// ParseKorvoSettings on the resource "DravelSettings"; kSettingsNotFoundError when there is none.
SettingsLoadResult LoadKorvoSettings(const Engine::Resources& resources = Engine::Resources::Current());

}  // namespace Korvo
