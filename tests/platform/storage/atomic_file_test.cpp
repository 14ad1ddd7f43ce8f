// [AtomicFile] Replace-by-rename writes, the kept backup, a crash before the rename, setting files aside.
#include "platform/storage/AtomicFile.h"

#include "platform/log/Log.h"
#include "support/TempDir.h"
#include "support/UnreadablePath.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

// Drives AtomicFile against real files in a temporary directory: the tests write through it, then
// look at the target, its backup and its temp path to see which step left what behind. The fixture
// gives the tests one target path and clears the rename hook afterwards, since that hook is set
// through a static call. The other tests plant files by hand, such as leftovers named after a
// process id or things that cannot be read, and check what is removed, reported or left. The
// declaration below supplies the environment that posix_spawn passes to a child process.
extern char** environ;

namespace {

using namespace Engine;
namespace fs = std::filesystem;

// Returning false makes Write give up between filling the temp file and renaming it, which is how
// a crash at that point is played.
bool CrashBeforeRename(const fs::path&) { return false; }

class AtomicFileTest : public ::testing::Test {
  protected:
    // A test that stops early at a failed ASSERT would otherwise leave its hook set for the writes
    // of the next test.
    void TearDown() override { AtomicFile::SetBeforeRenameHookForTests(nullptr); }
    TestSupport::TempDir dir;
    // Declared after dir because its initializer uses dir. No test creates "sub", so the first
    // Write has to make the parent folder.
    fs::path file = dir / "sub/prefs.json";
};

TEST_F(AtomicFileTest, WritesPrivateFileAndKeepsThePreviousAsBackup) {
    ASSERT_TRUE(AtomicFile::Write(file, "first"));
    EXPECT_EQ(AtomicFile::Read(file), "first");
    EXPECT_FALSE(fs::exists(AtomicFile::BackupPath(file)));
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // The mask drops the file type bits; what is left must be read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ASSERT_TRUE(AtomicFile::Write(file, "second"));
    // One backup is kept, one write behind: after "third" it holds "second", and "first" is gone.
    ASSERT_TRUE(AtomicFile::Write(file, "third"));
    EXPECT_EQ(AtomicFile::Read(file), "third");
    EXPECT_EQ(AtomicFile::Read(AtomicFile::BackupPath(file)), "second");
    EXPECT_FALSE(fs::exists(AtomicFile::TempPath(file)));
}

TEST_F(AtomicFileTest, CrashBetweenWriteAndRenameLeavesTheOldFileIntact) {
    ASSERT_TRUE(AtomicFile::Write(file, "old"));
    ASSERT_TRUE(AtomicFile::Write(file, "older is backup"));
    AtomicFile::SetBeforeRenameHookForTests(&CrashBeforeRename);
    EXPECT_FALSE(AtomicFile::Write(file, "new"));
    EXPECT_EQ(AtomicFile::Read(file), "older is backup");
    // The backup still reads "old", so Write must not refresh it before the hook; otherwise a
    // crash there would leave the backup equal to the current file.
    EXPECT_EQ(AtomicFile::Read(AtomicFile::BackupPath(file)), "old");
    EXPECT_EQ(AtomicFile::Read(AtomicFile::TempPath(file)), "new");  // the half-done write, never read as the file

    AtomicFile::SetBeforeRenameHookForTests(nullptr);
    ASSERT_TRUE(AtomicFile::Write(file, "after restart"));
    EXPECT_EQ(AtomicFile::Read(file), "after restart");
    // The backup comes from the last completed file, not from the "new" left in the temp path.
    EXPECT_EQ(AtomicFile::Read(AtomicFile::BackupPath(file)), "older is backup");
}

// A pid that ran and has ended: a child that exits at once, reaped.
pid_t EndedPid() {
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>("/bin/true"), nullptr};
    // posix_spawn returns an error number, not -1; 0 stands for failure here and the caller
    // asserts against it.
    if (posix_spawn(&pid, "/bin/true", nullptr, nullptr, argv, environ) != 0) return 0;
    int status = 0;
    // Until it is reaped, an exited child still holds its pid and would look like a live process.
    waitpid(pid, &status, 0);
    return pid;
}

