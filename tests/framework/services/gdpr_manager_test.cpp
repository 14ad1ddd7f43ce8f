// [GDPRManager][TransparencyManager] The terms step, the two consents, the detailed dialog, the addresses.
#include "framework/services/GDPRManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "framework/core/MessageManager.h"
#include "framework/services/TransparencyManager.h"
#include "support/RecordingConsentDialogService.h"
#include "support/RecordingTrackingAuthorizationService.h"
#include "support/SwapService.h"
#include "support/WorldFixture.h"

namespace {

using Engine::ConsentState;
using Korvo::GDPRManager;

// The members are built in declaration order, so the recording service is installed before the
// manager is created. They are destroyed in reverse, so the scope ends while the service it points
// to still exists.
class GDPRManagerTest : public Testing::WorldFixture {
  protected:
    GDPRManagerTest() : manager(world.CreateObject("GDPRManager").AddComponent<GDPRManager>()) {}

    Testing::RecordingConsentDialogService service;
    Engine::ServicesScope installed{Testing::WithService(&Engine::Services::consentDialog, &service)};
    GDPRManager& manager;
    int callbacks = 0;
    // The returned callback holds a pointer to the fixture, so it may run long after the call that
    // received it, for as long as the test lasts.
    Korvo::GDPRManager::GDPRDialogClosedDelegate Counter() {
        return [this] { ++callbacks; };
    }
};

// An empty optional means that no state is stored for that consent, which is a different input
// from a stored Undecided. The cases use both.
struct TermsCase {
    const char* name;
    bool applicable;
    std::optional<ConsentState> ads, analytics;
    bool dialogShown;
};

class TermsStepTest : public GDPRManagerTest, public ::testing::WithParamInterface<TermsCase> {};

// Exactly one of two things happens at once: either a dialog opens and the callback waits for its
// answer, or the callback runs before the call returns. A caller waiting on the callback is
// therefore never left without one when no dialog is needed.
TEST_P(TermsStepTest, ShowsTheDialogOnlyWhenRegulatedAndUndecided) {
    const TermsCase& c = GetParam();
    service.applicable = c.applicable;
    if (c.ads) service.states["Publicidad"] = *c.ads;
    if (c.analytics) service.states["Analiticas"] = *c.analytics;
    // A copy taken after the case's own states are set, so the comparison below sees just what the
    // manager wrote.
    const auto before = service.states;

    manager.TryShowGDPRConsent(Counter());

    EXPECT_EQ(service.termsDialogs.size(), c.dialogShown ? 1u : 0u);
    EXPECT_EQ(callbacks, c.dialogShown ? 0 : 1);
    if (!c.dialogShown) {
        EXPECT_EQ(service.states, before);  // nothing asked, nothing stored
    }
}

// One undecided consent is enough to ask. In OnlyAdsDecided the ads state is Yes and analytics has
// none, so the dialog opens; in BothDecided a No counts as a decision just as a Yes does, so it
// stays closed.
INSTANTIATE_TEST_SUITE_P(
    Cases, TermsStepTest,
    ::testing::Values(TermsCase{"NotRegulated", false, std::nullopt, std::nullopt, false},
                      TermsCase{"NotRegulatedEvenIfUndecided", false, ConsentState::Undecided, std::nullopt, false},
                      TermsCase{"BothDecided", true, ConsentState::No, ConsentState::Yes, false},
                      TermsCase{"NoneDecided", true, std::nullopt, std::nullopt, true},
                      TermsCase{"OnlyAdsDecided", true, ConsentState::Yes, std::nullopt, true},
                      TermsCase{"OnlyAnalyticsDecided", true, ConsentState::Undecided, ConsentState::No, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The answer is stored in both consents, and listeners (the ad network, analytics) hear it as one
// consent-changed message.
TEST_F(GDPRManagerTest, AcceptingSetsBothConsentsYesAndDecliningBothNo) {
    service.applicable = true;
    int changes = 0;
    // The observer points at this local object, so it has to be removed before the test returns or
    // a later message would reach a listener that is gone.
    struct Listener {
        int* count;
        void Heard(const Korvo::Message&) { ++*count; }
    } listener{&changes};
    const Korvo::MessageObserver observer(&listener, &Listener::Heard);
    Korvo::MessageManager::main().AddObserver(GDPRManager::kConsentChangedMessageID, observer);
    for (const bool accept : {true, false}) {
        // The first round leaves both consents at Yes. Without this clearing, the second
        // TryShowGDPRConsent would find them decided and call back at once, with no dialog to
        // answer.
        service.states.clear();
        callbacks = 0;
        changes = 0;
        manager.TryShowGDPRConsent(Counter());
        ASSERT_TRUE(service.termsDialogOpen());
        // Opening the dialog announces nothing; the message comes with the answer.
        EXPECT_EQ(changes, 0);
        service.AnswerTerms(accept);
        EXPECT_EQ(callbacks, 1);
        // Two consents are stored but one message is sent, so a listener that reads both on
        // hearing it does its work once.
        EXPECT_EQ(changes, 1);
        const ConsentState expected = accept ? ConsentState::Yes : ConsentState::No;
        EXPECT_EQ(service.GetConsentState("Publicidad"), expected);
        EXPECT_EQ(service.GetConsentState("Analiticas"), expected);
        EXPECT_EQ(GDPRManager::IsAdsConsent(), accept);
        EXPECT_EQ(GDPRManager::IsAnalyticsConsent(), accept);
        EXPECT_EQ(GDPRManager::IsTermsOfServiceAccepted(), accept);
    }
    Korvo::MessageManager::main().RemoveObserver(GDPRManager::kConsentChangedMessageID, observer);
}

TEST_F(GDPRManagerTest, TermsDialogLinksCarryTheProductNameOnTheConfiguredHost) {
    manager.serverHost = "https://terms.example.org/";
    // Asks for the dialog directly. Regulation has not been switched on in this test, so
    // TryShowGDPRConsent would skip the dialog and leave no links to check.
    manager.ShowGDPRConsent(Counter());
    ASSERT_EQ(service.termsDialogs.size(), 1u);
    EXPECT_EQ(service.termsDialogs[0].termsOfServiceLink,
              "https://terms.example.org/GDPR/terms_conditions.php?appName=Tileloop");
    EXPECT_EQ(service.termsDialogs[0].privacyPolicyLink,
              "https://terms.example.org/GDPR/private_policy.php?appName=Tileloop");
    // Shown unconditionally, and where regulation does not apply closing means consent.
    service.AnswerTerms(false);
    EXPECT_EQ(service.GetConsentState("Publicidad"), ConsentState::Yes);
    EXPECT_EQ(callbacks, 1);
}

// After a decline the privacy settings say why personalised ads stay off and offer the terms again; an
// answer there is told to the ad network at once.
TEST_F(GDPRManagerTest, AfterADeclineThePrivacySettingsOfferTheTermsAgain) {
    service.applicable = true;
    std::vector<std::string> posted;
    // The lambda refers to the local vector, so this observer too must be removed before the test
    // ends.
    const Korvo::MessageObserver observer(this, "changed",
                                          [&posted](const Korvo::Message& m) { posted.push_back(m.ID); });
    Korvo::MessageManager::main().AddObserver(Korvo::GDPRManager::kConsentChangedMessageID, observer);
    // The terms have not been accepted at this point, which is what adds a fourth section after
    // the three standing ones.
    manager.ShowGdprSeleccionar();
    ASSERT_EQ(service.consentDialogs.size(), 1u);
    ASSERT_EQ(service.consentDialogs[0].sections.size(), 4u);
    // Points into the recorded dialog, so it is used before the second ShowGdprSeleccionar, which
    // adds another record and may move this one.
    const auto* terms = std::get_if<Engine::ConsentButtonSection>(&service.consentDialogs[0].sections[3]);
    ASSERT_NE(terms, nullptr);
    EXPECT_EQ(terms->title, "Terms of Service");
    EXPECT_NE(terms->text.find("ads stay non-personalised"), std::string::npos);
    // Runs the button's handler as a click would. The terms dialog opens while the settings dialog
    // is still open.
    terms->onClick();
    ASSERT_TRUE(service.termsDialogOpen());
    service.AnswerTerms(true);
    EXPECT_TRUE(service.IsTermsOfServiceAccepted());
    EXPECT_EQ(posted, std::vector<std::string>{std::string(Korvo::GDPRManager::kConsentChangedMessageID)});
    Korvo::MessageManager::main().RemoveObserver(Korvo::GDPRManager::kConsentChangedMessageID, observer);

    // The answers are collected on a later frame than the closing, so frames have to pass before
    // the dialog is asked for again.
    service.CloseConsentDialog({{"Publicidad", true}});
    Frames(2);
    manager.ShowGdprSeleccionar();  // accepted: the section is gone
    EXPECT_EQ(service.consentDialogs.back().sections.size(), 3u);
}

// Without a server named in the scene, the terms and the privacy policy are the pages shipped with the game.
TEST_F(GDPRManagerTest, WithoutAServerTheShippedPagesOpen) {
    // The folder in the middle of the address depends on where the game is installed, so just the
    // two ends are compared.
    const std::string terms = manager.TermsOfServiceURL(), privacy = manager.PrivacyPolicyURL();
    EXPECT_TRUE(terms.starts_with("file://") && terms.ends_with("/legal/terms.html")) << terms;
    EXPECT_TRUE(privacy.starts_with("file://") && privacy.ends_with("/legal/privacy.html")) << privacy;
    service.applicable = true;
    manager.ShowGdprSeleccionar();
    ASSERT_EQ(service.consentDialogs.size(), 1u);
    // The game's own policy is the last in the list, and it is the same address that
    // PrivacyPolicyURL() returns.
    EXPECT_EQ(service.consentDialogs[0].privacyPolicies.back().url, privacy);
}

TEST_F(GDPRManagerTest, DetailedDialogOnlyWhereRegulatedWithItsSectionsInOrder) {
    // Regulation does not apply yet. The frame gives a delayed opening the chance to show up
    // before the list is checked.
    manager.ShowGdprSeleccionar();
    Frame();
    EXPECT_TRUE(service.consentDialogs.empty());

    service.applicable = true;
    // Leaves out the terms section, so exactly three sections remain.
    service.termsAccepted = true;
    manager.ShowGdprSeleccionar();
    ASSERT_EQ(service.consentDialogs.size(), 1u);
    const Engine::ConsentDialog& dialog = service.consentDialogs[0];
    ASSERT_EQ(dialog.sections.size(), 3u);
    // std::get_if returns null when the section is of another kind, so each null check also tests
    // the kind and must come before the fields are read.
    const auto* ads = std::get_if<Engine::ConsentSwitchSection>(&dialog.sections[0]);
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->id, "Publicidad");
    EXPECT_EQ(ads->title, "Ads Personalization");
    // With no state stored, the ads switch starts on and the analytics switch below starts off.
    EXPECT_TRUE(ads->switchedOnByDefault);
    const auto* lumio = std::get_if<Engine::ConsentButtonSection>(&dialog.sections[1]);
    ASSERT_NE(lumio, nullptr);
    EXPECT_EQ(lumio->title, "Lumio Analytics");
    EXPECT_EQ(lumio->buttonLabel, "Open Analytics Dashboard");
    lumio->onClick();
    EXPECT_TRUE(log.Contains("LumioAnalyticsButtonClicked Click!"));
    const auto* analytics = std::get_if<Engine::ConsentSwitchSection>(&dialog.sections[2]);
    ASSERT_NE(analytics, nullptr);
    EXPECT_EQ(analytics->id, "Analiticas");
    EXPECT_FALSE(analytics->switchedOnByDefault);
    EXPECT_EQ(dialog.privacyPolicies.size(), 3u);
    EXPECT_TRUE(service.states.empty());  // the button changes nothing

    // The dialog stays open for as long as the player leaves it; nothing is stored until it is
    // closed and a frame has passed.
    Frames(3);
    EXPECT_TRUE(service.consentDialogOpen());
    service.CloseConsentDialog({{"Publicidad", false}});
    Frame();
    EXPECT_EQ(service.GetConsentState("Publicidad"), ConsentState::No);
}

TEST_F(GDPRManagerTest, ASecondManagerDestroysItsOwnObject) {
    // Held by a Ref, which tests false once the object is destroyed. A plain reference would
    // dangle after the frame.
    Engine::Ref<Engine::Object> second = world.CreateObject("SecondGDPR");
    second->AddComponent<GDPRManager>();
    Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(GDPRManager::Instance(), &manager);
}

TEST_F(GDPRManagerTest, TransparencyRequestReportsThePlatformAnswerOnlyWithACallback) {
    Testing::RecordingTrackingAuthorizationService tracking;
    Engine::ServicesScope swap{Testing::WithService(&Engine::Services::trackingAuthorization, &tracking)};
    auto& transparency = world.CreateObject("Transparency").AddComponent<Korvo::TransparencyManager>();

    // Without a callback the platform is not asked at all, so the player's prompt is not spent on
    // an answer nobody hears.
    transparency.ShowTansparencyRequest(nullptr);
    EXPECT_EQ(tracking.requests, 0);

    // Empty until the callback runs. No frame passes before it is compared, so the answer has to
    // arrive inside the call.
    std::optional<Engine::TrackingAuthorizationStatus> reported;
    transparency.ShowTansparencyRequest([&](Engine::TrackingAuthorizationStatus s) { reported = s; });
    EXPECT_EQ(tracking.requests, 1);
    EXPECT_EQ(reported, Engine::TrackingAuthorizationStatus::Authorized);
    // Fixes the number behind the enumerator as well, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(*reported), 3);
}

}  // namespace
