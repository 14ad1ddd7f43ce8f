// Desktop notification scheduler: the pending list, its file, and reading back the previous run's list.
#include "local/LocalNotificationService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>

#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"

namespace Engine {
namespace {

// 1 MiB (1,048,576 bytes), the most that Load accepts from the pending file.
constexpr std::size_t kMaxFileBytes = 1u << 20;

// Wall-clock time in whole seconds since the Unix epoch, so that due times written by one run
// still mean the same in the next.
std::int64_t SystemNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Gives, for example, "1970-01-01T00:00:00Z" for 0. That is 20 characters, and the five-digit
// years that Schedule's longest delay can reach still fit the buffer.
std::string IsoUtc(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buffer;
}

}  // namespace

LocalNotificationService::LocalNotificationService(std::filesystem::path file, Clock now)
    : _file(std::move(file)), _now(now ? std::move(now) : Clock(SystemNow)) {}

// Must run before the first Schedule: Write saves the whole in-memory list, so scheduling before
// loading would replace the previous run's reminders.
void LocalNotificationService::Initialize(const LocalNotificationOptions& /*options*/) { Load(); }

void LocalNotificationService::Load() {
    // Cleared first, so each early return below leaves an empty list and a repeated Load does not
    // mix old entries with those of the file.
    _pending.clear();
    const AtomicFile::ReadResult read = AtomicFile::TryRead(_file, kMaxFileBytes);
    if (read.missing) return;  // first run
    if (!read.bytes) {
        // Too large or unreadable: the next schedule replaces it, so say so and keep the old one aside.
        Log::Error("Local notifications: " + _file.string() + " cannot be read (" + read.error +
                   "); it is set aside and no reminder is pending");
        AtomicFile::MoveAside(_file);
        return;
    }
    // Stays empty when the text parses but has no "pending" array; the message below uses that to
    // choose its reason.
    std::string error;
    const std::optional<Json> json = ParseJson(*read.bytes, &error);
    const Json* list = json ? JsonMember(*json, "pending") : nullptr;
    if (!list || !list->is_array()) {
        Log::Error("Local notifications: " + _file.string() + " is not a pending list (" +
                   (error.empty() ? "no \"pending\" array" : error) + "); it is set aside and no reminder is pending");
        AtomicFile::MoveAside(_file);
        return;
    }
    for (const Json& entry : *list) {
        const auto id = ReadJsonInt(entry, "id");
        const auto due = ReadJsonInt64(entry, "dueUnixSeconds");
        // A bad entry is dropped alone and the rest still load. It also leaves the file at the
        // next Write, which saves only what is in memory.
        if (!id || !due) {
            Log::Warning("Local notifications: an entry without a valid id or due time was dropped");
            continue;
        }
        // A missing title or text becomes empty, and a repeated id keeps its last entry. Due times
        // already past are kept as well.
        _pending[*id] = {ReadJsonString(entry, "title").value_or(""), ReadJsonString(entry, "text").value_or(""), *due};
    }
}

void LocalNotificationService::Cancel(int id) {
    // An unknown id changes nothing, so the file is not rewritten.
    if (_pending.erase(id) == 0) return;
    Log::Info("Local notification " + std::to_string(id) + " cancelled");
    Write();
}

void LocalNotificationService::Schedule(const LocalNotification& n) {
    // Negative, NaN and infinite delays all count as 0, which makes the reminder due now.
    const double delay = std::isfinite(n.delaySeconds) && n.delaySeconds > 0 ? n.delaySeconds : 0;
    // The cap keeps the rounded delay well inside 64 bits. With the clock at 1000, a delay of 2.5
    // rounds to 3 and is due at 1003.
    const std::int64_t due = _now() + static_cast<std::int64_t>(std::llround(std::min(delay, 1e12)));
    // Scheduling an id that is already pending replaces its title, text and due time.
    _pending[n.id] = {n.title, n.text, due};
    Log::Info("Local notification " + std::to_string(n.id) + " scheduled for " + IsoUtc(due) + ": " + n.title);
    Write();
}

// Rewrites the whole file from memory. "due" is there for people to read; Load uses only
// "dueUnixSeconds". An empty list is written as an empty array, which Load accepts.
void LocalNotificationService::Write() const {
    Json list = Json::array();
    for (const auto& [id, p] : _pending)
        list.push_back(Json{{"id", id},
                            {"title", p.title},
                            {"text", p.text},
                            {"due", IsoUtc(p.dueUnixSeconds)},
                            {"dueUnixSeconds", p.dueUnixSeconds}});
    AtomicFile::Write(_file, Json{{"pending", std::move(list)}}.dump(2) + "\n");
}

}  // namespace Engine
