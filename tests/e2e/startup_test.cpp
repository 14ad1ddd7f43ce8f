// [Startup] The real start-up scene, headless: logo, splash, consent with scripted taps, managers, scene change.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/LogoScene.h"
#include "app/Scenes.h"
#include "local/ConsentDialogView.h"
#include "local/LocalConsentDialogService.h"
#include "framework/core/AnalyticsMessages.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/MessageManager.h"
#include "framework/futures/Future.h"
#include "framework/popups/KorvoToastTemplate.h"
#include "framework/services/GDPRManager.h"
#include "framework/settings/KorvoSettingsLoader.h"
#include "framework/startup/LogoSceneManager.h"
#include "framework/startup/ManagersBundle.h"
#include "game/ui/GW_SELECT_LEVEL.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/input/Key.h"
#include "platform/log/Log.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/RecordingRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RenderSystem.h"
#include "platform/world/World.h"
#include "support/LaunchStores.h"
#include "support/SwapService.h"
#include "support/TempDir.h"

namespace {

using Engine::ConsentState;
using Engine::LocalConsentDialogService;

// One frame of simulated time. Timing checks below allow 1.5 frames either way, 0.025 s, so a wait
// that ends one frame early or late still passes.
constexpr float kStep = 1.0f / 60.0f;
constexpr char kSplashTemplate[] = "TestSplash";

// One launch of the app on a data folder: its own stores, catalogs and World.
class Launch : public Testing::LaunchStores {
  public:
    // The settings pointer is captured by value in the logo scene's builder, so the record lives
    // as long as the world holds that builder. Tests pass a changed record here and load the scene
    // afterwards.
    Launch(const std::filesystem::path& dataFolder, std::shared_ptr<const Korvo::KorvoSettings> settings)
        : LaunchStores(dataFolder, "korvo.prefs") {
        templates.Register(kSplashTemplate, [](Engine::Object& root) {
            root.AddComponent<Engine::RectTransform>().StretchToParent();
            Engine::Object& button = root.world().CreateObject("SplashButton", &root);
            button.AddComponent<Engine::RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {400, 200});
            button.AddComponent<Engine::Image>();
            button.AddComponent<Engine::Button>();
        });
        templates.Register(std::string(Korvo::kToastTemplateName), Korvo::BuildKorvoToastTemplate);
        App::RegisterScenes(world);
        world.RegisterScene(App::kLogoScene, [settings](Engine::World& w) { App::BuildLogoScene(w, settings); });
        // The message manager is reached through a static call and is not owned by this launch,
        // while the observer's callback captures this object. The destructor therefore has to
        // remove it; otherwise a post during a later launch would call into a destroyed one.
        Korvo::MessageManager::main().AddObserver(Korvo::AnalyticsMessages::kTrackBase, observer);
    }
    ~Launch() { Korvo::MessageManager::main().RemoveObserver(Korvo::AnalyticsMessages::kTrackBase, observer); }
    float now() const { return world.clock().time(); }
    // As the runner does it: the frame is drawn between Update and EndFrame.
    void Frame() {
        world.BeginFrame(kStep);
        world.Update();
        renderSystem.Render(world, renderer);
        world.EndFrame();
    }
    // Steps until the condition holds (true) or `seconds` have passed (false).
    template <class F>
    bool RunUntil(F condition, float seconds) {
        // The limit is read from the world's clock, not counted in frames. The condition is tested
        // only after a frame, so one frame runs even if it already holds, and no frame runs when
        // `seconds` is zero. It may return a pointer, as the calls with Find do, since it is only
        // tested for truth.
        const float end = now() + seconds;
        while (now() < end) {
            Frame();
            if (condition()) return true;
        }
        return false;
    }
    void Run(float seconds) {
        // A condition that never holds makes RunUntil use up the whole time.
        RunUntil([] { return false; }, seconds);
    }
    // Presses and releases on separate frames, so each tap moves the world on by two frames, about
    // 0.033 s. Times taken after a tap include them. A missing object fails the test but returns
    // only from this method; the caller carries on.
    void Tap(const char* objectName) {
        Engine::Object* target = world.Find(objectName);
        ASSERT_NE(target, nullptr) << objectName;
        // The point is worked out once, before the press. The press may already remove the object,
        // so the release uses the saved point and does not touch the target again.
        const Engine::Vec2 point = target->GetComponent<Engine::RectTransform>()->screenRect().center();
        world.input().PointerDown(point);
        Frame();
        world.input().PointerUp(point);
        Frame();
    }
    // The bundle object's presence stands for "the managers have been started"; the tests use it
    // to tell whether consent still holds them back.
    bool HasManagers() const { return world.Find(Korvo::kManagersBundleName) != nullptr; }

