// [PlayerPrefs] Typed keys, reload after save, atomic save, corrupt files fall back to the backup or empty.
#include "platform/storage/PlayerPrefs.h"

#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"
#include "support/SwapService.h"
#include "support/TempDir.h"
#include "support/UnreadablePath.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Engine;
namespace fs = std::filesystem;

// Exercises a JSON preference store on real files: setters change memory, Save replaces the file
// and keeps its predecessor as the backup, and a new store on the path shows what was written.
// Loading treats two failures differently. A damaged copy is renamed aside and the backup tried,
// while a copy that exists but cannot be read stays untouched and makes saving fail for that
// store. A hook that returns false just before the rename stands in for a crash; it is shared
// static state, so it has to be cleared after use.
bool CrashBeforeRename(const fs::path&) { return false; }

// Looks at the names directly inside the folder, without descending, and counts those carrying the
// marker given to damaged copies.
int CountAside(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) ++count;
    return count;
}

class PlayerPrefsTest : public ::testing::Test {
  protected:
    // Clearing the hook here also covers a test that an ASSERT ends early; otherwise later saves
    // in the same process would keep failing.
    void TearDown() override { AtomicFile::SetBeforeRenameHookForTests(nullptr); }
    TestSupport::TempDir dir;
    // Uses dir in its initializer, so the declaration order matters.
    fs::path file = dir / "prefs.json";
};

TEST_F(PlayerPrefsTest, ValuesSurviveSaveAndReopenWithTheirTypes) {
    {
        PlayerPrefs prefs(file);
        prefs.SetString("fuckingHack", "eyJhIjoxfQ==");
        prefs.SetInt("level", -42);
        // A whole-number float must keep its type in the file: written as 2 it would come back as
        // an int, and the GetInt check below would not get its default of 7.
        prefs.SetFloat("whole", 2.0f);
        // 0.1 has no exact binary form, so the exact comparison after reopening needs the text to
        // carry enough digits to restore the same float.
        prefs.SetFloat("fraction", 0.1f);
        prefs.SetString("gone", "x");
        prefs.DeleteKey("gone");
        ASSERT_TRUE(prefs.Save());
    }
    PlayerPrefs prefs(file);
    EXPECT_EQ(prefs.GetString("fuckingHack"), "eyJhIjoxfQ==");
    EXPECT_EQ(prefs.GetInt("level"), -42);
    EXPECT_EQ(prefs.GetFloat("whole"), 2.0f);
    EXPECT_EQ(prefs.GetFloat("fraction"), 0.1f);
    EXPECT_FALSE(prefs.HasKey("gone"));
    // A Get of another type, or of a missing key, answers the default.
    EXPECT_EQ(prefs.GetInt("whole", 7), 7);
    EXPECT_EQ(prefs.GetString("level", "none"), "none");
    EXPECT_EQ(prefs.GetFloat("missing", 1.5f), 1.5f);
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("level"));
}

TEST_F(PlayerPrefsTest, NothingReachesTheFileBeforeSave) {
    PlayerPrefs prefs(file);
    prefs.SetInt("a", 1);
    EXPECT_FALSE(fs::exists(file));
    // A second store on the same path sees only the disk, which shows that the value exists in the
    // first store's memory alone.
    EXPECT_FALSE(PlayerPrefs(file).HasKey("a"));
}

TEST_F(PlayerPrefsTest, CrashDuringSaveKeepsTheLastSavedValues) {
    PlayerPrefs prefs(file);
    prefs.SetString("Data_Hash", "old");
    ASSERT_TRUE(prefs.Save());
    prefs.SetString("Data_Hash", "new");
    AtomicFile::SetBeforeRenameHookForTests(&CrashBeforeRename);
    EXPECT_FALSE(prefs.Save());
    AtomicFile::SetBeforeRenameHookForTests(nullptr);
    // The check needs a new store because prefs itself still holds "new" in memory.
    EXPECT_EQ(PlayerPrefs(file).GetString("Data_Hash"), "old");
}

TEST_F(PlayerPrefsTest, CorruptFileIsSetAsideAndTheBackupLoaded) {
    // The list mixes cut-off JSON, text that is no JSON, an empty file, and valid JSON whose top
    // level is an array or a string instead of an object.
    const std::vector<std::string> corruptions = {"{\"level\": 3, \"na", "not json at all", "[1,2]", "", "\"text\""};
    for (const std::string& corrupt : corruptions) {
        TestSupport::TempDir local;
        const fs::path path = local / "prefs.json";
        {
            PlayerPrefs prefs(path);
            prefs.SetInt("level", 2);
            ASSERT_TRUE(prefs.Save());
            prefs.SetInt("level", 3);
            ASSERT_TRUE(prefs.Save());  // the backup now holds level 2
        }
        ASSERT_TRUE(AtomicFile::Write(path, corrupt));  // the damaged file's predecessor (level 3) becomes the backup
        LogCapture capture;
        PlayerPrefs prefs(path);
        // After the two saves the file holds 3 and the backup 2; writing the damage through
        // AtomicFile shifts 3 into the backup. The expected value is therefore 3 and not 2.
        EXPECT_EQ(prefs.GetInt("level"), 3) << corrupt;
        EXPECT_TRUE(capture.ContainsPart("PlayerPrefs: cannot load " + path.string())) << corrupt;
        EXPECT_TRUE(capture.Contains("PlayerPrefs: loaded the backup " + AtomicFile::BackupPath(path).string()));
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(CountAside(local.path()), 1);

        // The next save must not turn the set-aside damage into the backup.
        ASSERT_TRUE(prefs.Save());
        // Opening the backup as a store of its own shows that it still holds 3. The damaged file
        // had left the path before the save, so there was no predecessor to move over the good
        // backup.
        EXPECT_EQ(PlayerPrefs(AtomicFile::BackupPath(path)).GetInt("level"), 3);
    }
}

