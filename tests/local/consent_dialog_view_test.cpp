// [ConsentService] The desktop dialogs in a World: links, Accept/Decline, the detailed dialog's switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "local/ConsentDialogView.h"
#include "local/LocalConsentDialogService.h"
#include "framework/services/GDPRManager.h"
#include "platform/app/Application.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/LayoutCheck.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

using Engine::ConsentState;

// Works the consent dialogs the way a player does: the manager or the view puts a dialog into the
// world, Tap presses named objects on the screen, and the answers are read back from the service
// or from the prefs file. Links go to a recording opener, so no browser starts. Accepting the
// terms answers for both purposes at once, while the detailed dialog stores its switches only on
// closing. Each dialog is given a frame before the first tap.
class ConsentDialogViewTest : public Testing::WorldFixture {
  protected:
    ConsentDialogViewTest() : application(dir.path()), prefs(dir / "korvo.prefs"), service(&prefs) {
        application.SetUrlOpenerForTests([this](const std::string& url) { opened.push_back(url); });
        // Stored before a dialog is asked for, so the manager finds a region where consent is due:
        // IE is the country code of Ireland, in the EU.
        prefs.SetString(Engine::LocalConsentDialogService::kRegionKey, "IE");
    }
    Engine::Services Installed() {
        Engine::Services set = Engine::Services::Current();
        set.application = &application;
        set.consentDialog = &service;
        return set;
    }

    // Taps the n-th active object with that name.
    void Tap(const std::string& name, size_t index = 0) {
        std::vector<Engine::Object*> found;
        // Several objects share a name such as "Link", and the index counts them in world order.
        // Objects waiting to be destroyed are skipped, so a dialog that is closing cannot take the
        // tap.
        for (const auto& o : world.objects())
            if (o->name() == name && o->activeInHierarchy() && !o->destroyPending()) found.push_back(o.get());
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_LT(index, found.size()) << name;
        TapScreen(found[index]->GetComponent<Engine::RectTransform>()->screenRect().center());
    }

    // The order matters: the directory comes first because the application and the prefs live in
    // it, then the service that points to the prefs, and the scope that installs them last.
    TestSupport::TempDir dir;
    Engine::Application application;
    Engine::FileBackedPrefs prefs;
    Engine::LocalConsentDialogService service;
    Engine::ServicesScope installed{Installed()};
    std::vector<std::string> opened;
};

TEST_F(ConsentDialogViewTest, TermsLinksOpenTheAddressesAndAcceptIsStoredOnDisk) {
    auto& manager = world.CreateObject("GDPRManager").AddComponent<Korvo::GDPRManager>();
    int closed = 0;
    manager.TryShowGDPRConsent([&] { ++closed; });
    Frame();
    Tap("Link", 0);
    Tap("Link", 1);
    EXPECT_EQ(opened, (std::vector<std::string>{manager.TermsOfServiceURL(), manager.PrivacyPolicyURL()}));
    // Opening a link must not count as an answer; the dialog stays up until Accept.
    EXPECT_EQ(closed, 0);

    Tap(Engine::ConsentDialogView::kAcceptButtonName);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(world.Find(Engine::ConsentDialogView::kTermsDialogName), nullptr);
    // A second prefs object and a second service on the same file show that the answers reached
    // the disk and are not just held in memory.
    Engine::FileBackedPrefs reread(dir / "korvo.prefs");
    Engine::LocalConsentDialogService fromDisk(&reread);
    EXPECT_TRUE(fromDisk.IsTermsOfServiceAccepted());
    EXPECT_EQ(fromDisk.GetConsentState("Publicidad"), ConsentState::Yes);
    EXPECT_EQ(fromDisk.GetConsentState("Analiticas"), ConsentState::Yes);
}

TEST_F(ConsentDialogViewTest, DetailedDialogStoresTheSwitchWhenClosed) {
    auto& manager = world.CreateObject("GDPRManager").AddComponent<Korvo::GDPRManager>();
    manager.ShowGdprSeleccionar();
    Frame();
    ASSERT_NE(world.Find(Engine::ConsentDialogView::kConsentDialogName), nullptr);

    Tap("SectionButton");
    EXPECT_TRUE(log.Contains("LumioAnalyticsButtonClicked Click!"));
    Tap("Switch_Publicidad");                                                   // on by default, now off
    EXPECT_EQ(service.GetConsentState("Publicidad"), ConsentState::Undecided);  // stored on close only
    for (size_t i = 0; i < 3; ++i) Tap("Link", i);
    EXPECT_EQ(opened.size(), 3u);

    Tap(Engine::ConsentDialogView::kCloseButtonName);
    EXPECT_EQ(world.Find(Engine::ConsentDialogView::kConsentDialogName), nullptr);
    EXPECT_EQ(service.GetConsentState("Publicidad"), ConsentState::No);
    EXPECT_EQ(service.GetConsentState("Analiticas"), ConsentState::No);  // shown off, left off

    // Reopened, the switch starts from the stored answer.
    manager.ShowGdprSeleccionar();
    Frame();
    // Both answers are stored as No, so one tap each gives Yes. Had the dialog opened with its
    // defaults, the first switch would have been on and this tap would have stored No.
    Tap("Switch_Publicidad");
    Tap("Switch_Analiticas");
    Tap(Engine::ConsentDialogView::kCloseButtonName);
    EXPECT_EQ(service.GetConsentState("Publicidad"), ConsentState::Yes);
    EXPECT_EQ(service.GetConsentState("Analiticas"), ConsentState::Yes);
}

// Every text of both dialogs fits its box and stays clear of the switches and buttons, on every window
// shape; a switch that is off is grey, not the green of on.
TEST_F(ConsentDialogViewTest, BothDialogsAreReadableAndOffLooksOff) {
    auto& manager = world.CreateObject("GDPRManager").AddComponent<Korvo::GDPRManager>();
    for (const Engine::Vec2 window :
         {Engine::Vec2{1080, 1920}, Engine::Vec2{540, 960}, Engine::Vec2{960, 540}, Engine::Vec2{320, 480}}) {
        SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
        world.screenSize = window;
        manager.ShowGdprSeleccionar();
        Frame();
        EXPECT_EQ(Testing::CheckLayout(world), std::vector<std::string>{});
        Tap(Engine::ConsentDialogView::kCloseButtonName);
        // Asked of the view directly, so the terms appear in each round whatever answers are
        // stored by then.
        Engine::ConsentDialogView::ShowTerms(world, {"https://example.org/terms", "https://example.org/privacy"},
                                             [](bool) {});
        Frame();
        EXPECT_EQ(Testing::CheckLayout(world), std::vector<std::string>{});
        Tap(Engine::ConsentDialogView::kAcceptButtonName);
    }
    world.screenSize = {1080, 1920};
    // The rounds above closed the dialog untouched, which stored the starting position: the first
    // switch on, the second off.
    manager.ShowGdprSeleccionar();
    Frame();
    // Finds the switch anew on each call, so it reads the colour of that moment.
    const auto face = [this](const char* name) { return world.Find(name)->GetComponent<Engine::Image>()->color; };
    const Engine::Color on = face("Switch_Publicidad");
    const Engine::Color off = face("Switch_Analiticas");
    EXPECT_NE(on, off);
    Tap("Switch_Analiticas");
    // Compared with the other switch's colour from before the tap: both switches must share one
    // look for on and one for off.
    EXPECT_EQ(face("Switch_Analiticas"), on);
    Tap("Switch_Publicidad");
    EXPECT_EQ(face("Switch_Publicidad"), off);
}

}  // namespace