    // Declared before the world, so it is installed before the world is built and removed only
    // after the world is destroyed. Objects that look up services while they are torn down still
    // find this launch's stores.
    Engine::ServicesScope installed{Own()};  // the launch's stores and catalogs over the test's audio
    Engine::World world;
    Engine::RenderSystem renderSystem;
    Engine::RecordingRenderer renderer;

    // The three lists grow together, one entry for each TrackBase post, so the same index
    // describes the same moment. Their size is also the number of posts, which the tests expect to
    // be one.
    std::vector<float> trackBaseTimes;
    std::vector<bool> managersAtTrackBase;
    std::vector<std::string> sceneAtTrackBase;
    // Records the state inside the callback, because the scene changes soon after the post and a
    // look from the test after the frame could come too late. The message is expected to carry
    // neither data nor sender.
    Korvo::MessageObserver observer{this, "TrackBase", [this](const Korvo::Message& m) {
                                        EXPECT_FALSE(m.data.has_value());
                                        EXPECT_FALSE(m.sender);
                                        trackBaseTimes.push_back(now());
                                        managersAtTrackBase.push_back(HasManagers());
                                        sceneAtTrackBase.push_back(world.activeScene());
                                    }};
};

// Holds what outlasts a single launch: the data folder, the log capture and the recording audio. A
// test can thus build two launches one after the other on the same stored preferences.
class StartupTest : public ::testing::Test {
  protected:
    // The body runs after the members are built, so the recording audio is already installed when
    // the listener's static state, which an earlier test may have changed, is reset and applied.
    StartupTest() {
        Engine::Log::SetConsole(false);
        Engine::AudioListener::ResetState();
        Engine::AudioListener::Apply();
    }
    ~StartupTest() override { Engine::Log::SetConsole(true); }

    // The shipped record with changes, as a scene would assign it.
    static std::shared_ptr<const Korvo::KorvoSettings> Shipped(void (*change)(Korvo::KorvoSettings&) = nullptr) {
        Korvo::SettingsLoadResult loaded =
            Korvo::LoadKorvoSettings(Engine::Resources({TILELOOP_SOURCE_ASSETS, TILELOOP_SOURCE_ASSETS, {}}));
        EXPECT_TRUE(loaded) << loaded.error;
        // The change is made on a copy, which then becomes read-only for the launch. Without a
        // change function the test gets the shipped values as they are.
        auto copy = std::make_shared<Korvo::KorvoSettings>(*loaded.settings);
        if (change) change(*copy);
        return copy;
    }
    // Writes to the same file name that Launch passes to its stores. Tests call it before they
    // build the Launch, and the flush puts the region on disk before this short-lived object goes
    // away.
    void SetRegion(const char* region) {
        Engine::FileBackedPrefs prefs(dir / "korvo.prefs");
        prefs.SetString(LocalConsentDialogService::kRegionKey, region);
        ASSERT_TRUE(prefs.Flush());
    }

    TestSupport::TempDir dir;
    Engine::LogCapture log;
    Engine::RecordingAudioBackend audio;
    // Comes after the audio member it points to, so the scope is taken down first and the
    // installed pointer does not outlive the backend.
    Engine::ServicesScope installed{Testing::WithService(&Engine::Services::audio, &audio)};
};

