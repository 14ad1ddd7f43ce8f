// Runs the reference back-end tileloop-scores on a free loopback port with a database in a temporary folder.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace Testing {

// Started directly (no shell); stopped with SIGTERM and reaped when destroyed. running() is false when
// the binary is not built (TILELOOP_SCORES_BINARY unset) or did not announce its address within 10 s.
class ScoresServerProcess {
  public:
    explicit ScoresServerProcess(const std::filesystem::path& database);
    ~ScoresServerProcess();
    ScoresServerProcess(const ScoresServerProcess&) = delete;
    ScoresServerProcess& operator=(const ScoresServerProcess&) = delete;

    bool running() const { return !_url.empty(); }
    const std::string& url() const { return _url; }  // "http://127.0.0.1:<port>"

  private:
    pid_t _pid = -1;
    std::string _url;
};

}  // namespace Testing
