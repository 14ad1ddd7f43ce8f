// Requests the database could not take, logged as one line per kind per second with a count
// ("database unavailable: 3,214 requests in the last second") instead of a line per request: an outage
// under load would otherwise write thousands of lines a second, garbled by the threads writing them.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace Scores {

class OutageLog {
  public:
    // Each line goes to `write` whole, in one call; by default one write(2) to standard error.
    explicit OutageLog(std::function<void(const std::string& line)> write = {});
    ~OutageLog();  // writes what was counted since the last line
    OutageLog(const OutageLog&) = delete;
    OutageLog& operator=(const OutageLog&) = delete;

    // Counts one request of that kind into the live log; nothing when there is none.
    static void Note(const std::string& kind);

    // "disk full: 1 request in the last second", "database busy: 3,214 requests in the last second".
    static std::string Line(const std::string& kind, long long count);

  private:
    void Count(const std::string& kind);
    void Run();

    std::function<void(const std::string&)> _write;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::map<std::string, long long> _counts;  // under _mutex: this second's, by kind
    bool _stopping = false;                    // under _mutex
    std::thread _thread;
};

}  // namespace Scores
