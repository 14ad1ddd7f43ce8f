// Desktop notification scheduler: no system notifications here, so the pending reminders are kept in a
// JSON file under the user data folder, where a tester (or a desktop notifier) can read them.
//
// File: {"pending": [{"id": 1, "title": "...", "text": "...", "due": "2026-12-24T16:00:00Z",
//        "dueUnixSeconds": 1798128000}, ...]}, ordered by id, replaced atomically (AtomicFile) after every
// change. Initialize() reads what the previous run left, so a new launch cancels and replaces those
// reminders; a broken file is logged, moved aside and the service starts with none.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>

#include "platform/services/ILocalNotificationService.h"

namespace Engine {

class LocalNotificationService final : public ILocalNotificationService {
  public:
    using Clock = std::function<std::int64_t()>;  // seconds since 1970-01-01 00:00 UTC

    // "LocalNotifications.json" in the user data folder.
    static constexpr char kFileName[] = "LocalNotifications.json";

    explicit LocalNotificationService(std::filesystem::path file, Clock now = {});

    void Initialize(const LocalNotificationOptions& options) override;
    void Cancel(int id) override;
    void Schedule(const LocalNotification& notification) override;

    struct Pending {
        std::string title;
        std::string text;
        std::int64_t dueUnixSeconds = 0;
        bool operator==(const Pending&) const = default;
    };
    const std::map<int, Pending>& pending() const { return _pending; }

  private:
    void Load();
    void Write() const;

    std::filesystem::path _file;
    Clock _now;
    std::map<int, Pending> _pending;
};

}  // namespace Engine
