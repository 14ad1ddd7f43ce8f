// Runs the reference back-end tileloop-scores on a loopback port with a database in a temporary folder.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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
    // Everything printed (stdout and stderr) so far: read on until the server exits.
    std::string output() const;
    std::optional<int> exitCode() const { return _exitCode; }
    // Ends the server at once (SIGKILL), as a crash would.
    void Kill();
    // Sends SIGTERM (a graceful stop) and returns at once.
    void Terminate();
    // Waits up to `seconds` for the server to exit; its exit code (128 + signal when killed), or nullopt
    // when it is still running.
    std::optional<int> Wait(int seconds);

  private:
    void Reap(int signal);

    pid_t _pid = -1;
    std::string _url;
    mutable std::mutex _outputMutex;
    std::string _output;  // under _outputMutex once _reader runs
    std::thread _reader;
    std::optional<int> _exitCode;
};

}  // namespace Testing
