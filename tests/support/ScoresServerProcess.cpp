// Child process control for the reference back-end.
#include "support/ScoresServerProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

// Starts the score server as a child process, learns its address from what it prints, and later
// stops and reaps it. The constructor reads the pipe itself until the address line arrives, then
// hands the read end to a thread that goes on filling _output under the mutex. _pid is positive
// only while a child is still to be reaped, so a process already collected is not signalled again.
// The destructor goes through Reap, which also joins the reader.
extern char** environ;

namespace Testing {

ScoresServerProcess::ScoresServerProcess(const std::string& database, int port, std::vector<std::string> extra) {
#ifdef TILELOOP_SCORES_BINARY
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args{TILELOOP_SCORES_BINARY, "--db", database, "--port", std::to_string(port)};
    args.insert(args.end(), extra.begin(), extra.end());
    // argv points into the strings of args, so args must be complete before this and outlive the
    // spawn call.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const bool spawned = posix_spawn(&_pid, TILELOOP_SCORES_BINARY, &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end closed, read can report the end of the pipe once the
    // server exits.
    close(out[1]);
    if (!spawned) {
        _pid = -1;
        close(out[0]);
        return;
    }
    // The server announces "... listening on http://127.0.0.1:<port>" once bound.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool ended = false;
    // The newline is required too, since a read may stop in the middle of the port number.
    auto announced = [this] {
        const size_t at = _output.find("http://");
        return at != std::string::npos && _output.find('\n', at) != std::string::npos;
    };
    while (!announced() && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof(buffer));
        if (n <= 0) {
            ended = true;
            break;
        }
        _output.append(buffer, static_cast<size_t>(n));
    }
    if (announced()) {
        const size_t at = _output.find("http://");
        _url = _output.substr(at, _output.find('\n', at) - at);
        // What it prints later (log lines) is kept too, until it exits and the pipe ends.
        _reader = std::thread([this, fd = out[0]] {
            char buffer[4096];
            ssize_t n = 0;
            // Draining goes on while the server lives, as a full pipe would block its next print.
            while ((n = read(fd, buffer, sizeof(buffer))) > 0 || (n < 0 && errno == EINTR)) {
                if (n <= 0) continue;
                std::lock_guard lock(_outputMutex);
                _output.append(buffer, static_cast<size_t>(n));
            }
            close(fd);
        });
        return;
    }
    // No address came. After the pipe's end the child is collected here for its exit code; after a
    // timeout _pid stays set, for Reap to stop it.
    close(out[0]);
    if (ended) {
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
        // Death by signal maps to 128 plus its number: SIGKILL, 9, gives 137.
        _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
#else
    (void)database;
    (void)port;
    (void)extra;
#endif
}

int ScoresServerProcess::port() const {
    const size_t colon = _url.rfind(':');
    return colon == std::string::npos ? 0 : std::stoi(_url.substr(colon + 1));
}

std::string ScoresServerProcess::output() const {
    std::lock_guard lock(_outputMutex);
    return _output;
}

void ScoresServerProcess::Terminate() {
    if (_pid > 0) kill(_pid, SIGTERM);
}

std::optional<int> ScoresServerProcess::Wait(int seconds) {
    if (_pid <= 0) return _exitCode;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        int status = 0;
        // WNOHANG returns 0 while the server runs. The check comes before the deadline test, so
        // zero seconds still gives one look.
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return _exitCode;
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        usleep(20 * 1000);
    }
}

void ScoresServerProcess::Reap(int signal) {
    if (_pid > 0) {
        kill(_pid, signal);
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
    }
    // Joined last, as the reader ends when the server's exit closes the pipe. Needed even after
    // Wait has collected the child, because destroying a joinable thread terminates the program.
    if (_reader.joinable()) _reader.join();
}

void ScoresServerProcess::Kill() { Reap(SIGKILL); }

ScoresServerProcess::~ScoresServerProcess() { Reap(SIGTERM); }

}  // namespace Testing
