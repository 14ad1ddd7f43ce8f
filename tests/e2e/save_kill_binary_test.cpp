// [tileloop] Killed at any moment while it saves, the game's next launch finds the old or the new progress,
// never a new player's record; a data folder it cannot write to leaves the saved progress as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/progress/DataSaveModule.h"
#include "game/progress/GameManager.h"
#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Crypto.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/SwapService.h"
#include "support/TempDir.h"

#ifdef TILELOOP_BINARY

namespace {

namespace fs = std::filesystem;

// Starts the headless game on dataDir, output to the descriptor `out` (or discarded); the caller waits for
// or kills it. A file size limit makes every file write past that many bytes fail, as on a full disk.
// `takeTempName`: a folder takes the name of the game's temporary file of PlayerPrefs.json (the name
// carries the game's pid, which the child knows before it becomes the game), so no save can be written.
pid_t Launch(const fs::path& dataDir, int frames, int out = -1, std::optional<rlim_t> fileSizeLimit = std::nullopt,
             bool takeTempName = false) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (takeTempName) fs::create_directories(Engine::AtomicFile::TempPath(dataDir / "PlayerPrefs.json") / "inside");
        if (out < 0) out = open("/dev/null", O_WRONLY);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        if (fileSizeLimit) {
            signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of ending the process
            const rlimit limit{*fileSizeLimit, *fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string frameText = std::to_string(frames);
        execl(TILELOOP_BINARY, TILELOOP_BINARY, "--headless", "--frames", frameText.c_str(), "--data-dir",
              dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

int RunToEnd(const fs::path& dataDir, int frames) {
    const pid_t pid = Launch(dataDir, frames);
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs to the end with the output through a pipe, which no file size limit touches.
RunResult RunCapturing(const fs::path& dataDir, int frames, std::optional<rlim_t> fileSizeLimit = std::nullopt,
                       bool takeTempName = false) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t pid = Launch(dataDir, frames, pipeFds[1], fileSizeLimit, takeTempName);
    close(pipeFds[1]);
    RunResult run;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

// The stored record as the game would check it: decoded, with a digest that matches.
std::optional<Game::DataSaveModule> StoredRecord(const fs::path& dataDir) {
    const Engine::PlayerPrefs prefs(dataDir / "PlayerPrefs.json");
    const auto json = Engine::Base64Decode(prefs.GetString(Game::kSaveDataKey));
    if (!json) return std::nullopt;
    const auto record = Game::DataSaveModule::FromJson(*json);
    if (!record) return std::nullopt;
    if (prefs.GetString(Game::kSaveHashKey) != Game::GameManager::Md5Sum(*json + record.value->levelMax.ToString()))
        return std::nullopt;
    return *record.value;
}

// Gives the stored record a level a new player would not have, through the game's own save.
void RaiseStoredLevel(const fs::path& dataDir, int level) {
    Engine::PlayerPrefs prefs(dataDir / "PlayerPrefs.json");
    const Engine::ServicesScope scope(Testing::WithService(&Engine::Services::playerPrefs, &prefs));
    Game::GameManager::LoadDataSave();
    Game::GameManager::dataSave.levelMax = Game::SafeInt(level);
    Game::GameManager::SaveData();
}

// How long after launch the game has saved the record once: the kills aim around that moment.
std::chrono::milliseconds TimeUntilSaved(const fs::path& dataDir, std::int64_t savedBefore) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = Launch(dataDir, 100000);
    auto elapsed = std::chrono::milliseconds(0);
    while (elapsed < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        const auto stored = StoredRecord(dataDir);
        if (stored && stored->todayDate > savedBefore) break;
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return elapsed;
}

class SaveKillBinaryTest : public ::testing::Test {
  protected:
    SaveKillBinaryTest() { Engine::Log::SetConsole(false); }
    ~SaveKillBinaryTest() override { Engine::Log::SetConsole(true); }
    TestSupport::TempDir dir;
    fs::path data = dir / "data";
};

TEST_F(SaveKillBinaryTest, AKillDuringSavesNeverLosesTheProgress) {
    ASSERT_EQ(RunToEnd(data, 30), 0);
    RaiseStoredLevel(data, 7);
    const auto first = StoredRecord(data);
    ASSERT_TRUE(first);
    const int saveMs = static_cast<int>(TimeUntilSaved(data, first->todayDate).count());
    std::mt19937 random(2026);  // fixed, so a failure repeats
    std::int64_t lastSaved = first->todayDate;
    int saves = 0;
    for (int trial = 0; trial < 12; ++trial) {
        const pid_t pid = Launch(data, 100000);
        ASSERT_GT(pid, 0);
        // Around the moment the record is loaded and saved, before and after it.
        const int delay = std::uniform_int_distribution<int>(saveMs / 2, saveMs * 3 / 2)(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);

        const auto stored = StoredRecord(data);
        ASSERT_TRUE(stored) << "trial " << trial << ": no readable record after the kill";
        EXPECT_EQ(stored->date, first->date) << "trial " << trial << ": a new player's record";
        EXPECT_EQ(stored->levelMax.GetValue(), 7) << "trial " << trial;
        EXPECT_GE(stored->todayDate, lastSaved) << "trial " << trial << ": an older record came back";
        saves += stored->todayDate > lastSaved;
        lastSaved = stored->todayDate;
    }
    RecordProperty("killedAfterASave", saves);
    // And the launch after all that runs normally on the same progress.
    ASSERT_EQ(RunToEnd(data, 30), 0);
    const auto last = StoredRecord(data);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->date, first->date);
    EXPECT_EQ(last->levelMax.GetValue(), 7);
}

TEST_F(SaveKillBinaryTest, FailedWritesAreLoggedAndLeaveTheProgressWhileTheGameRuns) {
    ASSERT_EQ(RunToEnd(data, 30), 0);
    RaiseStoredLevel(data, 4);
    const auto before = Engine::AtomicFile::Read(data / "PlayerPrefs.json");

    // A full disk: every write past a few bytes fails.
    const RunResult full = RunCapturing(data, 30, 16);
    EXPECT_EQ(full.exitCode, 0) << full.output;
    EXPECT_EQ(Engine::AtomicFile::Read(data / "PlayerPrefs.json"), before);
    EXPECT_NE(full.output.find("[error] AtomicFile: cannot write " + (data / "PlayerPrefs.json.").string()),
              std::string::npos)
        << full.output;

    // A read-only data folder. As root the mode is no obstacle, so the temporary file's name is also taken by
    // a folder, which no write can replace.
    chmod(data.c_str(), 0500);
    const RunResult readOnly = RunCapturing(data, 30, std::nullopt, true);
    chmod(data.c_str(), 0700);
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.is_directory() && entry.path().filename().string().starts_with("PlayerPrefs.json."))
            fs::remove_all(entry.path());
    EXPECT_EQ(readOnly.exitCode, 0) << readOnly.output;
    EXPECT_EQ(Engine::AtomicFile::Read(data / "PlayerPrefs.json"), before);
    EXPECT_NE(readOnly.output.find("[error] AtomicFile: cannot create " + (data / "PlayerPrefs.json.").string()),
              std::string::npos)
        << readOnly.output;

    const auto stored = StoredRecord(data);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->levelMax.GetValue(), 4);
}

}  // namespace

#endif
