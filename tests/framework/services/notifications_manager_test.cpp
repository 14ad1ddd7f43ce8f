// [NotificationsManager] Reminders cancelled and scheduled anew at every launch, titles, delay units, restarts.
#include "framework/services/NotificationsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/startup/LogoSceneManager.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/registry/Services.h"
#include "platform/world/World.h"
#include "support/RecordingLocalNotificationService.h"
#include "support/TempDir.h"

namespace {

using Korvo::NotificationsManager;
using Strings = std::vector<std::string>;

// Runs the reminder manager inside a small world, against a recorder that keeps the calls made and
// the reminders pending by number. The recorder belongs to the fixture and not to the world, so
// what one Launch schedules is still pending when the next one starts, as on a device.
class NotificationsManagerTest : public ::testing::Test {
  protected:
    NotificationsManagerTest() {
        Engine::Log::SetConsole(false);
        app.SetDevelopmentBuildForTests(false);
        Engine::Services services = Engine::Services::Current();
        services.application = &app;
        services.localNotifications = &service;
        scope.emplace(services);
    }
    ~NotificationsManagerTest() override {
        // The world goes first, so that its components are destroyed while the services they were
        // started with are still installed.
        world.reset();
        scope.reset();
        Engine::Log::SetConsole(true);
    }

    // One run: the start-up controller with the record and the manager below it, started.
    void Launch(const Korvo::NotificationsSettings& reminders = {}) {
        world.reset();
        world = std::make_unique<Engine::World>();
        auto record = std::make_shared<Korvo::KorvoSettings>();
        record->encryptedPreferences = false;
        record->notificationsSettings = reminders;
        Engine::Object& startup = world->CreateObject(std::string(Korvo::LogoSceneManager::kObjectName));
        // The controller stays inactive until its record is set and the manager sits below it;
        // otherwise the components could wake without the settings the test chose.
        startup.SetActive(false);
        startup.AddComponent<Korvo::LogoSceneManager>().settings_Dravel = record;
        world->CreateObject("NotificationsManager", &startup).AddComponent<NotificationsManager>();
        startup.SetActive(true);
        world->Step(1.0f / 60);
    }
    double Delay(int id) const { return service.pending.at(id).delaySeconds; }

    TestSupport::TempDir dir;
    Engine::LogCapture log;
    Engine::Application app{dir.path()};
    Testing::RecordingLocalNotificationService service;
    std::optional<Engine::ServicesScope> scope;
    std::unique_ptr<Engine::World> world;
};

TEST_F(NotificationsManagerTest, DefaultRemindersArePendingAt24And72And168Hours) {
    Launch();
    EXPECT_EQ(service.calls,
              (Strings{"Initialize", "Cancel 1", "Cancel 2", "Cancel 3", "Schedule 1", "Schedule 2", "Schedule 3"}));
    ASSERT_EQ(service.pending.size(), 3u);
    const Strings titles{"We miss you!", "We miss you!", "We really miss you!"};
    const std::vector<double> hours{24, 72, 168};
    for (int id = 1; id <= 3; ++id) {
        const Engine::LocalNotification& n = service.pending.at(id);
        // Reminder numbers start at 1 while the lists here start at 0. The service takes seconds:
        // 24 hours give 86400, 72 give 259200 and 168 give 604800, all exact in a double.
        EXPECT_EQ(n.delaySeconds, hours[id - 1] * 3600) << id;
        EXPECT_EQ(n.title, titles[id - 1]);
        EXPECT_EQ(n.text, "Come play with us!");
        EXPECT_EQ(n.badgeNumber, -1);
        EXPECT_TRUE(n.userData.empty() && n.profile.empty());
    }
    ASSERT_EQ(service.inits.size(), 1u);
    EXPECT_FALSE(service.inits[0].handleReceived || service.inits[0].incrementalIds);
    EXPECT_EQ(service.inits[0].firstId, 0);
}

TEST_F(NotificationsManagerTest, ASecondLaunchCancelsThePendingRemindersAndSchedulesThemAgain) {
    Launch();
    // Only the list of calls is emptied. The three reminders stay pending, so the second launch
    // has something real to cancel before it schedules.
    service.calls.clear();
    Launch();
    EXPECT_EQ(service.calls,
              (Strings{"Initialize", "Cancel 1", "Cancel 2", "Cancel 3", "Schedule 1", "Schedule 2", "Schedule 3"}));
    EXPECT_EQ(service.pending.size(), 3u);
    EXPECT_EQ(Delay(1), 24 * 3600.0);
}

TEST_F(NotificationsManagerTest, AnEmptyTitleUsesTheProductNameAndDevelopmentBuildsCountFiveSecondsAnHour) {
    app.SetDevelopmentBuildForTests(true);
    Korvo::NotificationsSettings reminders;
    // The number follows the place in the list, not the ID: "soon" becomes 1 and "later" becomes
    // 2. At five seconds an hour, 2 hours give 10 seconds and 7 hours give 35.
    reminders.ReminderNotifications = {{"soon", "", "Back?", 2}, {"later", "Hi", "Again", 7}};
    Launch(reminders);
    EXPECT_EQ(service.pending.at(1).title, "Tileloop");
    EXPECT_EQ(service.pending.at(2).title, "Hi");
    EXPECT_EQ(Delay(1), 10.0);
    EXPECT_EQ(Delay(2), 35.0);
}

TEST_F(NotificationsManagerTest, RescheduleRestartsOnlyTheNamedReminder) {
    Launch();
    service.calls.clear();
    NotificationsManager::RescheduleNotification("7day");  // not an ID: nothing changes
    NotificationsManager::RescheduleNotification("");
    EXPECT_TRUE(service.calls.empty());
    // "3days" is the second default reminder, so only number 2 is cancelled and scheduled, with
    // its full 72 hours again. Reminders 1 and 3 keep running untouched.
    NotificationsManager::RescheduleNotification("3days");
    EXPECT_EQ(service.calls, (Strings{"Cancel 2", "Schedule 2"}));
    EXPECT_EQ(Delay(2), 72 * 3600.0);
}

TEST_F(NotificationsManagerTest, WithoutAServiceOrRemindersNothingIsScheduledAndTheGapIsLogged) {
    // The fixture's scope is dropped before the current services are read, so the new scope
    // replaces it instead of being stacked on top. It must be in place before Launch, because the
    // manager looks for the service as it starts.
    scope.reset();
    Engine::Services none = Engine::Services::Current();
    none.localNotifications = nullptr;
    scope.emplace(none);
    Launch();
    EXPECT_TRUE(service.calls.empty());
    EXPECT_TRUE(log.ContainsPart("no notification service"));
    NotificationsManager::RescheduleNotification("1days");  // still harmless
    EXPECT_TRUE(service.calls.empty());
}

}  // namespace
