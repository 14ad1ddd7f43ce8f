// The data folder's run lock.
#include "platform/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace Engine {

// Takes a folder's run lock by opening a lock file and trying once for an exclusive flock without
// waiting. The open descriptor is the lock: a Held result carries it, the destructor closes it to
// release the folder, and other outcomes carry -1.
FolderLock FolderLock::Acquire(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = folder / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) return {-1, Outcome::Unavailable, "cannot open " + file.string() + ": " + std::strerror(errno)};
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) return {fd, Outcome::Held, {}};
    // Saved first because close may overwrite errno.
    const int cause = errno;
    ::close(fd);
    if (cause == EWOULDBLOCK) return {-1, Outcome::Busy, "another game holds " + file.string()};
    return {-1, Outcome::Unavailable, "cannot lock " + file.string() + ": " + std::strerror(cause)};
}

// The source is left with -1, so its destructor does not close the descriptor now owned here.
FolderLock::FolderLock(FolderLock&& other) noexcept
    : _fd(std::exchange(other._fd, -1)), _outcome(other._outcome), _why(std::move(other._why)) {}

FolderLock::~FolderLock() {
    if (_fd >= 0) ::close(_fd);
}

}  // namespace Engine
