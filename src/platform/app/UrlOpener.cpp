// The desktop's handler: xdg-open started directly (no shell) with the address as its only argument.
#include "platform/app/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cstring>
#include <thread>

#include "platform/log/Log.h"

extern char** environ;

namespace Engine {

// A detached waiter reaps the child.
bool OpenUrlWithPlatform(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    std::array<char*, 3> argv = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Error("Application: cannot start xdg-open: " + std::string(std::strerror(rc)));
        return false;
    }
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace Engine
