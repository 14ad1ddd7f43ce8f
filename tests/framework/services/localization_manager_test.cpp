// Localization: loading from a file or an address, fallbacks, failures, fonts and the label component.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "framework/services/LocalizationManager.h"
#include "framework/services/LocalizedText.h"
#include "platform/assets/Resources.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/registry/Services.h"
#include "platform/ui/Text.h"
#include "support/LoopbackServer.h"
#include "support/SwapService.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

using Korvo::LocalizationManager;

// Each key covers one case: "play" has two entries for the same language, "menu" has a translation
// in another language only, and "levels" has no localized_values at all, which the loader must
// accept.
constexpr char kTexts[] = R"({"base_language": "en", "items": [
  {"key": "play", "base_value": "PLAY", "localized_values": [{"language": "es", "value": "JUGAR"},
                                                             {"language": "es", "value": "second es"}]},
  {"key": "menu", "base_value": "MENU", "localized_values": [{"language": "de", "value": "MENÜ"}]},
  {"key": "levels", "base_value": "LEVELS"}
]})";

// Every test gets its own temporary folder, with resources that read from it. The declaration
// order matters: the folder must exist before the resources that name it, and the resources before
// the scope that installs them.
class LocalizationTest : public Testing::WorldFixture {
  protected:
    // The settings name the file without its extension; the loader adds ".json", so "texts" finds
    // texts.json.
    LocalizationTest() {
        WriteFile("texts.json", kTexts);
        settings.localizationFile = "texts";
    }

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a load reads it.
    void WriteFile(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    // Each call makes a new manager. While an earlier one is alive, the new one would remove its
    // own object, so a test calls this once or destroys the first before calling again. The
    // settings are attached before any frame runs, and so before the manager starts.
    LocalizationManager& Manager() {
        auto& manager = world.CreateObject("LocalizationManager").AddComponent<LocalizationManager>();
        manager.settings = &settings;
        return manager;
    }
    // The label keeps its authored text until it starts, so a test runs a frame before it reads
    // the result.
    Engine::Text& Label(const std::string& key, const std::string& authored) {
        Engine::Object& o = world.CreateObject("Label");
        auto& text = o.AddComponent<Engine::Text>(authored);
        o.AddComponent<Korvo::LocalizedText>(key);
        return text;
    }

    TestSupport::TempDir dir;
    // All three folders are the same here. The address tests change just the second, which is the
    // one localization files are read from.
    Engine::Resources resources{{dir.path(), dir.path(), dir.path()}};
    Engine::ServicesScope installed{Testing::WithService(&Engine::Services::resources, &resources)};
    Korvo::KorvoSettings settings;
};

// The "ES" case shows that language codes are matched with their case: it finds no "es" entry and
// falls back to the base values. "de" does the same for "play", which has no German text, while
// "menu" is translated.
TEST_F(LocalizationTest, EachKeyTakesItsFirstTranslationOrItsBaseValue) {
    struct Case {
        const char* language;
        const char* play;
        const char* menu;
    };
    // "base" (the settings' default) names no language of the file: every key keeps its base value.
    for (const Case c : {Case{"base", "PLAY", "MENU"}, Case{"es", "JUGAR", "MENU"}, Case{"de", "PLAY", "MENÜ"},
                         Case{"ES", "PLAY", "MENU"}}) {
        auto& manager = Manager();
        manager.LoadLocalizedText("texts", c.language);
        ASSERT_TRUE(manager.IsReady()) << c.language;  // a local file is read before the call returns
        EXPECT_EQ(LocalizationManager::GetLocalizedValue("play"), c.play) << c.language;
        EXPECT_EQ(LocalizationManager::GetLocalizedValue("menu"), c.menu) << c.language;
        EXPECT_EQ(LocalizationManager::GetLocalizedValue("levels"), "LEVELS") << c.language;
        // The destruction takes effect on the next frame. Without that frame the manager made in
        // the next round would find this one still registered and remove itself.
        world.Destroy(manager.object());
        Frame();
    }
    // One line for each of the four rounds. The count is 3 in every language, because a key
    // without a translation is stored with its base value.
    EXPECT_EQ(log.Count("Data loaded, dictionary contains: 3 entries"), 4);
}

// The file alone lists the languages and names each in itself; the first translation wins, as for texts.
TEST_F(LocalizationTest, TheFileListsItsLanguagesAndNamesEachInItself) {
    WriteFile("named.json", R"({"items": [
      {"key": "play", "base_value": "PLAY", "localized_values": [{"language": "fr", "value": "JOUER"}]},
      {"key": "language.name", "base_value": "English", "localized_values": [
        {"language": "fr", "value": "Français"}, {"language": "fr", "value": "second"},
        {"language": "pt", "value": ""}]}
    ]})");
    auto& manager = Manager();
    manager.LoadLocalizedText("named", "fr");
    ASSERT_TRUE(manager.IsReady());
    // "base" comes first, then each language once in the order the file first names it: "fr"
    // occurs three times but is listed once. "pt" is listed although its one value is empty.
    EXPECT_EQ(manager.languages(), (std::vector<std::string>{"base", "fr", "pt"}));
    EXPECT_EQ(manager.LanguageName("base"), "English");
    EXPECT_EQ(manager.LanguageName("fr"), "Français");  // in itself, whatever language is shown
    EXPECT_EQ(manager.LanguageName("pt"), "pt");        // an empty name reads as its code
    EXPECT_EQ(manager.LanguageName("xx"), "xx");

    // The names belong to the loaded file, so this load drops those of named.json.
    manager.LoadLocalizedText("texts", "es");  // a file without the key names every language by its code
    EXPECT_EQ(manager.LanguageName("es"), "es");
    EXPECT_EQ(manager.LanguageName("base"), "base");
}

