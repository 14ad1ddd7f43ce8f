// [Startup] iPhoneXActivator, and the controller without a settings record.
#include <gtest/gtest.h>

#include "framework/startup/LogoSceneManager.h"
#include "framework/startup/iPhoneXActivator.h"
#include "platform/app/Application.h"
#include "platform/assets/Resources.h"
#include "platform/registry/Services.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

using StartupComponentsTest = Testing::WorldFixture;

// The object is held through a Ref, which turns false once the object is destroyed, so the last
// check touches no dead object. Removal is expected only where deviceIsIphoneX() is false, hence
// that check first.
TEST_F(StartupComponentsTest, NotchOnlyObjectsRemoveThemselves) {
    EXPECT_FALSE(Korvo::iPhoneXActivator::deviceIsIphoneX());
    Engine::Ref<Engine::Object> notch = world.CreateObject("NotchPadding");
    notch->AddComponent<Korvo::iPhoneXActivator>();
    Frame();
    EXPECT_FALSE(notch);
}

TEST_F(StartupComponentsTest, WithoutASettingsRecordTheControllerQuitsAndNothingElseRuns) {
    TestSupport::TempDir dir;  // no DravelSettings here
    Engine::Resources resources({dir.path(), dir.path(), dir.path()});
    Engine::Application application(dir.path());
    // A copy of the current set, so that only resources and application are replaced below.
    Engine::Services set = Engine::Services::Current();
    set.resources = &resources;
    set.application = &application;
    // Declared after the resources and the application it points to, so it is destroyed before
    // them.
    Engine::ServicesScope installed(set);

    // No frame runs before the next checks: the error and the quit request must come from within
    // AddComponent.
    auto& controller = world.CreateObject("LogoSceneManager").AddComponent<Korvo::LogoSceneManager>();
    EXPECT_TRUE(log.Contains("Dravel Settings not found!"));
    EXPECT_TRUE(application.quitRequested());
    EXPECT_EQ(application.exitCode(), -1);
    EXPECT_EQ(controller.settings(), nullptr);
    // Five seconds give a delayed step time to show up in the log.
    Run(5.0f);
    EXPECT_FALSE(log.Contains("LoadGDPR"));
}

}  // namespace
