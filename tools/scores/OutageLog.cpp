// The once-a-second outage lines.
#include "OutageLog.h"

#include <unistd.h>

#include <atomic>
#include <chrono>

namespace Scores {
namespace {

// Counts failed requests by kind and lets a background thread write the totals about once a
// second. Note finds the most recently constructed log through g_live, so callers need no object;
// Count and Run share the counts under _mutex.
std::atomic<OutageLog*> g_live{nullptr};

void WriteWhole(const std::string& line) {
    // One write for the whole line: a line from another thread cannot land inside it.
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

std::string WithThousands(long long count) {
    std::string digits = std::to_string(count);
    // Inserts from the right, so positions further left stay valid: 1234567 becomes 1234,567, then
    // 1,234,567.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

}  // namespace

// _thread is declared last, so the other members exist before Run starts using them.
OutageLog::OutageLog(std::function<void(const std::string&)> write)
    : _write(write ? std::move(write) : WriteWhole), _thread([this] { Run(); }) {
    g_live.store(this);
}

OutageLog::~OutageLog() {
    OutageLog* self = this;
    // Clears g_live only if it still points here; a log constructed later stays live.
    g_live.compare_exchange_strong(self, nullptr);
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

void OutageLog::Note(const std::string& kind) {
    if (OutageLog* live = g_live.load()) live->Count(kind);
}

std::string OutageLog::Line(const std::string& kind, long long count) {
    return "tileloop-scores: " + kind + ": " + WithThousands(count) + (count == 1 ? " request" : " requests") +
           " in the last second\n";
}

void OutageLog::Count(const std::string& kind) {
    std::lock_guard lock(_mutex);
    ++_counts[kind];
}

void OutageLog::Run() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        // The predicate keeps a spurious wakeup from cutting the second short.
        _wake.wait_for(lock, std::chrono::seconds(1), [this] { return _stopping; });
        // Written outside the lock: a slow log never holds up the requests being counted.
        std::map<std::string, long long> counts;
        // The swap leaves _counts empty, so each count starts again from zero and a quiet kind
        // gets no line.
        counts.swap(_counts);
        lock.unlock();
        for (const auto& [kind, count] : counts) _write(Line(kind, count));
        lock.lock();
    }
}

}  // namespace Scores