// Which numbers take a text's "one" form: the language's rule, else the base language's, else 1 alone.
TEST_F(LocalizationTest, ThePluralRuleIsTheLanguagesOrTheBaseLanguagesOrOneAlone) {
    // The empty list for "ja" is a rule in itself, saying that no number takes the "one" form. It
    // must not be treated like a language that has no rule.
    WriteFile("plurals.json", R"({"base_language": "en", "plural_rules": {"en": [1], "fr": [0, 1], "ja": []},
                                  "items": [{"key": "a", "base_value": "x"}]})");
    WriteFile("norules.json", R"({"items": [{"key": "a", "base_value": "x"}]})");
    struct Case {
        const char* file;
        const char* language;
        bool zero, one, two;
    };
    auto& manager = Manager();
    EXPECT_TRUE(LocalizationManager::TakesOneForm(1));  // before a load
    // "base" goes through base_language to the rule for "en", so 1 alone qualifies. "fr" adds 0.
    // "es" has no rule and borrows the one for "en". norules.json has neither rules nor a base
    // language, which leaves 1 alone.
    for (const Case c : {Case{"plurals", "base", false, true, false}, Case{"plurals", "fr", true, true, false},
                         Case{"plurals", "ja", false, false, false}, Case{"plurals", "es", false, true, false},
                         Case{"norules", "de", false, true, false}}) {
        // The same manager is loaded again and again, so each round also proves that the rules of
        // the round before were replaced: after "ja" allows none, "es" must accept 1 again.
        manager.LoadLocalizedText(c.file, c.language);
        ASSERT_TRUE(manager.IsReady());
        EXPECT_EQ(LocalizationManager::TakesOneForm(0), c.zero) << c.file << " " << c.language;
        EXPECT_EQ(LocalizationManager::TakesOneForm(1), c.one) << c.file << " " << c.language;
        EXPECT_EQ(LocalizationManager::TakesOneForm(2), c.two) << c.file << " " << c.language;
    }
}

// The lookups are static and may be called before a manager exists. An empty answer means "not
// loaded", while a key missing from a loaded file gives a visible text that names it.
TEST_F(LocalizationTest, LookupsAnswerEmptyUntilLoadedAndNameAMissingKey) {
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("play"), "");  // no manager
    auto& manager = Manager();
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("play"), "");  // not loaded
    manager.LoadLocalizedText("texts", "base");
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("nope"), "Localized text not found [nope]");
    EXPECT_EQ(LocalizationManager::GetLocalizedValue(""), "Localized text not found []");

    // A second manager removes its own object; the first stays registered.
    Engine::Object& second = world.CreateObject("Second");
    // Adding the component is enough: the second manager gives way by itself, and the frame
    // completes the destruction of its object.
    second.AddComponent<LocalizationManager>();
    Frame();
    EXPECT_EQ(LocalizationManager::Instance(), &manager);
    EXPECT_EQ(world.Find("Second"), nullptr);
}

