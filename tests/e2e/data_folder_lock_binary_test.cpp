// [e2e][FolderLock] Two games on one data folder: the second says so and quits without touching the
// folder, while the first keeps it; once the first is gone (even killed) the folder is free again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/storage/FolderLock.h"
#include "support/TempDir.h"
#include "support/TileloopProcess.h"

#ifdef TILELOOP_BINARY

namespace {

namespace fs = std::filesystem;

// True when a test descriptor cannot take the folder's lock. The probe takes the lock for a moment when it
// is free, so it is only used while no game is starting on the folder.
bool Locked(const fs::path& folder) {
    const int fd = ::open((folder / Engine::FolderLock::kFileName).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return busy;
}

// True when process `pid` holds a flock on `file`, read from /proc/locks without touching the lock.
bool HoldsLock(pid_t pid, const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return false;
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        // "1: FLOCK  ADVISORY  WRITE 4242 00:2f:123456 0 EOF"
        std::istringstream fields(line);
        std::string number, kind, mode, access, device;
        long owner = 0;
        if (!(fields >> number >> kind >> mode >> access >> owner >> device)) continue;
        const std::string inode = device.substr(device.rfind(':') + 1);
        if (kind == "FLOCK" && owner == pid && inode == std::to_string(info.st_ino)) return true;
    }
    return false;
}

std::string ReadAll(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = ReadAll(entry.path());
    return files;
}

TEST(DataFolderLockBinary, ASecondGameOnTheFolderSaysSoAndQuitsWithoutWriting) {
    TestSupport::TempDir dir;
    const fs::path data = dir / "data";
    const fs::path firstOutput = dir / "first.txt";
    std::string binary = TILELOOP_BINARY;
    std::vector<std::string> argv{binary, "--headless", "--frames", "100000", "--data-dir", data.string()};
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, firstOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t first = 0;
    ASSERT_EQ(posix_spawn(&first, binary.c_str(), &actions, nullptr, raw.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // However the test ends, the first game (perhaps held still) does not outlive it.
    struct Reaper {
        pid_t& pid;
        ~Reaper() {
            if (pid <= 0) return;
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } reaper{first};
    // Its last write of the start-up is the day's stage, a second in (later on a slow sanitizer build): wait
    // until it says it has stored it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const auto said = [&firstOutput](const std::string& text) {
        return ReadAll(firstOutput).find(text) != std::string::npos;
    };
    while (!(said("Daily stage of ") && said(" ready: ")) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(said(" ready: ")) << ReadAll(firstOutput);
    ASSERT_TRUE(HoldsLock(first, data / Engine::FolderLock::kFileName)) << "the first game does not hold its folder";
    // Held still, it keeps the lock but writes nothing more, so any change below is the second game's.
    ASSERT_EQ(kill(first, SIGSTOP), 0);
    const std::map<std::string, std::string> before = Contents(data);

    const fs::path output = dir / "second.txt";
    EXPECT_EQ(Testing::RunTileloop({"--headless", "--frames", "30", "--data-dir", data.string()}, output.string()), 3);
    const std::string second = ReadAll(output);
    EXPECT_NE(second.find("Another Tileloop is already running on the data folder " + data.string()), std::string::npos)
        << second;
    EXPECT_EQ(Contents(data), before);  // no temporary file, no backup, nothing new, nothing rewritten

    kill(first, SIGKILL);
    int status = 0;
    const pid_t reaped = waitpid(first, &status, 0);
    ASSERT_EQ(reaped, std::exchange(first, 0));
    EXPECT_FALSE(Locked(data));
    EXPECT_EQ(Testing::RunTileloop({"--headless", "--frames", "30", "--data-dir", data.string()}), 0);
}

// A save killed between writing its temporary file and renaming it leaves "<name>.<pid>.tmp"; the next
// game on the folder removes those of writers that no longer run, and only those.
TEST(DataFolderLockBinary, TheNextGameRemovesTheTemporaryFilesOfKilledSaves) {
    TestSupport::TempDir dir;
    const fs::path data = dir / "data";
    fs::create_directories(data);
    pid_t ended = 0;
    char* trueArgv[] = {const_cast<char*>("/bin/true"), nullptr};
    ASSERT_EQ(posix_spawn(&ended, "/bin/true", nullptr, nullptr, trueArgv, environ), 0);
    int status = 0;
    waitpid(ended, &status, 0);
    const fs::path orphan = data / ("PlayerPrefs.json." + std::to_string(ended) + ".tmp");
    const fs::path live = data / ("PlayerPrefs.json." + std::to_string(::getpid()) + ".tmp");
    std::ofstream(orphan) << "{\"half\":";
    std::ofstream(live) << "{\"being written\":";
    EXPECT_EQ(Testing::RunTileloop({"--headless", "--frames", "30", "--data-dir", data.string()}), 0);
    EXPECT_FALSE(fs::exists(orphan));
    EXPECT_TRUE(fs::exists(live));
}

}  // namespace

#endif
