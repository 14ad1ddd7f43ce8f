// [e2e][FolderLock] Two games on one data folder: the second says so and quits without touching the
// folder, while the first keeps it; once the first is gone (even killed) the folder is free again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/storage/FolderLock.h"
#include "support/TempDir.h"
#include "support/TileloopProcess.h"

#ifdef TILELOOP_BINARY

namespace {

namespace fs = std::filesystem;

// True once some process holds the folder's lock (a test descriptor cannot take it).
bool Locked(const fs::path& folder) {
    const int fd = ::open((folder / Engine::FolderLock::kFileName).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return busy;
}

std::string ReadAll(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

TEST(DataFolderLockBinary, ASecondGameOnTheFolderSaysSoAndQuitsWithoutWriting) {
    TestSupport::TempDir dir;
    const fs::path data = dir / "data";
    std::string binary = TILELOOP_BINARY;
    std::vector<std::string> argv{binary, "--headless", "--frames", "100000", "--data-dir", data.string()};
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t first = 0;
    ASSERT_EQ(posix_spawn(&first, binary.c_str(), &actions, nullptr, raw.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Locked(data) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(Locked(data)) << "the first game did not lock its data folder";
    const auto filesBefore = [&data] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(data)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    // Well into its run: its stores are written and the folder has stopped changing (a slow sanitizer
    // build on a busy machine takes a while to get there).
    std::vector<std::string> before = filesBefore();
    for (int stable = 0; stable < 10 && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::vector<std::string> now = filesBefore();
        const bool written = fs::exists(data / "PlayerPrefs.json");
        stable = written && now == before ? stable + 1 : 0;
        before = std::move(now);
    }
    const std::string prefsBefore = ReadAll(data / "PlayerPrefs.json");

    const fs::path output = dir / "second.txt";
    EXPECT_EQ(Testing::RunTileloop({"--headless", "--frames", "30", "--data-dir", data.string()}, output.string()), 3);
    const std::string said = ReadAll(output);
    EXPECT_NE(said.find("Another Tileloop is already running on the data folder " + data.string()), std::string::npos)
        << said;
    EXPECT_EQ(filesBefore(), before);  // no temporary file, no backup, nothing new
    EXPECT_EQ(ReadAll(data / "PlayerPrefs.json"), prefsBefore);

    kill(first, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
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