TEST_F(LocalizationTest, ABrokenFileIsLoggedAndLeavesTheManagerNotReady) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // Each text breaks one rule, and the expected part names the place by its index, as in
    // items[0].localized_values[0].value. The last one has two good items before the repeated key,
    // so it also shows that nothing of a partly valid file is kept.
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {R"([1, 2])", "must be a JSON object"},
        {R"({"items": {}})", "items must be an array"},
        {R"({"items": [{"key": 5, "base_value": "x"}]})", "items[0].key must be a string"},
        {R"({"items": [{"key": "a"}]})", "items[0].base_value must be a string"},
        {R"({"items": [{"key": "a", "base_value": "x", "localized_values": [{"language": "es"}]}]})",
         "items[0].localized_values[0].value must be a string"},
        {R"({"plural_rules": [1], "items": []})", "plural_rules must be an object"},
        {R"({"plural_rules": {"es": [1.5]}, "items": []})", "plural_rules.es must be a list of whole numbers"},
        {R"({"items": [{"key": "a", "base_value": "x"}, {"key": "b", "base_value": "y"},
                       {"key": "a", "base_value": "z"}]})",
         "the key \"a\" occurs twice"},
    };
    auto& manager = Manager();
    for (const Case& c : cases) {
        // Loads a good file first, so that a manager found not ready afterwards was made so by the
        // broken file and not by the round before.
        manager.LoadLocalizedText("texts", "base");
        ASSERT_TRUE(manager.IsReady());
        WriteFile("broken.json", c.text);
        // The broken file has the same name in every round, so an old message left in the log
        // could satisfy the check for this one.
        log.Clear();
        manager.LoadLocalizedText("broken", "base");  // a new load starts from not ready
        EXPECT_FALSE(manager.IsReady()) << c.text;
        EXPECT_TRUE(manager.localizedText.empty()) << c.text;
        EXPECT_EQ(LocalizationManager::GetLocalizedValue("a"), "") << c.text;
        EXPECT_TRUE(log.ContainsPart(std::string("Localization file broken.json: ") + c.logged)) << c.text;
    }
    log.Clear();
    manager.LoadLocalizedText("missing", "base");
    EXPECT_FALSE(manager.IsReady());
    EXPECT_TRUE(log.Contains("Cannot find localization file missing.json"));
    manager.LoadLocalizedText("../outside", "base");
    EXPECT_FALSE(manager.IsReady());

    // Labels that start now keep the text they were authored with.
    Engine::Text& label = Label("play", "PLAY!");
    // The label starts in this frame with no texts loaded. Its authored "PLAY!" differs from the
    // file's "PLAY", so the check can tell the two apart.
    Frame();
    EXPECT_EQ(label.text, "PLAY!");
}

TEST_F(LocalizationTest, LabelsTakeTheTextAndTheLanguagesFontWhenTheyStartAndAtEachLoad) {
    settings.localizationLanguage = "es";
    // "es" is listed twice, and the first entry wins, as it does for translations.
    settings.localizedFonts = {{"de", {"GermanFace"}}, {"es", {"SpanishFace"}}, {"es", {"Later"}}};
    auto& manager = Manager();
    // Set after the component is added but before the first frame, which is when the manager
    // starts and reads it.
    manager.loadAtStart = true;
    Frame();  // the manager starts and loads the settings' file and language
    ASSERT_TRUE(manager.IsReady());
    EXPECT_EQ(LocalizationManager::GetLocalizedFont().name, "SpanishFace");

    Engine::Text& play = Label("play", "PLAY");
    Engine::Text& unkeyed = Label("", "7");
    Engine::Text& missing = Label("nope", "authored");
    Frame();
    EXPECT_EQ(play.text, "JUGAR");
    EXPECT_EQ(play.font, "SpanishFace");
    EXPECT_EQ(unkeyed.text, "7");  // no key: only the font changes
    EXPECT_EQ(unkeyed.font, "SpanishFace");
    // A label whose key is missing does not fall back to its authored text, so the mistake shows
    // on screen.
    EXPECT_EQ(missing.text, "Localized text not found [nope]");

    // A later load (the player's choice of language) reaches the started labels, fonts too.
    manager.LoadLocalizedText("texts", "base");
    Frame();
    EXPECT_EQ(play.text, "PLAY");
    // The base language has no font entry, so the label gives up the face that the Spanish load
    // had set.
    EXPECT_EQ(play.font, "");
    EXPECT_EQ(unkeyed.text, "7");

    // A language with no font entry leaves a label's own font alone.
    settings.localizationLanguage = "fr";
    EXPECT_FALSE(LocalizationManager::GetLocalizedFont());
    Engine::Text& french = Label("menu", "MENU");
    // Set before the frame in which the label starts, since that is when a localized font would
    // replace it.
    french.font = "OwnFace";
    Frame();
    EXPECT_EQ(french.font, "OwnFace");
}

