// [RateManager][Startup] The real start-up scene on a tenth launch: the rate dialog opens over the logo,
// survives the change to the game scene, and its RATE button, tapped, stores the rating and opens the store;
// without a store review flow (the desktop) the dialog is the prompt.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/LogoScene.h"
#include "app/Scenes.h"
#include "framework/services/RateManager.h"
#include "framework/settings/KorvoSettingsLoader.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/log/Log.h"
#include "platform/registry/Services.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/World.h"
#include "support/LaunchStores.h"
#include "support/TempDir.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

class RatePromptStartupTest : public ::testing::Test {
  protected:
    RatePromptStartupTest() {
        Engine::Log::SetConsole(false);
        application.SetDevelopmentBuildForTests(false);
        application.SetUrlOpenerForTests([this](const std::string& url) { opened.push_back(url); });
        // A tenth launch with 100 minutes played: both shipped rules are due.
        prefs.SetInt(Korvo::RateManager::kNumAppLaunchKey, 9);
        prefs.SetFloat(Korvo::RateManager::kGameTimeKey, 100 * 60.0f);

        Korvo::SettingsLoadResult loaded = Korvo::LoadKorvoSettings(launch.resources);
        EXPECT_TRUE(loaded) << loaded.error;
        auto settings = std::make_shared<Korvo::KorvoSettings>(*loaded.settings);
        App::RegisterScenes(world);
        world.RegisterScene(App::kLogoScene, [settings](Engine::World& w) { App::BuildLogoScene(w, settings); });
        world.LoadSceneNow(App::kLogoScene);
    }
    ~RatePromptStartupTest() override { Engine::Log::SetConsole(true); }

    // The launch's stores and catalogs; the outside services stay the test binary's defaults.
    Engine::Services Own() {
        Engine::Services set = launch.Own();
        set.storeReview = nullptr;  // as on the desktop: no store review flow, the app's own dialog
        return set;
    }

    template <class F>
    bool RunUntil(F condition, float seconds) {
        for (float t = 0; t < seconds; t += kStep) {
            world.Step(kStep);
            if (condition()) return true;
        }
        return false;
    }
    void Tap(const char* objectName) {
        Engine::Object* target = world.Find(objectName);
        ASSERT_NE(target, nullptr) << objectName;
        const Engine::Vec2 point = target->GetComponent<Engine::RectTransform>()->screenRect().center();
        world.input().PointerDown(point);
        world.Step(kStep);
        world.input().PointerUp(point);
        world.Step(kStep);
    }

    TestSupport::TempDir dir;
    Testing::LaunchStores launch{dir.path()};
    Engine::Application& application = launch.application;
    Engine::FileBackedPrefs& prefs = launch.prefs;
    Engine::ServicesScope scope{Own()};  // before the world, so every object goes while it is in place
    Engine::World world;
    std::vector<std::string> opened;
};

TEST_F(RatePromptStartupTest, TheDialogOpensAtStartUpOutlivesTheLogoSceneAndRates) {
    ASSERT_TRUE(RunUntil([&] { return world.Find("RateButton") != nullptr; }, 5));
    EXPECT_TRUE(opened.empty());  // nothing opens before the player taps RATE
    const Engine::Object* icon = world.Find("GameIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetComponent<Engine::Image>()->sprite.name(), "title");  // the shipped androidIcon
    EXPECT_TRUE(Engine::AssetCatalog::Current().HasSprite("title"));

    ASSERT_TRUE(RunUntil([&] { return world.activeScene() == "Game"; }, 3));
    world.Step(kStep);
    ASSERT_NE(world.Find("RateButton"), nullptr);  // kept with the start-up controller

    Tap("RateButton");
    EXPECT_EQ(prefs.GetInt(Korvo::RateManager::kRatedKey), 1);
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.korvo.tileloop"});
    EXPECT_EQ(world.Find("RateButton"), nullptr);
}

}  // namespace
