// One game per data folder: an advisory lock (flock) on a lock file in the folder, held for the run.
// Two games on one folder would each save their own copy of the progress over the other's; the second
// one finds the lock taken and stops before it reads or writes anything.
//
// The lock goes with the process (the descriptor is closed on exec and at exit, also after a crash), so a
// killed game never leaves the folder locked.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

namespace Engine {

class FolderLock {
  public:
    static constexpr const char* kFileName = "tileloop.lock";

    enum class Outcome {
        Held,         // this process holds the folder
        Busy,         // another process holds it
        Unavailable,  // no lock file could be opened (a read-only folder): nothing to hold, nothing to fear
    };

    // Creates the folder and the lock file when missing and takes the lock without waiting.
    static FolderLock Acquire(const std::filesystem::path& folder);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&&) = delete;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    Outcome outcome() const { return _outcome; }
    // Why the lock is not held, for the log; empty when it is.
    const std::string& why() const { return _why; }

  private:
    FolderLock(int fd, Outcome outcome, std::string why) : _fd(fd), _outcome(outcome), _why(std::move(why)) {}
    int _fd = -1;
    Outcome _outcome;
    std::string _why;
};

}  // namespace Engine