TEST_F(StartupTest, FirstLaunchInARegulatedRegionAsksConsentThenLoadsTheGame) {
    SetRegion("DE");
    // Held by pointer so that the first launch can be ended in the middle of the test, before the
    // second one opens the same folder.
    auto launch = std::make_unique<Launch>(dir.path(), Shipped());
    Launch& app = *launch;
    app.world.LoadSceneNow(App::kLogoScene);
    ASSERT_NE(app.world.Find("LogoSceneManager"), nullptr);
    app.Frame();
    Engine::Object* toast = app.world.Find("KorvoToast(Clone)");
    ASSERT_NE(toast, nullptr);  // the settings' toast overlay, under the controller
    EXPECT_EQ(toast->parent(), app.world.Find("LogoSceneManager"));

    // Logo: the pictures and sound from the settings, the sound played by the logo animation.
    const auto* background = app.world.Find("Background")->GetComponent<Engine::Image>();
    EXPECT_EQ(background->sprite.name(), "logo_background");
    EXPECT_EQ(app.world.Find("Logo")->GetComponent<Engine::Image>()->sprite.name(), "maker_logo");
    app.Run(1.0f);
    EXPECT_EQ(audio.PlayedClips(), std::vector<std::string>{"logo"});

    // Consent after 3 s of logo.
    const bool consentShown = app.RunUntil([&] { return log.Contains("LoadGDPR"); }, 3.0f);
    ASSERT_TRUE(consentShown);
    const float consentAt = app.now();
    // Expected at 3.017 s, give or take 0.025 s: the logo's three seconds plus one frame. The one
    // second already run above counts towards it.
    EXPECT_NEAR(consentAt, 3.0f + kStep, kStep * 1.5f);
    ASSERT_NE(app.world.Find(Engine::ConsentDialogView::kTermsDialogName), nullptr);

    // Nothing moves while the dialog is open.
    app.Run(5.0f);
    EXPECT_FALSE(app.HasManagers());
    EXPECT_TRUE(app.trackBaseTimes.empty());

    app.Tap(Engine::ConsentDialogView::kAcceptButtonName);
    const float acceptedAt = app.now();
    // No further frame is run after the tap, so the answer itself has to close the dialog and
    // start the managers within the tap's two frames.
    ASSERT_TRUE(app.HasManagers());
    EXPECT_EQ(app.world.Find(Engine::ConsentDialogView::kTermsDialogName), nullptr);
    EXPECT_TRUE(Korvo::GDPRManager::IsAdsConsent());
    EXPECT_TRUE(Korvo::GDPRManager::IsAnalyticsConsent());
    Engine::Object* bundle = app.world.Find(Korvo::kManagersBundleName);
    EXPECT_EQ(bundle->parent(), app.world.Find("LogoSceneManager"));
    // The start order: ads and analytics first (the analytics manager hears what the rate manager
    // posts at its start), the back-end, then the rate prompt, the reminders and the texts.
    std::vector<std::string> managers;
    for (const Engine::Object* child : bundle->children()) managers.push_back(child->name());
    EXPECT_EQ(managers,
              (std::vector<std::string>{"Advertisement", "AnalyticsManager", "FacebookManager", "BackEndManager",
                                        "RateManager", "NotificationsManager", "LocalizationManager"}));
    app.Frame();
    EXPECT_TRUE(Korvo::Dispatcher::Exists());

    ASSERT_TRUE(app.RunUntil([&] { return !app.trackBaseTimes.empty(); }, 2.0f));
    // A pause of one second lies between the managers' start and the TrackBase post.
    EXPECT_NEAR(app.trackBaseTimes[0] - acceptedAt, 1.0f, kStep * 1.5f);
    EXPECT_TRUE(app.managersAtTrackBase[0]);
    // The post still belongs to the logo scene and the change shows only after the next frame, so
    // the managers are there to hear it before the scene goes.
    EXPECT_EQ(app.sceneAtTrackBase[0], App::kLogoScene);
    app.Frame();
    EXPECT_EQ(app.world.activeScene(), App::kGameScene);

    // The controller, the consent manager and the managers outlive the logo scene.
    app.Run(3.0f);
    // Three more seconds in the game scene must not bring a second post.
    EXPECT_EQ(app.trackBaseTimes.size(), 1u);
    EXPECT_NE(app.world.Find("LogoSceneManager"), nullptr);
    EXPECT_TRUE(app.HasManagers());
    EXPECT_NE(Korvo::GDPRManager::Instance(), nullptr);
    EXPECT_EQ(app.world.Find("LogoCanvas"), nullptr);
    // The game scene opened its level grid.
    ASSERT_TRUE(Game::GW_SELECT_LEVEL::instance);
    EXPECT_TRUE(Game::GW_SELECT_LEVEL::instance->object().activeInHierarchy());
    ::testing::Test::RecordProperty("consentAt", std::to_string(consentAt));
    ::testing::Test::RecordProperty("trackBaseAfterAccept", std::to_string(app.trackBaseTimes[0] - acceptedAt));
    // Ends the first launch completely, its observer and service scope included, before the second
    // is built. `app` and the object pointers taken from it must not be used from here on.
    launch.reset();

    // Second launch on the same data folder: decided consents skip the dialog.
    Launch second(dir.path(), Shipped());
    second.world.LoadSceneNow(App::kLogoScene);
    ASSERT_TRUE(second.RunUntil([&] { return second.HasManagers(); }, 4.0f));
    const float managersAt = second.now();
    // The managers now appear at the moment when the first launch showed its dialog, so a stored
    // answer adds no wait.
    EXPECT_NEAR(managersAt, 3.0f + kStep, kStep * 1.5f);
    EXPECT_EQ(second.world.Find(Engine::ConsentDialogView::kTermsDialogName), nullptr);
    ASSERT_TRUE(second.RunUntil([&] { return second.world.activeScene() == App::kGameScene; }, 2.0f));
    EXPECT_EQ(second.trackBaseTimes.size(), 1u);
    EXPECT_NEAR(second.trackBaseTimes[0] - managersAt, 1.0f, kStep * 1.5f);
}

