// Re-engagement reminders: every launch cancels the previous launch's reminders and schedules them anew,
// so one only fires when the player has stayed away for its delay.
//
// Lifecycle: Awake registers the manager (a second one destroys its own object). Start finds the settings
// (its own or the start-up controller's), initialises the notification service, cancels ids 1..n and
// schedules reminder p (0-based) under id p + 1. Nothing happens on pause, resume or quit.
#pragma once

#include <span>
#include <string_view>

#include "framework/settings/KorvoSettings.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"

namespace Engine {
class ILocalNotificationService;
}

namespace Korvo {

class NotificationsManager : public Engine::Component {
  public:
    // Seconds per reminder hour: real hours in release builds, 5 s in development builds (default
    // reminders then fire after 120, 360 and 840 s).
    static constexpr double kReleaseSecondsPerHour = 3600.0;
    static constexpr double kDevelopmentSecondsPerHour = 5.0;

    static NotificationsManager* Instance() { return _instance.get(); }

    // Restarts the delay of the first reminder with this ID; nothing when there is none.
    static void RescheduleNotification(std::string_view ID);

    const KorvoSettings* settings = nullptr;
    // The settings' reminders; empty when the record has no notificationsSettings.
    std::span<const Notification> ReminderNotifications() const;

    void Awake() override;
    void Start() override;

  private:
    void Schedule(Engine::ILocalNotificationService& service, int position) const;

    static inline Engine::Ref<NotificationsManager> _instance;
};

}  // namespace Korvo
