// [GameScreens][Privacy] The pause popup's privacy entry opens the detailed consent dialog where
// regulation applies, and what the player switches there is stored; the screens report their views.
#include <gtest/gtest.h>

#include <variant>

#include "app/GameScene.h"
#include "framework/core/AnalyticsMessages.h"
#include "framework/core/MessageManager.h"
#include "framework/services/GDPRManager.h"
#include "platform/app/Application.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/RecordingConsentDialogService.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

using Engine::ConsentState;
using Engine::Vec2;

// Canvas points of the authored layout (GameScreens.cpp).
constexpr Vec2 kLevel1{174, 1326};
// The taps go to fixed points instead of looking the buttons up, so these have to move along with
// the layout; otherwise a tap lands beside its button and the popup never opens.
constexpr Vec2 kPause{115, 1805};
constexpr Vec2 kPrivacy{540, 680};

class PrivacyEntryTest : public Testing::WorldFixture {
  protected:
    // The consent answers are set before the manager and the scene exist, so both start from them.
    // Both consents begin as Yes, which makes a later withdrawal visible, and the two taps leave
    // the pause popup open over the level.
    void Build(bool regulated) {
        consent.applicable = regulated;
        consent.states = {{"Publicidad", ConsentState::Yes}, {"Analiticas", ConsentState::Yes}};
        world.CreateObject("GDPRManager").AddComponent<Korvo::GDPRManager>();
        App::BuildGameScene(world);
        Run(1.1f);
        Tap(kLevel1);
        Tap(kPause);
    }
    // The 1.1 s after a tap give the screen it opens time to come up before the next tap.
    void Tap(Vec2 point) {
        TapScreen(point);
        Run(1.1f);
    }
    // The message bus is shared by the whole process and this observer writes into the fixture, so
    // the destructor has to take it off again.
    PrivacyEntryTest() { Korvo::MessageManager::main().AddObserver(Korvo::AnalyticsMessages::kTrackScreen, screens); }
    ~PrivacyEntryTest() override {
        Korvo::MessageManager::main().RemoveObserver(Korvo::AnalyticsMessages::kTrackScreen, screens);
    }
    // Starts from the services already installed and replaces three, so the others stay as the
    // base fixture left them.
    Engine::Services Own() {
        Engine::Services set = Engine::Services::Current();
        set.application = &app;
        set.playerPrefs = &prefs;
        set.consentDialog = &consent;
        return set;
    }

    TestSupport::TempDir dir;
    Engine::Application app{dir.path()};
    Engine::PlayerPrefs prefs{dir / "PlayerPrefs.json"};
    Testing::RecordingConsentDialogService consent;
    // Must stay below the app, the preferences and the consent service, because Own() takes their
    // addresses. Members are destroyed in reverse, so the earlier services come back before these
    // three go.
    Engine::ServicesScope installed{Own()};
    std::vector<std::string> viewed;
    Korvo::MessageObserver screens{this, "screens", [this](const Korvo::Message& m) {
                                       viewed.push_back(std::any_cast<std::string>(m.data->at("screenName")));
                                   }};
};

TEST_F(PrivacyEntryTest, WithdrawingAnalyticsConsentFromThePausePopupIsStored) {
    Build(true);
    Tap(kPrivacy);
    ASSERT_EQ(consent.consentDialogs.size(), 1u);
    bool hasAnalyticsSwitch = false;
    // A section is a variant of several kinds; get_if gives null for those that are no switch, and
    // they are passed over.
    for (const Engine::ConsentSection& section : consent.consentDialogs[0].sections)
        if (const auto* s = std::get_if<Engine::ConsentSwitchSection>(&section))
            hasAnalyticsSwitch |= s->id == "Analiticas";
    EXPECT_TRUE(hasAnalyticsSwitch);
    consent.CloseConsentDialog({{"Publicidad", true}, {"Analiticas", false}});
    EXPECT_EQ(consent.GetConsentState("Analiticas"), ConsentState::No);
    EXPECT_FALSE(Korvo::GDPRManager::IsAnalyticsConsent());
    EXPECT_EQ(viewed, (std::vector<std::string>{"Level Select", "Play", "Pause"}));
}

TEST_F(PrivacyEntryTest, NoEntryWhereRegulationDoesNotApply) {
    Build(false);
    Engine::Object* privacy = world.Find("Privacy");
    EXPECT_EQ(privacy, nullptr);  // not active
    // The spot where the entry would be is tapped all the same: hiding it must also leave nothing
    // there that opens the dialog.
    Tap(kPrivacy);
    EXPECT_TRUE(consent.consentDialogs.empty());
}

}  // namespace
