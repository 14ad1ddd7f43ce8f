// [Startup][tileloop] The runner refuses to start without a usable settings record: exit -1 and a message.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

#ifdef TILELOOP_BINARY

namespace {

namespace fs = std::filesystem;

// Launches the real program in a child process and judges it from outside, by its exit code, its
// printed text and the files it leaves. Each test works on its own copy of the assets, so it can
// remove or spoil the settings record before a launch. RunBinary starts the child, waits for it
// and only then reads its output into a RunResult.
struct RunResult {
    // Outside the 0 to 255 a process can return, so it still stands if the fork failed or the
    // child was ended by a signal.
    int exitCode = -1000;
    std::string output;  // stdout and stderr
};

// Runs the binary directly (no shell) with its output in a file.
RunResult RunBinary(const std::vector<std::string>& args, const fs::path& outputFile) {
    std::vector<char*> argv;
    std::string binary = TILELOOP_BINARY;
    argv.push_back(binary.data());
    // execv wants writable strings, so the arguments are copied. The pointers are taken once the
    // copy is complete, and the vector must not change after that.
    std::vector<std::string> owned = args;
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // _exit ends the child without running the exit handlers or flushing the buffers it
        // inherited from the test process.
        if (fd < 0) _exit(127);
        // Both streams share one open file and its offset, so neither overwrites the other's text.
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execv(argv[0], argv.data());
        // Reached only if execv failed, since on success it does not return.
        _exit(127);
    }
    RunResult result;
    int status = 0;
    // Only the low 8 bits of an exit code survive, so -1 arrives as 255.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    std::ifstream in(outputFile);
    std::stringstream text;
    text << in.rdbuf();
    result.output = text.str();
    return result;
}

class StartupBinaryTest : public ::testing::Test {
  protected:
    StartupBinaryTest() { fs::copy(TILELOOP_SOURCE_ASSETS, assets, fs::copy_options::recursive); }
    // Launches within one test share the data folder, so a later one finds what an earlier one
    // stored; the output file is emptied each time.
    RunResult RunWithAssets() {
        return RunBinary(
            {"--headless", "--frames", "30", "--assets", assets.string(), "--data-dir", (dir / "data").string()},
            dir / "output.txt");
    }
    // The temporary stream closes at the end of the statement, so the record is fully written
    // before a launch reads it.
    void WriteSettings(const std::string& text) { std::ofstream(assets / "DravelSettings.json") << text; }
    // Every file of the data folder with its bytes.
    std::map<fs::path, std::string> DataFiles() const {
        // Keyed by path, so comparing two of these maps shows added, removed and altered files
        // alike.
        std::map<fs::path, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir / "data"))
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                files[entry.path()] = std::string(std::istreambuf_iterator<char>(in), {});
            }
        return files;
    }

    TestSupport::TempDir dir;
    fs::path assets = dir / "assets";
};

TEST_F(StartupBinaryTest, MissingSettingsRecordExitsWithMinusOne) {
    fs::remove(assets / "DravelSettings.json");
    const RunResult run = RunWithAssets();
    EXPECT_EQ(run.exitCode, 255);  // -1
    EXPECT_NE(run.output.find("Dravel Settings not found!"), std::string::npos) << run.output;
}

TEST_F(StartupBinaryTest, MalformedSettingsRecordExitsWithMinusOneNamingTheProblem) {
    struct Case {
        std::string record;
        std::string named;  // what the message must name
    };
    // A value of the wrong type, a value that is not accepted, and JSON cut off in the middle.
    const std::vector<Case> cases = {
        {R"({"sceneToLoad": "Game", "animationTime": "three"})", "animationTime"},
        {R"({"sceneToLoad": "Game", "bannerPosition": "middle"})", "bannerPosition"},
        {R"({"sceneToLoad": "Game", )", "Dravel Settings: malformed JSON"},
    };
    for (const Case& c : cases) {
        WriteSettings(c.record);
        const RunResult run = RunWithAssets();
        EXPECT_EQ(run.exitCode, 255) << c.record;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << c.record << "\n" << run.output;
    }
}

// A protected store from an earlier launch must not be rewritten (in the clear) by a launch that stops
// for its settings record; nothing else in the data folder changes either.
TEST_F(StartupBinaryTest, AnUnusableSettingsRecordWritesNothing) {
    // A good launch comes first, to fill the data folder that the failing ones must leave alone.
    ASSERT_EQ(RunWithAssets().exitCode, 0);
    const auto before = DataFiles();
    // Checked before at(), which throws when the key is absent.
    ASSERT_TRUE(before.contains(dir / "data" / "KorvoPrefs.json"));
    ASSERT_TRUE(before.at(dir / "data" / "KorvoPrefs.json").starts_with("TLPS"));  // sealed
    ASSERT_TRUE(before.contains(dir / "data" / "PlayerPrefs.json"));

    WriteSettings(R"({"sceneToLoad": "Game", )");
    EXPECT_EQ(RunWithAssets().exitCode, 255);
    EXPECT_EQ(DataFiles(), before);
    fs::remove(assets / "DravelSettings.json");
    EXPECT_EQ(RunWithAssets().exitCode, 255);
    // Compared with the same first snapshot, so a change made by either failing launch would show.
    EXPECT_EQ(DataFiles(), before);
}

}  // namespace

#endif  // TILELOOP_BINARY
