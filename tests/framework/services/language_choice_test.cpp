// [LanguageChoice] The starting language: the kept choice, the settings' language, the locale variables in
// their order, English otherwise.
#include "framework/services/LanguageChoice.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Environment = std::map<std::string, std::string>;

// Checks how the starting language is picked, using made-up environments in place of the real one.
// This helper turns a map into the lookup function that the tested calls expect: it keeps its own
// copy, so a temporary map may be passed, and it answers nullopt for a missing name, which stays
// distinct from an empty value. One test covers the locale variables alone, the other the kept
// choice and the settings that come before them.
Korvo::EnvironmentLookup Lookup(const Environment& environment) {
    return [environment](const char* name) -> std::optional<std::string> {
        const auto it = environment.find(name);
        return it == environment.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}

// "base" stands for the English texts, so no "en" is listed.
const std::vector<std::string> kAvailable{"base", "es", "de"};

TEST(LanguageChoice, TheLocaleVariablesInTheirOrder) {
    struct Case {
        const char* name;
        Environment environment;
        const char* expected;
    };
    // For LANGUAGE "fr:de:es" the entry fr is not available, so the next one, de, wins.
    // "DE_de@euro" is reduced to its language part in lower case, also de.
    const Case cases[] = {
        {"nothing set", {}, "base"},
        {"LANG", {{"LANG", "de_DE.UTF-8"}}, "de"},
        {"LC_MESSAGES over LANG", {{"LC_MESSAGES", "es_ES.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "es"},
        {"LC_ALL over both", {{"LC_ALL", "de_AT"}, {"LC_MESSAGES", "es_ES"}, {"LANG", "es_ES"}}, "de"},
        {"an empty LC_ALL is unset", {{"LC_ALL", ""}, {"LANG", "es_MX.utf8"}}, "es"},
        {"C names none: LANGUAGE's list", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "fr:de:es"}}, "de"},
        {"a locale without texts: LANGUAGE", {{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "es"}}, "es"},
        {"no match anywhere", {{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "fr:it"}}, "base"},
        {"upper case and a modifier", {{"LANG", "DE_de@euro"}}, "de"},
        {"English is the base texts", {{"LANG", "en_GB.UTF-8"}}, "base"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Korvo::LanguageFromLocale(Lookup(c.environment), kAvailable), c.expected) << c.name;
}

TEST(LanguageChoice, TheKeptChoiceThenTheSettingsThenTheSystem) {
    const auto german = Lookup({{"LANG", "de_DE.UTF-8"}});
    EXPECT_EQ(Korvo::ChooseLanguage("es", "base", german, kAvailable), "es");
    EXPECT_EQ(Korvo::ChooseLanguage("base", "es", german, kAvailable), "base");  // the player chose English
    EXPECT_EQ(Korvo::ChooseLanguage("xx", "es", german, kAvailable), "es");      // a kept code the file lost
    // "base" in the settings counts as no preference, so the system's German is used; a kept
    // "base" above does decide.
    EXPECT_EQ(Korvo::ChooseLanguage(std::nullopt, "base", german, kAvailable), "de");
    EXPECT_EQ(Korvo::ChooseLanguage(std::nullopt, "", Lookup({}), kAvailable), "base");
}

}  // namespace
