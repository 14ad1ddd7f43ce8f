// Runs the tileloop binary as a child process (end-to-end tests only: TILELOOP_BINARY is set for them).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace Testing {

// Runs the binary directly (no shell) and returns its exit status, or -1 when it did not exit normally.
// With `outputFile`, its stdout and stderr (the log) go to that file. The log shows its debug lines (the
// play's steps, which the tests read) unless `debugLines` is false: then the build's own default holds.
inline int RunTileloop(const std::vector<std::string>& args, const std::string& outputFile = {},
                       bool debugLines = true) {
    std::vector<std::string> argv{TILELOOP_BINARY};
    if (debugLines) argv.insert(argv.end(), {"--log-level", "debug"});
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, TILELOOP_BINARY, &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace Testing
