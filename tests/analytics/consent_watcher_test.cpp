// [AnalyticsManager][Consent] The watcher creates the configured controllers while analytics is allowed,
// removes them within 15 s of real time when consent is withdrawn (also while the game is paused), and
// creates fresh ones when it is given back.
#include <gtest/gtest.h>

#include <algorithm>

#include "analytics/controllers/FacebookAnalyticsController.h"
#include "analytics/controllers/IronsourceAnalyticsController.h"
#include "analytics/controllers/PlaceholderControllers.h"
#include "analytics/controllers/SingularAnalyticsController.h"
#include "support/AnalyticsFixture.h"

namespace {

using Engine::ConsentState;
using Korvo::AnalyticsManager;
using Korvo::AnalyticsProviders;

// Starts from consent that is required and given, with four providers configured, so a test
// changes just the part it is about. The screen switch is open so that TrackScreen can show
// whether events get through.
class ConsentWatcherTest : public Testing::AnalyticsFixture {
  protected:
    ConsentWatcherTest() {
        settings.analyticsProviders = {AnalyticsProviders::Ironsource, AnalyticsProviders::Firebase,
                                       AnalyticsProviders::Singular, AnalyticsProviders::Facebook};
        analytics().homeScreen = true;
        consent.applicable = true;
        // The tests withdraw and give back consent under this exact key, so its spelling has to
        // stay the same throughout.
        consent.states["Analiticas"] = ConsentState::Yes;
    }
    // Class names of the controllers in fan-out order.
    std::vector<std::string> Controllers() const {
        std::vector<std::string> names;
        // The interface pointer is cast to reach ClassName. The result is used without a check, so
        // a controller listed here must derive from BaseAnalyticsController.
        for (Korvo::IAnalyticsController* c : manager->controllers())
            names.push_back(dynamic_cast<Korvo::BaseAnalyticsController*>(c)->ClassName());
        return names;
    }
    size_t Count(const std::vector<std::string>& calls, const std::string& call) const {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }
};

// The first pass happens while the manager starts, before any further frame. Four providers are
// configured but three controllers appear: Firebase gets none, and the others keep their order.
TEST_F(ConsentWatcherTest, TheFirstPassCreatesTheConfiguredControllersInListOrder) {
    StartManager();
    EXPECT_EQ(Controllers(), (std::vector<std::string>{"IronsourceAnalyticsController", "SingularAnalyticsController",
                                                       "FacebookAnalyticsController"}));
    Frame();  // they start and initialise
    for (Korvo::IAnalyticsController* c : manager->controllers()) EXPECT_TRUE(c->IsInitialized());
    EXPECT_EQ(Count(attribution.calls, "Initialize"), 1u);
}

TEST_F(ConsentWatcherTest, WithdrawnAndGivenBackWithinFifteenSecondsOfRealTimeWhilePaused) {
    StartManager();
    Frame();
    world.clock().timeScale = 0;  // the game is paused; the watcher runs on real time

    consent.states["Analiticas"] = ConsentState::No;
    // Just over the 15 s limit, so one pass is certain to have seen the change wherever in its
    // interval the watcher was.
    Run(15.1f);
    EXPECT_TRUE(manager->controllers().empty());
    EXPECT_EQ(analyticsObject->GetComponent<Korvo::SingularAnalyticsController>(), nullptr);
    // The sum over the three recording services catches a call to any of them. Both a tracked
    // screen and an ad impression must leave it unchanged.
    const size_t before = attribution.calls.size() + appEvents.calls.size() + activity.calls.size();
    AnalyticsManager::TrackScreen("Main");
    impressions.Deliver({.allData = "{\"revenue\":0.01}"});
    EXPECT_EQ(attribution.calls.size() + appEvents.calls.size() + activity.calls.size(), before);

    consent.states["Analiticas"] = ConsentState::Yes;
    Run(15.1f);
    EXPECT_EQ(Controllers().size(), 3u);
    // The new controllers exist after the pass but initialise when they start, one frame later.
    Frame();
    EXPECT_EQ(Count(attribution.calls, "Initialize"), 2u);  // initialised afresh
    // Count compares whole entries, so the space at the end is part of the match.
    EXPECT_EQ(Count(activity.calls, "Initialize "), 2u);
    AnalyticsManager::TrackScreen("Main");
    EXPECT_EQ(attribution.calls.back(), "Event Show [{\"screenName\":\"Main\"}]");
}

// No consent state is stored at all, so this also shows that a missing answer does not block
// analytics here.
TEST_F(ConsentWatcherTest, WhereTheLawDoesNotApplyAnalyticsRunsWithoutConsent) {
    consent.applicable = false;
    consent.states.clear();
    StartManager();
    EXPECT_EQ(Controllers().size(), 3u);
}

TEST_F(ConsentWatcherTest, PlaceholdersAreAskedToInitialiseAtEveryPass) {
    settings.analyticsProviders = {AnalyticsProviders::Kochava, AnalyticsProviders::Tenjin};
    StartManager();
    auto* kochava = analyticsObject->GetComponent<Korvo::KochavaAnalyticsController>();
    ASSERT_NE(kochava, nullptr);
    // 31 s covers two further passes, at about 15 s and 30 s. They must keep the existing
    // component even though it never reports itself as initialised.
    Run(31);
    EXPECT_FALSE(kochava->IsInitialized());
    EXPECT_EQ(analyticsObject->GetComponent<Korvo::KochavaAnalyticsController>(), kochava);  // the same one
    EXPECT_TRUE(analyticsObject->activeSelf());
}

}  // namespace
