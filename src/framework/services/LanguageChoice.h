// Which language the texts start in: the player's kept choice, else the one the settings name, else the
// system's (the locale variables at a first start), else the base texts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo {

// The preference (engine store) that keeps the player's language; "base" for the base texts.
inline constexpr std::string_view kLanguagePrefKey = "Korvo.language";
inline constexpr std::string_view kBaseLanguage = "base";

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The system's language among `available` (codes such as "es", "de"): the first of LC_ALL, LC_MESSAGES
// and LANG that is set names the locale ("de_DE.UTF-8" is "de"; "C" and "POSIX" name none), and when it
// names no available language the colon-separated list in LANGUAGE is tried in order. kBaseLanguage when
// nothing matches.
std::string LanguageFromLocale(const EnvironmentLookup& environment, const std::vector<std::string>& available);

// The language to load: `kept` (the player's choice) when it is available or the base, else `configured`
// when the settings name an available language other than the base (their default), else the system's.
std::string ChooseLanguage(const std::optional<std::string>& kept, std::string_view configured,
                           const EnvironmentLookup& environment, const std::vector<std::string>& available);

// The process environment.
std::optional<std::string> ProcessEnvironment(const char* name);

}  // namespace Korvo
