// Reminder notifications: cancel and reschedule at start, and restarting one reminder by its ID.
#include "framework/services/NotificationsManager.h"

#include "framework/settings/SettingsHolder.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/registry/Services.h"
#include "platform/services/ILocalNotificationService.h"
#include "platform/world/World.h"

namespace Korvo {
namespace {

// Turns the settings' reminder list into scheduled local notifications, with a reminder's position
// in the list deciding its notification id. Start initialises the service, cancels the ids and
// schedules the list again; RescheduleNotification does the last two steps for one entry. Both go
// through Schedule, so ids and delays are worked out the same way. Without a service, a warning is
// logged and nothing is scheduled.
Engine::ILocalNotificationService* Service() {
    Engine::ILocalNotificationService* service = Engine::Services::Current().localNotifications;
    if (!service)
        Engine::Log::Warning("Korvo.NotificationsManager: no notification service; reminders are not scheduled");
    return service;
}

}  // namespace

void NotificationsManager::Awake() {
    if (_instance && _instance.get() != this) {
        world().Destroy(object());
        return;
    }
    _instance = this;
}

std::span<const Notification> NotificationsManager::ReminderNotifications() const {
    // The empty span lets callers loop without checking settings themselves.
    if (!settings || !settings->notificationsSettings) return {};
    return settings->notificationsSettings->ReminderNotifications;
}

void NotificationsManager::Start() {
    if (!settings) settings = SettingsFromParents(object());
    if (!settings || !settings->notificationsSettings) {
        Engine::Log::Error(
            "Korvo.NotificationsManager: the settings record has no notificationsSettings; no reminders");
        return;
    }
    Engine::ILocalNotificationService* service = Service();
    if (!service) return;
    service->Initialize(Engine::LocalNotificationOptions{});
    const auto reminders = ReminderNotifications();
    // Ids start at 1, so position 0 is cancelled as id 1; this must match the id Schedule assigns.
    for (size_t p = 0; p < reminders.size(); ++p) service->Cancel(static_cast<int>(p) + 1);
    for (size_t p = 0; p < reminders.size(); ++p) Schedule(*service, static_cast<int>(p));
}

// The position must lie inside the reminder list, as the index is not checked here.
void NotificationsManager::Schedule(Engine::ILocalNotificationService& service, int position) const {
    const Notification& reminder = ReminderNotifications()[static_cast<size_t>(position)];
    const Engine::Application& app = Engine::Application::Current();
    const double unit = app.isDevelopmentBuild() ? kDevelopmentSecondsPerHour : kReleaseSecondsPerHour;
    Engine::LocalNotification notification;
    notification.id = position + 1;
    // A reminder of 24 hours gives 24 * 3600 = 86400 s in a release build and 24 * 5 = 120 s in a
    // development build.
    notification.delaySeconds = reminder.Hours * unit;
    notification.title = reminder.Title.empty() ? app.productName() : reminder.Title;
    notification.text = reminder.Text;
    service.Schedule(notification);
}

void NotificationsManager::RescheduleNotification(std::string_view ID) {
    const NotificationsManager* manager = Instance();
    if (!manager) return;
    const auto reminders = manager->ReminderNotifications();
    for (size_t p = 0; p < reminders.size(); ++p) {
        if (reminders[p].ID != ID) continue;
        Engine::ILocalNotificationService* service = Service();
        if (!service) return;
        // The position found gives the same id that Start used, so the pending notification is
        // removed before its delay is counted again from now.
        service->Cancel(static_cast<int>(p) + 1);
        manager->Schedule(*service, static_cast<int>(p));
        return;
    }
}

}  // namespace Korvo