// A tap or a key skips the logo: the game scene follows as soon as the managers have started. Where consent
// is asked for, the dialog comes at once and the game waits for its answer.
TEST_F(StartupTest, ATapOrAKeySkipsTheLogoAndConsentStillComesFirst) {
    for (const bool regulated : {false, true})
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(std::string(regulated ? "regulated, " : "") + (byKey ? "key" : "tap"));
            // A new folder for each of the four combinations. With a shared one, the consent
            // accepted in one pass would be remembered and the next would show no dialog.
            // SetRegion writes to the fixture's folder, so the region is written by hand here.
            TestSupport::TempDir data;
            if (regulated) {
                Engine::FileBackedPrefs prefs(data / "korvo.prefs");
                prefs.SetString(LocalConsentDialogService::kRegionKey, "DE");
                ASSERT_TRUE(prefs.Flush());
            }
            Launch app(data.path(), Shipped());
            app.world.LoadSceneNow(App::kLogoScene);
            // Half a second is well inside the three seconds of logo, so whatever follows can only
            // come from the skip.
            app.Run(0.5f);
            if (byKey) {
                app.world.input().KeyDown(Engine::Key::Space);
                app.Frame();
            } else {
                // The tap aims at a fixed point and not at an object, since no button is needed to
                // skip.
                app.world.input().PointerDown({540, 960});
                app.Frame();
                app.world.input().PointerUp({540, 960});
                app.Frame();
            }
            if (regulated) {
                ASSERT_NE(app.world.Find(Engine::ConsentDialogView::kTermsDialogName), nullptr);
                app.Run(2.0f);
                EXPECT_FALSE(app.HasManagers());  // the dialog's answer first
                app.Tap(Engine::ConsentDialogView::kAcceptButtonName);
            }
            // Three frames, 0.05 s, are far less than the usual one second between managers and
            // scene change. The skip must therefore drop that pause too, also when the dialog was
            // answered in between.
            EXPECT_TRUE(app.RunUntil([&] { return app.world.activeScene() == App::kGameScene; }, 3 * kStep));
            EXPECT_EQ(app.trackBaseTimes.size(), 1u);
            EXPECT_TRUE(app.managersAtTrackBase.at(0));
        }
}

// The first start's terms dialog shows before the managers load the texts: it reads them itself.
TEST_F(StartupTest, TheFirstStartsTermsDialogSpeaksThePlayersLanguage) {
    SetRegion("DE");
    Launch app(dir.path(), Shipped([](Korvo::KorvoSettings& s) { s.localizationLanguage = "de"; }));
    app.world.LoadSceneNow(App::kLogoScene);
    ASSERT_TRUE(app.RunUntil([&] { return app.world.Find(Engine::ConsentDialogView::kTermsDialogName); }, 4.0f));
    // The localization manager is part of the bundle, so with no bundle yet the German words
    // cannot have come from it.
    EXPECT_FALSE(app.HasManagers());
    std::vector<std::string> texts;
    for (const auto& object : app.world.objects())
        if (const auto* text = object->GetComponent<Engine::Text>(); text && object->activeInHierarchy())
            texts.push_back(text->text);
    for (const char* german : {"Nutzungsbedingungen", "Akzeptieren", "Ablehnen"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), german), texts.end()) << german;
    // Whole strings are compared, so this catches a dialog that is only partly translated.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Accept"), texts.end());
}