TEST_F(AtomicFileTest, OrphanedTempFilesOfEndedWritersGoAndNothingElse) {
    const std::string ended = std::to_string(EndedPid());
    ASSERT_NE(ended, "0");
    const std::string running = std::to_string(::getppid());  // the test's parent runs while it does
    const std::string self = std::to_string(::getpid());
    const struct {
        const char* name;
        std::string suffix;
        bool removed;
    } cases[] = {
        {"PlayerPrefs.json", "." + ended + ".tmp", true},
        {"sub/deeper/state.dat", "." + ended + ".tmp", true},  // in a sub-folder
        {"progress.json", "." + self + ".tmp", true},          // this pid, from an earlier process
        {"settings.json", "." + running + ".tmp", false},      // a live writer's
        {"PlayerPrefs.json", "", false},
        {"PlayerPrefs.json", ".bak", false},
        {"notes", ".tmp", false},
        {"a", ".12x.tmp", false},
        {"", "." + ended + ".tmp", false},  // no name before the pid
        {"b", "." + ended + ".tmp.keep", false},
    };
    for (const auto& c : cases) {
        const fs::path path = dir / (c.name + c.suffix);
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
    // The link's own name fits the orphan pattern and its target is one of the files to go, so it
    // ends up dangling.
    fs::create_symlink(dir / ("PlayerPrefs.json." + ended + ".tmp"), dir / ("link." + ended + ".tmp"));
    const fs::path linked = dir / ("link." + ended + ".tmp");

    // Three rows are marked removed; the link is not counted.
    EXPECT_EQ(AtomicFile::RemoveOrphanedTemps(dir.path()), 3);
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(dir / (c.name + c.suffix)), !c.removed) << c.name << c.suffix;
    // is_symlink looks at the link itself, whereas exists would follow it to the deleted target
    // and report false.
    EXPECT_TRUE(fs::is_symlink(linked));  // not ours to judge
    EXPECT_EQ(AtomicFile::RemoveOrphanedTemps(dir / "missing"), 0);
}

TEST_F(AtomicFileTest, ReadIsQuietForMissingAndRefusesTooLarge) {
    LogCapture capture;
    EXPECT_FALSE(AtomicFile::Read(dir / "missing").has_value());
    EXPECT_TRUE(capture.Lines().empty());
    ASSERT_TRUE(AtomicFile::Write(file, "0123456789"));
    // Ten bytes against a limit of four: the read is refused outright, not cut short.
    EXPECT_FALSE(AtomicFile::Read(file, 4).has_value());
    EXPECT_TRUE(capture.ContainsPart("is larger than 4 bytes"));
    EXPECT_FALSE(AtomicFile::Read(dir.path()).has_value());
}

TEST_F(AtomicFileTest, TryReadTellsMissingFromUnreadableWithoutBlocking) {
    EXPECT_TRUE(AtomicFile::TryRead(dir / "missing").missing);
    for (const auto kind : TestSupport::kAllUnreadable) {
        const fs::path path = dir / "store.json";
        if (!TestSupport::PlaceUnreadable(kind, path)) continue;  // root reads a mode-000 file anyway
        LogCapture capture;
        const auto [returned, result] = TestSupport::WithoutBlocking(path, [&] { return AtomicFile::TryRead(path); });
        EXPECT_TRUE(returned) << Name(kind);
        // Unreadable is a third outcome beside bytes and missing, so a caller can avoid treating
        // an existing store as a fresh one.
        EXPECT_FALSE(result.bytes || result.missing) << Name(kind);
        EXPECT_NE(result.error.find(path.string()), std::string::npos) << Name(kind);
        EXPECT_TRUE(capture.ContainsPart(path.string())) << Name(kind);
        // symlink_status does not follow links, so even a dangling link counts as still being
        // there.
        EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << Name(kind);  // left where it is
    }
}

TEST_F(AtomicFileTest, MoveAsideKeepsEveryCopy) {
    ASSERT_TRUE(AtomicFile::Write(file, "bad one"));
    const auto first = AtomicFile::MoveAside(file);
    ASSERT_TRUE(AtomicFile::Write(file, "bad two"));
    // The same name is set aside twice in quick succession; if both got one name, the second move
    // would replace "bad one".
    const auto second = AtomicFile::MoveAside(file);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_NE(first->filename().string().find("prefs.json.corrupt-"), std::string::npos);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(AtomicFile::Read(*first), "bad one");
    EXPECT_EQ(AtomicFile::Read(*second), "bad two");
}

}  // namespace
