// The cross-promotion button follows the rate settings of the live rate manager.
#include <memory>

#include "framework/popups/CrosspromoButton.h"
#include "framework/services/RateManager.h"
#include "framework/startup/LogoSceneManager.h"
#include "support/RecordingCrossPromotionService.h"
#include "support/SwapService.h"
#include "support/WorldFixture.h"

namespace {

using Calls = std::vector<std::string>;

// Presses the cross-promotion button with no rate manager, with the feature off and with it on,
// and compares the calls a recording service received. The fixture creates the button first and
// AddRateManager adds the settings and the manager afterwards, so the button has to act on
// settings that arrive later than itself.
class CrosspromoButtonTest : public Testing::WorldFixture {
  protected:
    // A start-up controller with a record, and the rate manager in a bundle below it.
    void AddRateManager(bool activateCrosspromo) {
        auto record = std::make_shared<Korvo::KorvoSettings>();
        record->LoadRateManager = true;
        record->rateSettings.emplace().activateCrosspromo = activateCrosspromo;
        Engine::Object& startup = world.CreateObject("LogoSceneManager");
        startup.SetActive(false);  // configure before it wakes
        startup.AddComponent<Korvo::LogoSceneManager>().settings_Dravel = record;
        // Added below the inactive start-up object, so the manager also wakes with the record
        // already in place.
        world.CreateObject("Managers", &startup).AddComponent<Korvo::RateManager>();
        startup.SetActive(true);
        Frame();
    }
    Testing::RecordingCrossPromotionService service;
    // Declared after the service, so the scope ends before the service it points to is destroyed.
    Engine::ServicesScope installed{Testing::WithService(&Engine::Services::crossPromotion, &service)};
    Korvo::CrosspromoButton& button = world.CreateObject("button").AddComponent<Korvo::CrosspromoButton>();
};

TEST_F(CrosspromoButtonTest, WithoutRateManagerDoesNothing) {
    button.buttonAction();
    EXPECT_TRUE(service.calls.empty());
}

TEST_F(CrosspromoButtonTest, SwitchedOffInSettingsDoesNothing) {
    AddRateManager(false);
    button.buttonAction();
    EXPECT_TRUE(service.calls.empty());
}

TEST_F(CrosspromoButtonTest, SwitchedOnInitialisesWithTheManagerAndShowsThePopup) {
    AddRateManager(true);
    // Initialize is recorded before any press; the press itself adds ShowPopup and no second
    // Initialize.
    EXPECT_EQ(service.calls, Calls{"Initialize"});
    button.buttonAction();
    EXPECT_EQ(service.calls, (Calls{"Initialize", "ShowPopup"}));
}

TEST_F(CrosspromoButtonTest, ACloneKeepsTheButtonAction) {
    AddRateManager(true);
    Korvo::CrosspromoButton* copy = world.Clone(button.object()).GetComponent<Korvo::CrosspromoButton>();
    ASSERT_TRUE(copy);
    // Makes sure the press below goes through the clone and not through the original.
    ASSERT_NE(copy, &button);
    copy->buttonAction();
    EXPECT_EQ(service.calls, (Calls{"Initialize", "ShowPopup"}));
}

}  // namespace
