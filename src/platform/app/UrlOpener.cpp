// The desktop's handler: xdg-open started directly (no shell) with the address as its only argument.
#include "platform/app/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/assets/Resources.h"
#include "platform/log/Log.h"

extern char** environ;

namespace Engine {

std::string ShippedPageAddress(const std::string& relativePath) {
    const std::optional<std::filesystem::path> file =
        Resources::SafeJoin(Resources::Current().roots().assets, relativePath);
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec)) {
        Log::Error("Application: no shipped page " + Log::Escape(relativePath));
        return {};
    }
    std::string address = "file://";
    for (const char c : std::filesystem::absolute(*file, ec).lexically_normal().string()) {
        // Application::OpenURL refuses addresses with spaces, so "/My Game/a.html" must leave here
        // as "/My%20Game/a.html".
        if (c == ' ') {
            address += "%20";
        } else {
            address += c;
        }
    }
    return address;
}

bool IsShippedPageAddress(const std::string& url) {
    constexpr std::string_view kFile = "file://";
    if (!url.starts_with(kFile) || url.find("..") != std::string::npos) return false;
    std::error_code ec;
    const std::filesystem::path root =
        std::filesystem::absolute(Resources::Current().roots().assets, ec).lexically_normal();
    std::string path;
    for (std::size_t i = kFile.size(); i < url.size(); ++i) {
        if (url.compare(i, 3, "%20") == 0) {
            path += ' ';
            // Two more here and one from the loop step over the three characters of "%20".
            i += 2;
        } else {
            path += url[i];
        }
    }
    const std::filesystem::path relative = std::filesystem::path(path).lexically_relative(root);
    // With root "/g/assets", "/g/assets/legal/a.html" becomes "legal/a.html" and may pass, while
    // "/g/other/a.html" becomes "../other/a.html" and is refused.
    return !relative.empty() && *relative.begin() != ".." && std::filesystem::is_regular_file(path, ec);
}

// A detached waiter reaps the child.
bool OpenUrlWithPlatform(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    std::array<char*, 3> argv = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value, not errno. Zero means the process was started, not
    // that a page was shown.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Error("Application: cannot start xdg-open: " + std::string(std::strerror(rc)));
        return false;
    }
    // Waiting on a separate thread keeps the caller from blocking until the handler exits; pid is
    // copied because this function returns first.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace Engine
