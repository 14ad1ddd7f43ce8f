// [e2e][Layout] The layout check over the real game scene: every screen, popup and dialog the player meets,
// in every shipped language and at three window shapes, with the house banner showing. No text runs past
// its box or its panel, no two controls a touch reaches overlap, none sits under the banner strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameScene.h"
#include "framework/core/LeaderboardMessages.h"
#include "framework/core/MessageManager.h"
#include "framework/core/SolveMessages.h"
#include "framework/popups/KorvoToast.h"
#include "framework/popups/KorvoToastTemplate.h"
#include "framework/popups/RateDialogTemplate.h"
#include "framework/services/GDPRManager.h"
#include "framework/services/LocalizationManager.h"
#include "game/daily/GeneratedPlay.h"
#include "game/model/BoardGeometry.h"
#include "game/model/StageIds.h"
#include "game/play/GameplayControl.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/PopupEndless.h"
#include "game/ui/PopupLeaderboard.h"
#include "game/ui/PopupWin.h"
#include "game/uikit/LocalizedTexts.h"
#include "game/windows/WindowManager.h"
#include "local/ConsentDialogView.h"
#include "local/LocalAdNetworkView.h"
#include "local/LocalConsentDialogService.h"
#include "platform/app/Application.h"
#include "platform/input/Camera.h"
#include "platform/input/Key.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/AdTestFixture.h"
#include "support/LayoutCheck.h"
#include "support/ShippedLocalization.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

using Engine::Vec2;

// A window in logical pixels. The phone pages (CSS px, drawn at pixel ratio 3) also ask for targets a
// finger can hit: 44 px, the smallest the phones' own guidelines allow.
struct Shape {
    const char* name;
    Vec2 size;
    float minTouchTarget = 0;
};
constexpr float kFingerPx = 44;
// Controls not yet finger-sized on every phone page, each still named here so a new one fails: the menu's
// wide buttons in landscape (they grow into each other), the stand-ins for outside dialogs and ads (consent, terms,
// rate, house ads: the outside SDK draws its own) and the development build's ad test panel.
constexpr const char* kNotYetFingerSized[] = {"GW_PLAY/PlayCanvas/PopupPause/PlayerName ",
                                              "GW_PLAY/PlayCanvas/PopupPause/Privacy ",
                                              "GW_PLAY/PlayCanvas/PopupPause/Language ",
                                              "GW_MENU/PopupLeaderboard/LevelTab ",
                                              "GW_MENU/PopupLeaderboard/TodayTab ",
                                              "GW_MENU/Play ",
                                              "GW_MENU/Daily ",
                                              "GW_MENU/Endless ",
                                              "GW_MENU/Leaderboard ",
                                              "ConsentDialog/",
                                              "TermsOfServiceDialog/",
                                              "RateDialog/",
                                              "HouseAdBanner/",
                                              "HouseAdPanel/",
                                              "AdvertisementTestPanel/"};
bool NotYetFingerSized(const std::string& problem) {
    if (problem.find(" is too small to touch ") == std::string::npos) return false;
    for (const char* path : kNotYetFingerSized)
        if (problem.rfind(path, 0) == 0) return true;
    return false;
}
constexpr Shape kShapes[] = {{"540x960", {540, 960}},
                             {"960x540", {960, 540}},
                             {"320x480", {320, 480}},
                             {"390x844", {390, 844}, kFingerPx},
                             {"844x390", {844, 390}, kFingerPx},
                             {"360x640", {360, 640}, kFingerPx}};

struct Walk {
    std::string language;
    Shape shape;
};

// Runs of spaces and line breaks as one space: a wrapped paragraph reads as its table text.
std::string Squeezed(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\n';
        if (space && (out.empty() || out.back() == ' ')) continue;
        out += space ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Whether `shown` is `pattern` with something in place of each "{N}" slot.
bool FillsPattern(std::string_view pattern, std::string_view shown) {
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t slot = pattern.find('{', from);
        const std::size_t end = slot == std::string_view::npos ? slot : pattern.find('}', slot);
        if (end == std::string_view::npos) {
            parts.push_back(pattern.substr(from));
            break;
        }
        parts.push_back(pattern.substr(from, slot - from));
        from = end + 1;
    }
    if (parts.size() == 1) return shown == pattern;
    if (!shown.starts_with(parts.front()) || !shown.ends_with(parts.back()) ||
        shown.size() < parts.front().size() + parts.back().size())
        return false;
    std::size_t at = parts.front().size();
    const std::size_t last = shown.size() - parts.back().size();
    for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
        at = shown.find(parts[i], at);
        if (at == std::string_view::npos || at + parts[i].size() > last) return false;
        at += parts[i].size();
    }
    return at <= last;
}

