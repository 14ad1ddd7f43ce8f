// Runs the reference back-end tileloop-scores on a loopback port with a database in a temporary folder.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Testing {

// Started directly (no shell); stopped with SIGTERM and reaped when destroyed. running() is false when
// the binary is not built (TILELOOP_SCORES_BINARY unset) or did not announce its address within 10 s;
// a server that exited by itself then has its exit code and what it printed.
class ScoresServerProcess {
  public:
    // `database` is what --db takes: a file path, "sqlite:PATH" or a postgresql:// URI.
    explicit ScoresServerProcess(const std::string& database, int port = 0, std::vector<std::string> extra = {});
    explicit ScoresServerProcess(const std::filesystem::path& database) : ScoresServerProcess(database.string()) {}
    ~ScoresServerProcess();
    ScoresServerProcess(const ScoresServerProcess&) = delete;
    ScoresServerProcess& operator=(const ScoresServerProcess&) = delete;

    bool running() const { return !_url.empty(); }
    const std::string& url() const { return _url; }  // "http://127.0.0.1:<port>"
    int port() const;
    // Everything printed (stdout and stderr) up to the announcement, or up to the exit.
    const std::string& output() const { return _output; }
    std::optional<int> exitCode() const { return _exitCode; }
    // Ends the server at once (SIGKILL), as a crash would.
    void Kill();
    // Sends SIGTERM (a graceful stop) and returns at once.
    void Terminate();
    // Waits up to `seconds` for the server to exit; its exit code (128 + signal when killed), or nullopt
    // when it is still running.
    std::optional<int> Wait(int seconds);

  private:
    pid_t _pid = -1;
    std::string _url;
    std::string _output;
    std::optional<int> _exitCode;
};

}  // namespace Testing