TEST_F(PlayerPrefsTest, CorruptFileAndCorruptBackupStartEmpty) {
    ASSERT_TRUE(AtomicFile::Write(AtomicFile::BackupPath(file), "{\"level\":"));
    ASSERT_TRUE(AtomicFile::Write(file, "garbage"));
    LogCapture capture;
    PlayerPrefs prefs(file);
    EXPECT_FALSE(prefs.HasKey("level"));
    EXPECT_TRUE(capture.Contains("PlayerPrefs: no usable copy of " + file.string() + "; starting empty"));
    // Both copies were damaged, so both are set aside and neither is deleted.
    EXPECT_EQ(CountAside(dir.path()), 2);
}

// A copy that is there but cannot be read is no sign of damage: nothing is set aside or written over.
TEST_F(PlayerPrefsTest, UnreadableFileKeepsTheStoreReadOnlyForTheRun) {
    for (const auto kind : TestSupport::kAllUnreadable) {
        // The backup decides what the store can offer meanwhile: its level 7, or the default 0
        // without one. The 9 in the main file cannot be seen in either case.
        for (const bool withBackup : {false, true}) {
            TestSupport::TempDir local;
            const fs::path path = local / "prefs.json";
            if (withBackup) {
                ASSERT_TRUE(AtomicFile::Write(AtomicFile::BackupPath(path), R"({"level": 7})"));
            }
            if (!TestSupport::PlaceUnreadable(kind, path, R"({"level": 9})")) continue;
            LogCapture capture;
            auto [returned, prefs] =
                TestSupport::WithoutBlocking(path, [&] { return std::make_unique<PlayerPrefs>(path); });
            const std::string where = std::string(Name(kind)) + (withBackup ? " with backup" : "");
            // The pointer may be used only once the guarded construction is known to have
            // returned.
            ASSERT_TRUE(returned) << where;
            EXPECT_EQ(prefs->GetInt("level"), withBackup ? 7 : 0) << where;
            EXPECT_TRUE(capture.ContainsPart("PlayerPrefs: cannot read " + path.string())) << where;
            // Claiming an empty start would be wrong here, because the progress may still be in
            // the file.
            EXPECT_FALSE(capture.ContainsPart("starting empty")) << where;

            prefs->SetInt("level", 1);
            EXPECT_FALSE(prefs->Save()) << where;
            // The second attempt must fail as well, yet the log line below is counted once, so
            // repeated saves do not flood the log.
            EXPECT_FALSE(prefs->Save()) << where;
            EXPECT_EQ(capture.Count("PlayerPrefs: " + path.string() + " not saved: the store is read-only this run"), 1)
                << where;
            EXPECT_EQ(CountAside(local.path()), 0) << where;
            // The status of the entry itself is taken without following links, so a link whose
            // target cannot be reached still counts as present.
            EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << where;
            // Without a backup at the start none may appear, which shows that the refused saves
            // did not move files either.
            EXPECT_EQ(fs::exists(AtomicFile::BackupPath(path)), withBackup) << where;
            if (withBackup) {
                EXPECT_EQ(AtomicFile::Read(AtomicFile::BackupPath(path)), R"({"level": 7})") << where;
            }
            ::chmod(path.c_str(), 0600);
            if (kind == TestSupport::Unreadable::NoPermission) {  // readable again: the progress is still there
                EXPECT_EQ(PlayerPrefs(path).GetInt("level"), 9);
            }
        }
    }
}

TEST_F(PlayerPrefsTest, NewInstallStartsEmptyWithoutComplaint) {
    LogCapture capture;
    PlayerPrefs prefs(file);
    EXPECT_FALSE(prefs.HasKey("anything"));
    // A missing file is the normal first start, so nothing may be logged as an error.
    EXPECT_TRUE(capture.Texts(LogLevel::Error).empty());
}

TEST_F(PlayerPrefsTest, UnusableEntriesAreSkippedTheRestLoads) {
    // 4294967296 is 2 to the power 32, beyond int, and cut to 32 bits it would turn into 0; 1e300
    // is beyond float, whose limit is about 3.4e38. Skipping such entries keeps the usable ones
    // beside them.
    ASSERT_TRUE(AtomicFile::Write(file, R"({"ok":1,"huge":1e300,"big":4294967296,"list":[1],"none":null,"s":"v"})"));
    LogCapture capture;
    PlayerPrefs prefs(file);
    EXPECT_EQ(prefs.GetInt("ok"), 1);
    EXPECT_EQ(prefs.GetString("s"), "v");
    EXPECT_FALSE(prefs.HasKey("huge"));
    EXPECT_FALSE(prefs.HasKey("big"));
    EXPECT_FALSE(prefs.HasKey("list"));
    EXPECT_FALSE(prefs.HasKey("none"));
    EXPECT_TRUE(capture.Contains("Prefs: skipped key \"huge\" with an unusable value"));
}

TEST_F(PlayerPrefsTest, CurrentIsClearedWhenItsScopeEnds) {
    // Declared outside the inner scope so that the store outlives the registration pointing to it.
    PlayerPrefs prefs(file);
    {
        Engine::ServicesScope installed{Testing::WithService(&Engine::Services::playerPrefs, &prefs)};
        EXPECT_EQ(PlayerPrefs::Current(), &prefs);
    }
    EXPECT_EQ(PlayerPrefs::Current(), nullptr);
}

}  // namespace