bool HasLetters(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

class LayoutCheckTest : public Testing::AdFixture, public ::testing::WithParamInterface<Walk> {
  protected:
    // Runs before the scene exists, so that the buttons these settings bring in are there for the
    // walk to click by name.
    LayoutCheckTest() {
        application.SetDevelopmentBuildForTests(true);  // the ad test panel's button on the level grid
        prefs.SetString(Engine::LocalConsentDialogService::kRegionKey, "IE");  // the privacy entry shows
        settings.localizationFile = "Localization";
        Korvo::AdvertisementManager& manager = AddManager();
        Frame();
        manager.RegisterAdManager(adapter);
    }
    // Starts from the services already installed and replaces just two of them with this fixture's
    // own. It hands out the addresses of members, so it may run only once those members are
    // constructed.
    Engine::Services Stores() {
        Engine::Services set = Engine::Services::Current();
        set.playerPrefs = &playerPrefs;
        set.consentDialog = &localConsent;
        return set;
    }

    void Start(const std::string& language, Vec2 window) {
        world.screenSize = window;
        world.Build([&] {
            auto& manager = world.CreateObject("LocalizationManager").AddComponent<Korvo::LocalizationManager>();
            manager.settings = &settings;
            settings.localizationLanguage = language;
            manager.LoadLocalizedText(settings.localizationFile, settings.localizationLanguage);
            world.CreateObject("GDPRManager").AddComponent<Korvo::GDPRManager>();
            world.Instantiate(Korvo::BuildKorvoToastTemplate, "Toast");  // the managers bundle's toast
        });
        // The house banner's strip, and the slot the screens lay themselves out around.
        banner = Engine::LocalAdNetworkView::ShowBanner(
            world, Engine::AdBannerPosition::Bottom, [] {}, Texts());
        adapter.bannerSlot = {Engine::AdBannerPosition::Bottom, Engine::LocalAdNetworkView::BannerHeight(*banner)};
        App::BuildGameScene(world);
        Run(1.1f);
    }
    // The problems on this frame, each prefixed with where the player is.
    void Check(const std::string& where) {
        Frame();
        std::optional<Engine::Rect> strip;
        if (Engine::Object* b = banner.get(); b && b->activeInHierarchy()) {
            const float height = Engine::LocalAdNetworkView::BannerHeight(*b);
            strip = Engine::Rect{0, 0, world.screenSize.x, height};
        }
        for (const std::string& problem : Testing::CheckLayout(world, strip, {GetParam().shape.minTouchTarget}))
            if (!NotYetFingerSized(problem)) problems.push_back(where + ": " + problem);
        CheckWordsFromTable(where);
        ++checked;
    }
    // Every word the player sees comes from the localization table of the loaded language: a table text,
    // one with its slots filled, or several of them side by side (the result line); numbers, stars and the
    // product's name need none.
    void CheckWordsFromTable(const std::string& where) {
        const Korvo::LocalizationManager* manager = Korvo::LocalizationManager::Instance();
        ASSERT_TRUE(manager && manager->IsReady());
        std::vector<std::string> patterns;
        for (const auto& [key, value] : manager->localizedText) patterns.push_back(Squeezed(value));
        const std::string product = Engine::Application::Current().productName();
        for (const auto& object : world.objects()) {
            const auto* text = object->GetComponent<Engine::Text>();
            if (!text || !text->enabled() || !object->activeInHierarchy() || object->destroyPending() ||
                text->color.a * Engine::CanvasGroup::EffectiveAlpha(*object) <= 0.01f)
                continue;
            const std::string shown = Squeezed(text->text);
            std::size_t from = 0;
            while (from <= shown.size()) {
                const std::size_t gap = shown.find("   ", from);
                const std::string part = Squeezed(shown.substr(from, gap == std::string::npos ? gap : gap - from));
                const bool fromTable = !HasLetters(part) || part == product ||
                                       std::any_of(patterns.begin(), patterns.end(),
                                                   [&](const std::string& p) { return FillsPattern(p, part); });
                if (!fromTable) problems.push_back(where + ": \"" + part + "\" is not from the localization table");
                if (gap == std::string::npos) break;
                from = gap + 3;
            }
        }
    }
    // The ads' words as the runner hands them to the house-ad network.
    static Engine::LocalAdNetworkView::TextLookup Texts() {
        return [](std::string_view key, std::string_view english) { return Game::Ui::TextOf(key, english); };
    }
    // The board's frame (a world picture, outside the UI the check walks) whole on the screen.
    void CheckBoardFrame(const std::string& where) {
        const Engine::Object* frame = world.Find("BoardFrame");
        ASSERT_NE(frame, nullptr);
        const Engine::Camera& camera = *Engine::Camera::main(world);
        const Engine::Vec3 centre = frame->position();
        const float half = Game::BoardGeometry::kFrameCells / 2.0f;
        const Vec2 low = camera.WorldToScreenPoint(centre - Engine::Vec3{half, half, 0}).xy();
        const Vec2 high = camera.WorldToScreenPoint(centre + Engine::Vec3{half, half, 0}).xy();
        if (low.x < -0.5f || low.y < -0.5f || high.x > world.screenSize.x + 0.5f || high.y > world.screenSize.y + 0.5f)
            problems.push_back(where + ": the board's frame is cut by the screen's edge (" + std::to_string(low.x) +
                               ".." + std::to_string(high.x) + " across)");
    }
    void Click(const char* name) {
        Engine::Object* object = world.Find(name);
        ASSERT_NE(object, nullptr) << name;
        object->GetComponent<Engine::Button>()->Click();
        Run(1.1f);
    }
    void Press(Engine::Key key, bool shift = false) {
        world.input().KeyDown(key, shift);
        Frame();
    }

    Testing::FakeAdapter adapter{0};
    Engine::PlayerPrefs playerPrefs{dir / "PlayerPrefs.json"};
    Engine::LocalConsentDialogService localConsent{&prefs};
    // Must stay below playerPrefs and localConsent: members are built in declaration order and
    // destroyed in reverse, so the installed pointers are valid for as long as this scope lives.
    Engine::ServicesScope stores{Stores()};
    Engine::Ref<Engine::Object> banner;
    std::vector<std::string> problems;
    int checked = 0;
};

// One walk per language and window shape, through every screen, popup and dialog.
TEST_P(LayoutCheckTest, EveryScreenPopupAndDialog) {
    {
        {
            const Walk walk = GetParam();
            const std::string at = std::string(walk.language) + " " + walk.shape.name + " ";
            Start(walk.language, walk.shape.size);
            Check(at + "level grid");
            // The longest toast (every level is open in this development build, so no tap gives it).
            Korvo::KorvoToast::instance->ShowMessage(
                Game::Ui::WithValue(Game::Ui::WithValue(Game::Ui::TextOf("toast.levelLocked", ""), "99"), "100", "{1}"),
                2);
            Check(at + "toast");
            Run(3);
            Click("AdTest");
            Check(at + "ad test panel");
            Click("MorePage");
            Check(at + "ad test panel, second page");
            Click("Close");
            Press(Engine::Key::Escape);
            Check(at + "quit popup");
            Click("Stay");
            Click("LevelButton_1");
            Check(at + "tutorial");
            Press(Engine::Key::Escape);
            Check(at + "play");
            CheckBoardFrame(at + "play");
            Click("TargetButton");
            Check(at + "large target");
            Press(Engine::Key::Escape);
            Click("Pause");
            Check(at + "pause");
            Click("Privacy");
            Check(at + "privacy settings");
            Click(Engine::ConsentDialogView::kCloseButtonName);
            Click("Continue");
            // Level 1 by its stored step, with the keyboard cursor.
            const Game::HintStepModule step = Game::GameplayControl::instance->md().steps.front();
            const Game::BoardCursor& cursor = Game::GameplayControl::instance->cursor();
            Press(Engine::Key::Right);  // shows the cursor
            while (cursor.row() + 1 < step.row) Press(Engine::Key::Down);
            while (cursor.row() + 1 > step.row) Press(Engine::Key::Up);
            for (int i = 0; i < step.positions; ++i) Press(Engine::Key::Left, true);
            Run(3);
            Check(at + "win popup");
            // With a rank in its row, and for a day and an endless seed, whose name sits in the panel.
            Game::PopupWin& win = *Game::GameplayUI::instance->popupWin;
            const auto showWithRank = [&](int rank) {
                win.object().SetActive(false);
                namespace Solved = Korvo::SolveMessages;
                const int level = Game::GeneratedPlay::Current() ? Game::GeneratedPlay::LevelId() : 1;
                Korvo::MessageManager::main().PostNotification(
                    Solved::kRank, nullptr,
                    Korvo::ParamMap{{std::string(Solved::kLevelKey), level}, {std::string(Solved::kRankKey), rank}});
                win.object().SetActive(true);
                ASSERT_FALSE(win.tRank->text.empty());
            };
            showWithRank(123456);
            Check(at + "win popup with a rank");
            Game::GeneratedStageInfo day;
            day.date = {2027, 12, 28};
            Game::GeneratedStageInfo seed;
            seed.kind = Game::GeneratedKind::Endless;
            seed.seed = Game::kEndlessSeedLimit - 1;
            seed.difficulty = Game::Difficulty::Hard;
            for (const Game::GeneratedStageInfo& generated : {day, seed}) {
                Game::GeneratedPlay::Begin(generated);
                showWithRank(99999);
                ASSERT_FALSE(win.tName->text.empty());
                Check(at + "win popup of " + win.tName->text);
            }
            Game::GeneratedPlay::End();
            win.object().SetActive(false);
            win.object().SetActive(true);
            Korvo::GDPRManager::Instance()->ShowGDPRConsent([] {});  // as the start-up shows it
            Check(at + "consent terms");
            Click(Engine::ConsentDialogView::kAcceptButtonName);
            world.Instantiate(Korvo::BuildRateDialogTemplate, "RateDialog");
            Run(1);  // it springs open
            Check(at + "rate dialog");
            world.Destroy(*world.Find("RateDialog"));
            // Both panels in the player's language, while counting down and once the close mark shows.
            for (const bool rewarded : {false, true}) {
                const Engine::Ref<Engine::Object> ad = Engine::LocalAdNetworkView::ShowPanel(
                    world, rewarded ? "housead_rewarded" : "housead_interstitial",
                    Game::Ui::TextOf(rewarded ? "ad.rewardedCaption" : "ad.caption", ""), [] {},
                    rewarded ? std::function<void()>{} : [] {}, Texts());
                const std::string countdown =
                    Game::Ui::WithValue(Game::Ui::TextOf(rewarded ? "ad.rewardIn" : "ad.closeIn", ""), "10");
                const std::string name = rewarded ? "rewarded house ad" : "interstitial house ad";
                Engine::LocalAdNetworkView::SetCountdown(*ad.get(), countdown, false);
                Check(at + name);
                Engine::LocalAdNetworkView::SetCountdown(*ad.get(), rewarded ? countdown : "", true);
                Check(at + name + " with its close mark");
                world.Destroy(*ad.get());
            }
            Frame();
            ASSERT_TRUE(Game::GameplayUI::instance->popupWin->object().activeInHierarchy());
            Click("Menu");  // the win popup's
            Check(at + "menu");
            {
                Engine::Object* endless = world.Find("GW_MENU")->FindChild("PopupEndless");
                ASSERT_NE(endless, nullptr);
                endless->GetComponent<Game::PopupEndless>()->Open();
                Run(1.1f);
                Check(at + "endless popup");
                endless->FindChild("Seed")->GetComponent<Engine::Button>()->Click();
                Run(1.1f);
                Check(at + "digit pad");
                Engine::Object* pad = world.Find("GW_MENU")->FindChild("PopupDigitPad");
                ASSERT_NE(pad, nullptr);
                ASSERT_NE(pad->FindChild("Done"), nullptr);
                pad->FindChild("Done")->GetComponent<Engine::Button>()->Click();
                endless->GetComponent<Game::PopupEndless>()->Close();
                Run(1.1f);
            }
            Click("Leaderboard");  // no back-end in this walk: it says it is offline
            Check(at + "leaderboard offline");
            {
                namespace Board = Korvo::LeaderboardMessages;
                const auto* popup = world.Find("PopupLeaderboard")->GetComponent<Game::PopupLeaderboard>();
                std::vector<Korvo::LeaderboardRow> rows;
                for (int rank = 1; rank <= Board::kTopRows; ++rank)
                    rows.push_back({rank, "Wwwwwwwwwwwwwwwwwwwwwwww", 1000000 - rank, 3});
                Korvo::MessageManager::main().PostNotification(
                    Board::kBoard, nullptr,
                    Korvo::ParamMap{{std::string(Board::kLevelKey), popup->level()},
                                    {std::string(Board::kRowsKey), rows},
                                    {std::string(Board::kOwnKey),
                                     Korvo::LeaderboardRow{123456, "Mmmmmmmmmmmmmmmmmmmmmmmm", 100, 1}},
                                    {std::string(Board::kOfflineKey), false}});
            }
            Check(at + "leaderboard with its rows and the player's own");
            Korvo::KorvoToast::instance->ShowMessage(
                Game::Ui::WithValue(Game::Ui::WithValue(Game::Ui::TextOf("toast.levelLocked", ""), "99"), "100", "{1}"),
                2);
            Check(at + "toast over the menu");
        }
    }
    EXPECT_EQ(checked, 26);
    std::string all;  // every problem on its own line (a vector's print stops at 32)
    for (const std::string& problem : problems) all += "\n  " + problem;
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems:" << all;
}

std::vector<Walk> Walks() {
    std::vector<Walk> walks;
    for (const std::string& language : Testing::ShippedLanguages())
        for (const Shape& shape : kShapes) walks.push_back({language, shape});
    return walks;
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndShapes, LayoutCheckTest, ::testing::ValuesIn(Walks()), [](const auto& info) {
    std::string name = info.param.language + "_" + info.param.shape.name;
    for (char& c : name)
        if (c == 'x' || !std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

}  // namespace
