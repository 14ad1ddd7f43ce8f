// The device's local-notification scheduler: reminders shown by the system after a delay, app open or not.
//
// Main thread only. Scheduled notifications belong to the service, not to the app: they outlive the run
// and are replaced or cancelled by numeric id.
#pragma once

#include <string>

namespace Engine {

struct LocalNotificationOptions {
    bool handleReceived = false;  // the app does not react to a delivered notification
    int firstId = 0;
    bool incrementalIds = false;  // ids are chosen by the caller
};

struct LocalNotification {
    int id = 0;
    double delaySeconds = 0;  // from now
    std::string title;
    std::string text;
    std::string userData;  // empty: none
    std::string profile;   // empty: the default sound and look
    int badgeNumber = -1;  // -1: no badge
};

class ILocalNotificationService {
  public:
    virtual ~ILocalNotificationService() = default;

    virtual void Initialize(const LocalNotificationOptions& options) = 0;
    // Nothing happens when no notification has the id.
    virtual void Cancel(int id) = 0;
    // Replaces a pending notification with the same id.
    virtual void Schedule(const LocalNotification& notification) = 0;
};

}  // namespace Engine
