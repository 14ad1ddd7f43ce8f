// The services set: every facility reads its member, falls back without one, and scopes nest.
#include "platform/registry/Services.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/app/Application.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/assets/Resources.h"
#include "platform/assets/TemplateCatalog.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/FontMetrics.h"
#include "support/RecordingConsentDialogService.h"
#include "support/RecordingCrossPromotionService.h"
#include "support/RecordingTrackingAuthorizationService.h"
#include "support/TempDir.h"

namespace {

// Checks that each facility's Current() follows one installed set of pointers and falls back where
// the set has none. Everything owns an instance of each facility, and Set() collects their
// addresses without handing over ownership, so the owner has to outlive the scope. ServicesScope
// installs a set for the length of a block and brings back the former one at its end, which lets
// the two Expect helpers be run around and inside it. The last test calls the consent, tracking
// and promotion fallbacks themselves.
class FixedMetrics : public Engine::FontMetrics {
  public:
    float LineWidth(std::string_view, float, bool, std::string_view) const override { return 7; }
    float LineHeight(float, std::string_view) const override { return 9; }
};

// One of every facility, and the set pointing at all of them.
struct Everything {
    // Declared first because the members below build their paths from it: members are initialised
    // in declaration order and destroyed in reverse, so the directory also outlives them.
    TestSupport::TempDir dir;
    Engine::Resources resources{{dir.path(), dir.path(), dir.path()}};
    Engine::Application application{dir.path()};
    Engine::AssetCatalog assets{dir.path()};
    Engine::TemplateCatalog templates;
    FixedMetrics fonts;
    Engine::RecordingAudioBackend audio;
    Engine::PlayerPrefs playerPrefs{dir / "player.json"};
    Engine::FileBackedPrefs korvoPrefs{dir / "korvo.json"};
    Testing::RecordingConsentDialogService consentDialog;
    Testing::RecordingTrackingAuthorizationService tracking;
    Testing::RecordingCrossPromotionService crossPromotion;