class LocalizationAddressTest : public LocalizationTest {
  protected:
    // Steps frames while real requests are under way. World time and network time are separate
    // here, so the wait is measured on the steady clock and gives up after ten seconds, letting a
    // stuck request fail the test's checks and not hang the run.
    void UntilIdle() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (http.InFlight() > 0 && std::chrono::steady_clock::now() < end) {
            Frame();
            // Gives the network real time to make progress; without it the loop would spin through
            // frames at full speed.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One more frame after the last request ends, so that code waiting for the reply can act
        // on it.
        Frame();
    }
    // Declared before the scope that installs it, so the scope ends first and the client outlives
    // its use as a service.
    Engine::CurlHttpClient http;
    Engine::ServicesScope scope{Testing::WithService(&Engine::Services::http, &http)};
};

TEST_F(LocalizationAddressTest, AFolderThatIsAnAddressIsFetchedAcrossFrames) {
    Testing::LoopbackServer server;
    server.Get("/data/texts.json", [](const auto&) { return Testing::LoopbackServer::Reply{200, kTexts}; });
    server.Get("/data/gone.json", [](const auto&) { return Testing::LoopbackServer::Reply{404, "Not Found"}; });
    ASSERT_TRUE(server.Start());
    // The second folder is an address while the others stay local, so the file has to come from
    // the server although a texts.json also lies in the temporary folder.
    Engine::Resources remote({dir.path(), server.url() + "/data", dir.path()});
    std::optional<Engine::ServicesScope> folder;
    folder.emplace(Testing::WithService(&Engine::Services::resources, &remote));

    auto& manager = Manager();
    manager.LoadLocalizedText("texts", "es");
    EXPECT_FALSE(manager.IsReady());  // the call returns once the request is sent
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("play"), "");
    UntilIdle();
    ASSERT_TRUE(manager.IsReady());
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("play"), "JUGAR");
    // Waiting over many frames must not send the request again: one load, one request.
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].path, "/data/texts.json");

    // Follows a successful load, so this also shows that a failed fetch does not leave the earlier
    // texts marked as ready.
    manager.LoadLocalizedText("gone", "es");
    UntilIdle();
    EXPECT_FALSE(manager.IsReady());
    EXPECT_TRUE(log.Contains("Cannot fetch localization file gone.json: HTTP 404"));

    // Nothing listens on this port, so the connection itself fails and there is no HTTP status.
    // The wording of that error comes from the network library, so the check below stops before
    // it.
    Engine::Resources closed(
        {dir.path(), "http://127.0.0.1:" + std::to_string(Testing::ClosedLoopbackPort()), dir.path()});
    // Ends the old scope first. The argument of emplace is evaluated before emplace destroys the
    // old value, so without this line the new services would be prepared while the old ones were
    // still installed.
    folder.reset();
    folder.emplace(Testing::WithService(&Engine::Services::resources, &closed));
    manager.LoadLocalizedText("texts", "es");
    UntilIdle();
    EXPECT_FALSE(manager.IsReady());
    EXPECT_TRUE(log.ContainsPart("Cannot fetch localization file texts.json: "));
}

}  // namespace