TEST_F(StartupTest, DecliningStillContinuesWithBothConsentsNo) {
    SetRegion("FR");
    Launch app(dir.path(), Shipped());
    app.world.LoadSceneNow(App::kLogoScene);
    ASSERT_TRUE(app.RunUntil([&] { return app.world.Find(Engine::ConsentDialogView::kTermsDialogName); }, 4.0f));
    app.Tap(Engine::ConsentDialogView::kDeclineButtonName);
    EXPECT_TRUE(app.HasManagers());
    // One tap on decline answers both consents. No is a decision, unlike the Undecided state that
    // a start outside regulation leaves behind.
    EXPECT_EQ(Engine::IConsentDialogService::Current().GetConsentState("Publicidad"), ConsentState::No);
    EXPECT_EQ(Engine::IConsentDialogService::Current().GetConsentState("Analiticas"), ConsentState::No);
    EXPECT_TRUE(app.RunUntil([&] { return app.world.activeScene() == App::kGameScene; }, 2.0f));
}

// Work handed to the main thread runs while the consent dialog holds the managers back, and the one
// dispatcher outlives the start-up scene.
TEST_F(StartupTest, TheDispatcherWorksBeforeTheManagersAndOutlivesTheLogo) {
    SetRegion("DE");
    Launch app(dir.path(), Shipped());
    app.world.LoadSceneNow(App::kLogoScene);
    ASSERT_TRUE(app.RunUntil([&] { return app.world.Find(Engine::ConsentDialogView::kTermsDialogName); }, 4.0f));
    ASSERT_FALSE(app.HasManagers());
    ASSERT_TRUE(Korvo::Dispatcher::isMainThread());

    int ran = 0;
    // Called on the main thread, both forms run the work before they return: the count is checked
    // without a frame in between.
    Korvo::Dispatcher::InvokeAsync([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    Korvo::Dispatcher::Invoke([&] { ++ran; });
    EXPECT_EQ(ran, 2);
    auto future = Korvo::Future<int>::Create();
    int assigned = 0;
    future->OnSuccess({&assigned, "record", [&](Korvo::IFuture<int>& f) { assigned = f.value(); }});
    future->Assign(7);
    EXPECT_EQ(assigned, 7);
    // Work from another thread has to wait for a frame. The join makes sure it has been handed
    // over before the count is read, so 2 shows that it is queued and the frame below takes it to
    // 3.
    std::thread([&] { Korvo::Dispatcher::InvokeAsync([&] { ++ran; }); }).join();
    EXPECT_EQ(ran, 2);
    app.Frame();
    EXPECT_EQ(ran, 3);

    app.Tap(Engine::ConsentDialogView::kAcceptButtonName);
    ASSERT_TRUE(app.RunUntil([&] { return app.world.activeScene() == App::kGameScene; }, 2.0f));
    app.Frame();
    int dispatchers = 0;
    // Objects already marked for destruction can still be in the world's list, so they are left
    // out of the count.
    for (const auto& o : app.world.objects())
        if (!o->destroyPending() && o->GetComponent<Korvo::Dispatcher>()) ++dispatchers;
    EXPECT_EQ(dispatchers, 1);
    std::thread([&] { Korvo::Dispatcher::InvokeAsync([&] { ++ran; }); }).join();
    app.Frame();
    EXPECT_EQ(ran, 4);
}

TEST_F(StartupTest, OutsideRegulationNoDialogAndConsentsStayUndecided) {
    // No region is written to the empty folder, and the start then goes on without asking.
    Launch app(dir.path(), Shipped());
    app.world.LoadSceneNow(App::kLogoScene);
    ASSERT_TRUE(app.RunUntil([&] { return app.HasManagers(); }, 4.0f));
    EXPECT_EQ(app.world.Find(Engine::ConsentDialogView::kTermsDialogName), nullptr);
    EXPECT_EQ(Engine::IConsentDialogService::Current().GetConsentState("Publicidad"), ConsentState::Undecided);
    EXPECT_FALSE(Korvo::GDPRManager::IsAnalyticsConsent());
}

TEST_F(StartupTest, SplashWithAButtonWaitsForTheTap) {
    Launch app(dir.path(), Shipped([](Korvo::KorvoSettings& s) { s.splashPanel = {kSplashTemplate}; }));
    app.world.LoadSceneNow(App::kLogoScene);
    ASSERT_TRUE(app.RunUntil([&] { return app.world.Find("SplashButton"); }, 4.0f));
    EXPECT_NEAR(app.now(), 3.0f + kStep, kStep * 1.5f);
    // The button's parent is the splash panel's root, and that root sits directly on the logo's
    // canvas.
    EXPECT_EQ(app.world.Find("SplashButton")->parent()->parent(), app.world.Find("LogoCanvas"));

    // Ten seconds is much longer than the three after which a splash without a button gives way,
    // so only the tap can move this one on.
    app.Run(10.0f);
    EXPECT_FALSE(log.Contains("LoadGDPR"));
    EXPECT_FALSE(app.HasManagers());

    app.Tap("SplashButton");
    EXPECT_TRUE(log.Contains("LoadGDPR"));
    EXPECT_TRUE(app.HasManagers());
    // The splash is still up during the second before the scene change, so the button can be hit
    // again. The log count proves that the consent step ran once.
    app.Tap("SplashButton");  // a second tap starts nothing again
    EXPECT_EQ(log.Count("LoadGDPR"), 1);
    EXPECT_TRUE(app.RunUntil([&] { return app.world.activeScene() == App::kGameScene; }, 2.0f));
    EXPECT_EQ(app.trackBaseTimes.size(), 1u);
}

TEST_F(StartupTest, SplashWithoutAButtonGivesWayAfterAnotherAnimationTime) {
    Launch app(dir.path(), Shipped([](Korvo::KorvoSettings& s) { s.splashPanel = {"PlainSplash"}; }));
    // Registered after the launch is built but before the scene is loaded, in time for the logo to
    // look the template up by name.
    app.templates.Register("PlainSplash", [](Engine::Object& root) { root.AddComponent<Engine::RectTransform>(); });
    app.world.LoadSceneNow(App::kLogoScene);
    ASSERT_TRUE(app.RunUntil([&] { return app.world.Find("PlainSplash(Clone)"); }, 4.0f));
    const float splashAt = app.now();
    ASSERT_TRUE(app.RunUntil([&] { return app.HasManagers(); }, 4.0f));
    // The splash stays for a second full three seconds, so the managers come about six seconds
    // after the start.
    EXPECT_NEAR(app.now() - splashAt, 3.0f, kStep * 1.5f);
}

TEST_F(StartupTest, EmptySceneToLoadStaysOnTheLogo) {
    Launch app(dir.path(), Shipped([](Korvo::KorvoSettings& s) {
                   s.sceneToLoad.clear();
                   s.ToastTemplate = {};
               }));
    app.world.LoadSceneNow(App::kLogoScene);
    // A normal start outside regulation reaches the game after about four seconds, so ten are
    // enough to show that without a scene name the sequence stops before the consent step.
    app.Run(10.0f);
    EXPECT_FALSE(log.Contains("LoadGDPR"));
    EXPECT_FALSE(app.HasManagers());
    EXPECT_TRUE(app.trackBaseTimes.empty());
    EXPECT_EQ(app.world.activeScene(), App::kLogoScene);
    EXPECT_NE(app.world.Find("Logo"), nullptr);
    EXPECT_EQ(app.world.Find("KorvoToast(Clone)"), nullptr);
}

TEST_F(StartupTest, ProtectedPreferencesFollowTheSettings) {
    for (const bool encrypted : {true, false}) {
        // Both passes use the same folder, so the second also shows that protection follows the
        // current settings and not what the launch before it used. The unary plus turns the lambda
        // into a function pointer, which the conditional needs to pair it with nullptr.
        Launch app(dir.path(),
                   Shipped(encrypted ? nullptr : +[](Korvo::KorvoSettings& s) { s.encryptedPreferences = false; }));
        app.world.LoadSceneNow(App::kLogoScene);
        // Checked without running a frame: protection has to be set while the scene loads.
        EXPECT_EQ(app.prefs.isProtected(), encrypted);
    }
}

}  // namespace
