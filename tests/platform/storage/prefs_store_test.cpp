// [PrefsStore] The file form: which texts load, what they load as, and that writing reads back the same.
#include "platform/storage/PrefsStore.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::PrefsStore;

TEST(PrefsStoreFileForm, ReadsTopLevelMembersAndRefusesEverythingElse) {
    Engine::Log::SetConsole(false);
    const struct {
        std::string text;
        std::optional<PrefsStore::Values> values;  // nullopt: refused
    } cases[] = {
        {"{}", PrefsStore::Values{}},
        {R"({"a": 1, "b": -2147483648, "c": 2147483647, "d": 0.5, "e": true, "f": "x"})",
         PrefsStore::Values{
             {"a", 1}, {"b", -2147483647 - 1}, {"c", 2147483647}, {"d", 0.5f}, {"e", true}, {"f", std::string("x")}}},
        // Out of range, null and containers are skipped; what is inside a container never becomes a key.
        {R"({"big": 2147483648, "low": -2147483649, "huge": 1e300, "n": null, "o": {"x": 1}, "l": [1, {"y": 2}],
             "ok": 3})",
         PrefsStore::Values{{"ok", 3}}},
        // The later member wins, usable or not.
        {R"({"k": 1, "k": "two"})", PrefsStore::Values{{"k", std::string("two")}}},
        {R"({"k": 1, "k": null})", PrefsStore::Values{}},
        {"", std::nullopt},
        {"[1, 2]", std::nullopt},
        {"\"text\"", std::nullopt},
        {"5", std::nullopt},
        {"null", std::nullopt},
        {R"({"a": 1} trailing)", std::nullopt},
        {R"({"a": 1)", std::nullopt},
        {"{\"deep\": " + std::string(64, '[') + std::string(64, ']') + "}", std::nullopt},
        {"{\"deep\": " + std::string(63, '[') + std::string(63, ']') + "}", PrefsStore::Values{}},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto values = PrefsStore::ValuesFromJsonText(c.text, &error);
        EXPECT_EQ(values, c.values) << c.text;
        EXPECT_EQ(error.empty(), c.values.has_value()) << c.text << ": " << error;
    }
    Engine::Log::SetConsole(true);
}

TEST(PrefsStoreFileForm, WritesSortedKeysThatReadBackTheSame) {
    const PrefsStore::Values values{{"z", 1}, {"a", 2.0f}, {"m", std::string("t\"\n")}, {"b", false}};
    const std::string text = PrefsStore::ValuesToJsonText(values);
    EXPECT_EQ(text, "{\n\t\"a\": 2.0,\n\t\"b\": false,\n\t\"m\": \"t\\\"\\n\",\n\t\"z\": 1\n}");
    EXPECT_EQ(PrefsStore::ValuesFromJsonText(text, nullptr), values);
}

}  // namespace
