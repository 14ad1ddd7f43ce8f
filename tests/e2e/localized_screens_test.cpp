// [e2e][GameScene][Localization] The authored screens with the shipped localization file: every key they
// name exists, a chosen language reaches the labels as they start, and a broken file leaves the authored texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "app/GameScene.h"
#include "framework/services/LanguageChoice.h"
#include "framework/services/LocalizationData.h"
#include "framework/services/LocalizationManager.h"
#include "framework/services/LocalizedText.h"
#include "game/ui/LanguageEntry.h"
#include "game/ui/ResultText.h"
#include "game/uikit/LocalizedTexts.h"
#include "game/windows/WindowManager.h"
#include "platform/app/Application.h"
#include "platform/assets/Resources.h"
#include "platform/input/Key.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "support/LayoutCheck.h"
#include "support/ShippedLocalization.h"
#include "support/SwapService.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

class LocalizedScreensTest : public Testing::WorldFixture {
  protected:
    LocalizedScreensTest() {
        settings.localizationFile = "Localization";
        manager = &world.CreateObject("LocalizationManager").AddComponent<Korvo::LocalizationManager>();
        manager->settings = &settings;
    }
    Engine::Services Stores() {
        Engine::Services set = Engine::Services::Current();
        set.application = &app;
        set.playerPrefs = &prefs;
        return set;
    }
    void BuildScene() {
        App::BuildGameScene(world);
        Run(1.1f);  // the level grid has faded in
    }
    std::string TextOf(const char* objectName) const {
        const Engine::Object* o = world.Find(objectName);
        const Engine::Text* text = o ? o->GetComponent<Engine::Text>() : nullptr;
        return text ? text->text : "<no label " + std::string(objectName) + ">";
    }

    TestSupport::TempDir dir;
    Engine::Application app{dir.path()};
    Engine::PlayerPrefs prefs{dir / "PlayerPrefs.json"};
    Engine::ServicesScope stores{Stores()};
    Korvo::KorvoSettings settings;
    Korvo::LocalizationManager* manager = nullptr;
};

TEST_F(LocalizedScreensTest, TheChosenLanguageReachesTheLabelsAndEveryKeyExists) {
    settings.localizationLanguage = "es";
    manager->LoadLocalizedText(settings.localizationFile, settings.localizationLanguage);
    ASSERT_TRUE(manager->IsReady());
    BuildScene();
    EXPECT_EQ(TextOf("Heading"), "Elige un nivel");

    int keyed = 0;
    for (const auto& object : world.objects()) {
        if (const auto* localized = object->GetComponent<Korvo::LocalizedText>()) {
            ++keyed;
            EXPECT_TRUE(manager->localizedText.contains(localized->key)) << localized->key;
        }
    }
    EXPECT_GE(keyed, 12);
}

// Texts made while playing take the language too, and keep the English where the file has no key.
TEST_F(LocalizedScreensTest, ComposedTextsTakeTheLanguageAndFallBackToTheAuthoredEnglish) {
    const Game::LevelResult result{5, 3, 1}, best{4, 3, 2};
    EXPECT_EQ(Game::ResultLine(result, best), "Moves 5   Shortest 3   Best 4");  // nothing loaded yet
    settings.localizationLanguage = "de";
    manager->LoadLocalizedText(settings.localizationFile, settings.localizationLanguage);
    ASSERT_TRUE(manager->IsReady());
    EXPECT_EQ(Game::ResultLine(result, best), "Züge 5   Kürzeste 3   Bestwert 4");
    EXPECT_EQ(Game::Ui::WithValue(Game::Ui::TextOf("toast.levelRefused", "Level {0} cannot be played"), "7"),
              "Level 7 kann nicht gespielt werden");
    EXPECT_EQ(Game::Ui::TextOf("no.such.key", "Authored"), "Authored");
    BuildScene();
    world.input().KeyDown(Engine::Key::Escape, false);  // on the level grid: the quit question
    Frames(2);                                          // opened, then its labels start
    const Engine::Object* quit = world.Find("PopupQuit");
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->FindChild("Title")->GetComponent<Engine::Text>()->text, "Spiel beenden?");
}

