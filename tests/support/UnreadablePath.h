// Puts something that exists but cannot be read at a store path: a folder, a FIFO, a file without read access.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <utility>

namespace TestSupport {

enum class Unreadable { Folder, Fifo, NoPermission };

inline const char* Name(Unreadable kind) {
    switch (kind) {
        case Unreadable::Folder:
            return "folder";
        case Unreadable::Fifo:
            return "fifo";
        case Unreadable::NoPermission:
            return "no permission";
    }
    return "";
}

inline constexpr Unreadable kAllUnreadable[] = {Unreadable::Folder, Unreadable::Fifo, Unreadable::NoPermission};

// False when this kind cannot be made here: running as root, a mode of 000 still lets the file be read.
inline bool PlaceUnreadable(Unreadable kind, const std::filesystem::path& path, const std::string& content = "{}") {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    switch (kind) {
        case Unreadable::Folder:
            return std::filesystem::create_directories(path / "inside", ec);
        case Unreadable::Fifo:
            return ::mkfifo(path.c_str(), 0600) == 0;
        case Unreadable::NoPermission: {
            std::ofstream(path) << content;
            if (::chmod(path.c_str(), 0) != 0) return false;
            const int fd = ::open(path.c_str(), O_RDONLY);
            if (fd < 0) return true;
            ::close(fd);
            return false;
        }
    }
    return false;
}

// Runs f, but if it is still blocked after a while on a FIFO at fifoPath, opens the FIFO's other end so
// that it can return; the answer then says it had blocked.
template <class F>
std::pair<bool, std::invoke_result_t<F>> WithoutBlocking(const std::filesystem::path& fifoPath, F f) {
    auto done = std::async(std::launch::async, std::move(f));
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return {true, done.get()};
    const int fd = ::open(fifoPath.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    return {false, done.get()};
}

}  // namespace TestSupport