    // A new facility needs a member above, a line here and a line in both Expect helpers, or its
    // lookup goes untested.
    Engine::Services Set() {
        Engine::Services set;
        set.application = &application;
        set.resources = &resources;
        set.assets = &assets;
        set.templates = &templates;
        set.fonts = &fonts;
        set.audio = &audio;
        set.playerPrefs = &playerPrefs;
        set.korvoPrefs = &korvoPrefs;
        set.consentDialog = &consentDialog;
        set.trackingAuthorization = &tracking;
        set.crossPromotion = &crossPromotion;
        return set;
    }
};

// Compares addresses, so a second instance that merely behaves alike would fail. The two prefs
// stores return pointers, which may be null; the other facilities return references and so need a
// fallback object.
void ExpectInstalled(Everything& e) {
    EXPECT_EQ(&Engine::Application::Current(), &e.application);
    EXPECT_EQ(&Engine::Resources::Current(), &e.resources);
    EXPECT_EQ(&Engine::AssetCatalog::Current(), &e.assets);
    EXPECT_EQ(&Engine::TemplateCatalog::Current(), &e.templates);
    EXPECT_EQ(&Engine::FontMetrics::Current(), &e.fonts);
    EXPECT_EQ(&Engine::AudioBackend::Current(), &e.audio);
    EXPECT_EQ(Engine::PlayerPrefs::Current(), &e.playerPrefs);
    EXPECT_EQ(Engine::FileBackedPrefs::Current(), &e.korvoPrefs);
    EXPECT_EQ(&Engine::IConsentDialogService::Current(), &e.consentDialog);
    EXPECT_EQ(&Engine::ITrackingAuthorizationService::Current(), &e.tracking);
    EXPECT_EQ(&Engine::ICrossPromotionService::Current(), &e.crossPromotion);
}

void ExpectNoneOf(Everything& e) {
    EXPECT_NE(&Engine::Application::Current(), &e.application);
    // Compared by roots instead of address: the fallback uses the default roots, while the ones in
    // e point into the temporary directory.
    EXPECT_EQ(Engine::Resources::Current().roots().assets, Engine::Resources::DefaultRoots().assets);
    EXPECT_NE(&Engine::AssetCatalog::Current(), &e.assets);
    EXPECT_NE(&Engine::TemplateCatalog::Current(), &e.templates);
    // The fixed metrics answer 9 here and would pass too, so the address check on the next line is
    // what tells them apart.
    EXPECT_GT(Engine::FontMetrics::Current().LineHeight(10, {}), 0);  // the approximation
    EXPECT_NE(&Engine::FontMetrics::Current(), &e.fonts);
    EXPECT_NE(&Engine::AudioBackend::Current(), &e.audio);
    // The stores have no fallback object: without an installed one, callers get null.
    EXPECT_EQ(Engine::PlayerPrefs::Current(), nullptr);
    EXPECT_EQ(Engine::FileBackedPrefs::Current(), nullptr);
    // The engine's own stand-ins for a platform without these services (pinned below).
    EXPECT_TRUE(dynamic_cast<Engine::AbsentConsentDialogService*>(&Engine::IConsentDialogService::Current()));
    EXPECT_TRUE(
        dynamic_cast<Engine::AbsentTrackingAuthorizationService*>(&Engine::ITrackingAuthorizationService::Current()));
    EXPECT_TRUE(dynamic_cast<Engine::AbsentCrossPromotionService*>(&Engine::ICrossPromotionService::Current()));
}

TEST(ServicesTest, EveryFacilityReadsItsMemberWhileTheSetIsInstalled) {
    Everything e;
    // Run before installing as well, which shows that the checks after the scope see a restored
    // state and that no earlier test left a set behind.
    ExpectNoneOf(e);
    {
        Engine::ServicesScope installed(e.Set());
        ExpectInstalled(e);
    }
    ExpectNoneOf(e);
}

TEST(ServicesTest, ScopesNestAndAMemberLeftNullFallsBack) {
    Everything e;
    Engine::ServicesScope outer(e.Set());
    // Lives outside the inner block, so it is still there when the inner scope ends.
    Engine::RecordingAudioBackend other;
    {
        // Starts from a copy of the current set, so members that aren't changed, such as
        // application, keep pointing at the outer instances.
        Engine::Services swapped = Engine::Services::Current();
        swapped.audio = &other;
        swapped.playerPrefs = nullptr;
        Engine::ServicesScope inner(swapped);
        EXPECT_EQ(&Engine::AudioBackend::Current(), &other);
        // A null member means no service, not "look in the outer scope": e.playerPrefs is still
        // installed one level out but isn't found.
        EXPECT_EQ(Engine::PlayerPrefs::Current(), nullptr);
        EXPECT_EQ(&Engine::Application::Current(), &e.application);
    }
    ExpectInstalled(e);
}

// With no service installed: no regulation, nothing stored, dialogs and requests answered at once, no
// popup (so its closed handler never runs; the ad manager goes on to an interstitial instead).
TEST(ServicesTest, APlatformWithoutTheServicesGetsThePlainAnswers) {
    Engine::IConsentDialogService& consent = Engine::IConsentDialogService::Current();
    EXPECT_FALSE(consent.IsGDPRApplicable());
    EXPECT_FALSE(consent.IsTermsOfServiceAccepted());
    consent.SetConsentState("Publicidad", Engine::ConsentState::Yes);
    // The Yes given above is dropped, so a later read still says Undecided.
    EXPECT_EQ(consent.GetConsentState("Publicidad"), Engine::ConsentState::Undecided);
    int closed = 0;
    consent.ShowTermsOfServiceDialog({}, [&] { ++closed; });
    consent.ShowConsentDialog({}, [&] { ++closed; });
    // A null callback has to be accepted without being called.
    consent.ShowTermsOfServiceDialog({}, nullptr);
    // Three dialogs were shown and two had a callback. Both have run by now, so the answer comes
    // inside the Show call, with no frame or event loop needed.
    EXPECT_EQ(closed, 2);
    // The terms dialog closing doesn't count as the terms being accepted.
    EXPECT_FALSE(consent.IsTermsOfServiceAccepted());

    std::vector<Engine::TrackingAuthorizationStatus> answers;
    Engine::ITrackingAuthorizationService::Current().RequestAuthorization(
        [&](Engine::TrackingAuthorizationStatus status) { answers.push_back(status); });
    Engine::ITrackingAuthorizationService::Current().RequestAuthorization(nullptr);
    // One answer for two requests, since the second passed no callback. It is already here when
    // RequestAuthorization returns.
    EXPECT_EQ(answers, std::vector{Engine::TrackingAuthorizationStatus::Authorized});

    Engine::ICrossPromotionService& promotion = Engine::ICrossPromotionService::Current();
    promotion.Initialize();
    promotion.ShowPopup();
    // The false result is the caller's only signal, because the handler isn't run; closed
    // therefore stays at 2.
    EXPECT_FALSE(promotion.ShowPopupIfAllowed([&] { ++closed; }));
    EXPECT_EQ(closed, 2);
}

}  // namespace