// Every count on screen takes its language's plural form: "1 day", "1 conservado", never "1 days".
TEST_F(LocalizedScreensTest, CountsTakeTheLanguagesPluralForm) {
    struct Case {
        const char* language;
        int count;
        const char* streak;
        const char* result;  // 4 moves made, `count` kept, shortest 1
    };
    const Case cases[] = {
        {"base", 1, "Streak: 1 day", "Moves 4 (1 kept)"},
        {"base", 2, "Streak: 2 days", "Moves 4 (2 kept)"},
        {"base", 0, "Streak: 0 days", "Moves 4 (0 kept)"},
        {"es", 1, "Racha: 1 día", "Movimientos 4 (1 conservado)"},
        {"es", 3, "Racha: 3 días", "Movimientos 4 (3 conservados)"},
        {"de", 1, "Serie: 1 Tag", "Züge 4 (1 behalten)"},
        {"de", 2, "Serie: 2 Tage", "Züge 4 (2 behalten)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.count));
        manager->LoadLocalizedText(settings.localizationFile, c.language);
        ASSERT_TRUE(manager->IsReady());
        EXPECT_EQ(Game::Ui::CountText("daily.streak", c.count, "Streak: {0} days", "Streak: {0} day"), c.streak);
        const std::string line = Game::ResultLine({c.count, 1, 1, 4}, {c.count, 1, 1, 4});
        EXPECT_EQ(line.substr(0, line.find("   ")), c.result);
    }
}

// The menu with its daily and endless entries, and the endless popup with a typed seed, in every shipped
// language: no text past its box, no control over another.
TEST_F(LocalizedScreensTest, TheMenusDailyEntriesAndTheEndlessPopupHoldTheirLayoutInEveryLanguage) {
    BuildScene();
    for (const std::string& language : Testing::ShippedLanguages()) {
        SCOPED_TRACE(language);
        manager->LoadLocalizedText(settings.localizationFile, language);
        ASSERT_TRUE(manager->IsReady());
        Game::WindowManager::OpenWindow(Game::WindowName::GW_MENU);
        Run(1.5f);  // faded over, and the day's search has begun
        EXPECT_EQ(Testing::CheckLayout(world), std::vector<std::string>{});
        // The check also names the menu's own texts, hidden under the popup's backdrop: only the popup's count.
        const auto popupProblems = [this] {
            std::vector<std::string> problems;
            for (const std::string& problem : Testing::CheckLayout(world))
                if (problem.starts_with("GW_MENU/PopupEndless/")) problems.push_back(problem);
            return problems;
        };
        world.input().KeyDown(Engine::Key::E, false);
        Frames(2);
        const Engine::Object* popup = world.Find("PopupEndless");  // found while shown
        ASSERT_TRUE(popup && popup->activeInHierarchy());
        EXPECT_EQ(popupProblems(), std::vector<std::string>{});  // the invitation to type a seed
        for (const Engine::Key key : {Engine::Key::Digit4, Engine::Key::Digit2}) {
            world.input().KeyDown(key, false);
            Frames(2);
        }
        EXPECT_NE(TextOf("Seed"), "");
        EXPECT_EQ(popupProblems(), std::vector<std::string>{});
        world.input().KeyDown(Engine::Key::Escape, false);  // back closes the popup
        Frames(2);
        EXPECT_FALSE(popup->activeInHierarchy());
    }
}

// A language added to the file is listed on the pause popup by its own name, so each one brings it.
TEST(ShippedLocalization, EveryLanguageNamesItself) {
    const auto names = Korvo::LanguageNamesOf(Testing::ShippedLocalization());
    for (const std::string& language : Testing::ShippedLanguages()) {
        const auto it = names.find(language);
        EXPECT_TRUE(it != names.end() && !it->second.empty() && it->second != language) << language;
    }
}

TEST_F(LocalizedScreensTest, ABrokenFileLeavesTheAuthoredTexts) {
    std::ofstream(dir / "Localization.json") << R"({"items": [{"key": "x", "base_value": "a"},
                                                             {"key": "x", "base_value": "b"}]})";
    Engine::Resources local({TILELOOP_SOURCE_ASSETS, dir.path(), dir.path()});
    Engine::ServicesScope installed(Testing::WithService(&Engine::Services::resources, &local));
    manager->LoadLocalizedText(settings.localizationFile, "es");
    EXPECT_FALSE(manager->IsReady());
    EXPECT_TRUE(log.ContainsPart("Localization file Localization.json: the key \"x\" occurs twice"));
    BuildScene();
    EXPECT_EQ(TextOf("Heading"), "Choose a level");
}

// The pause popup's language entry: each press loads the next language, every label on every screen
// follows at once, the choice is kept, and the next start takes the kept choice over the system's.
TEST_F(LocalizedScreensTest, ThePlayersLanguageChoiceReachesEveryLabelAndIsKept) {
    manager->LoadLocalizedText(settings.localizationFile, "");  // as at start: chosen from the file's languages
    ASSERT_TRUE(manager->IsReady());
    EXPECT_EQ(manager->languages(), Testing::ShippedLanguages());
    BuildScene();
    const std::string first = manager->language();
    Engine::Object* entry = nullptr;  // on the pause popup, not shown now
    for (const auto& object : world.objects())
        if (object->GetComponent<Game::LanguageEntry>()) entry = object.get();
    ASSERT_NE(entry, nullptr);
    const auto press = [&] {
        entry->GetComponent<Game::LanguageEntry>()->NextLanguage();
        Frame();
    };
    const std::vector<std::string> order = manager->languages();
    const auto at = std::find(order.begin(), order.end(), first) - order.begin();
    const std::string next = order[static_cast<std::size_t>(at + 1) % order.size()];
    press();
    EXPECT_EQ(manager->language(), next);
    EXPECT_EQ(prefs.GetString(Korvo::kLanguagePrefKey), next);
    const auto heading = [](const std::string& language) { return Testing::ShippedText(language, "levels.heading"); };
    EXPECT_EQ(TextOf("Heading"), heading(next));
    EXPECT_EQ(entry->GetComponent<Engine::Text>()->text,
              Game::Ui::WithValue(Testing::ShippedText(next, "pause.language"),
                                  Testing::ShippedText(next, Korvo::kLanguageNameKey.data())));
    // Round every language and back: the labels follow each time.
    for (std::size_t i = 0; i < order.size(); ++i) press();
    EXPECT_EQ(manager->language(), next);
    EXPECT_EQ(TextOf("Heading"), heading(next));
    // The next start keeps it, whatever the locale says.
    manager->LoadLocalizedText(settings.localizationFile, "");
    EXPECT_EQ(manager->language(), next);
}

}  // namespace
