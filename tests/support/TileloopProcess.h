// Runs the tileloop binary as a child process (end-to-end tests only: TILELOOP_BINARY is set for them).
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace Testing {

// Runs the binary directly (no shell) and returns its exit status, or -1 when it did not exit normally.
inline int RunTileloop(const std::vector<std::string>& args) {
    std::vector<std::string> argv{TILELOOP_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, TILELOOP_BINARY, nullptr, nullptr, raw.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace Testing
