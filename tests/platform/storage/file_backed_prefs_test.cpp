// [FileBackedPrefs] Explicit flush, protected files, keys from settings or the key file, tampering.
#include "platform/storage/FileBackedPrefs.h"

#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"
#include "support/TempDir.h"
#include "support/UnreadablePath.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <vector>

namespace {

using namespace Engine;
namespace fs = std::filesystem;

// Drives a preference store through real files: setters change memory, Flush writes plain JSON or
// a sealed file, and a new store on the same path loads the result. The sealing key comes from the
// constructor or from a key file beside the preferences. A damaged file gives way to the backup of
// the previous flush, and then to an empty store, whereas a key file that cannot be read blocks
// flushing so that the sealed data survives. Loading happens in the constructor, so a log capture
// has to exist before the store it observes.
constexpr const char* kSettingsKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

class FileBackedPrefsTest : public ::testing::Test {
  protected:
    TestSupport::TempDir dir;
    // Built from dir, so it must stay declared after it.
    fs::path file = dir / "korvo.prefs";
    // A file that cannot be read gives an empty string, which then fails the comparison in the
    // calling test.
    std::string ReadFile() { return AtomicFile::Read(file).value_or(""); }
};

TEST_F(FileBackedPrefsTest, WritesOnlyOnFlushAndReadsBackEveryType) {
    {
        FileBackedPrefs prefs(file);
        prefs.SetInt("KORVO_levels", 4);
        prefs.SetFloat("RateManager::gameTime", 12.5f);
        prefs.SetBool("soundsON", false);
        prefs.SetString("FirstStartRetention", "2024-01-01");
        EXPECT_FALSE(fs::exists(file));
        ASSERT_TRUE(prefs.Flush());
    }
    EXPECT_NE(ReadFile().find("\"KORVO_levels\": 4"), std::string::npos);  // plain mode is readable JSON
    FileBackedPrefs prefs(file);
    EXPECT_EQ(prefs.GetInt("KORVO_levels"), 4);
    EXPECT_EQ(prefs.GetFloat("RateManager::gameTime"), 12.5f);
    // The default is the opposite of the stored value, so a lost key could not pass as a stored
    // false.
    EXPECT_FALSE(prefs.GetBool("soundsON", true));
    EXPECT_TRUE(prefs.GetBool("musicON", true));
    EXPECT_EQ(prefs.GetString("FirstStartRetention"), "2024-01-01");
}

TEST_F(FileBackedPrefsTest, ProtectedFileIsSealedUnderAPrivateKeyFile) {
    {
        FileBackedPrefs prefs(file);
        prefs.SetProtected(true);
        prefs.SetInt("KORVO_numAppLaunch", 9);
        ASSERT_TRUE(prefs.Flush());
    }
    const std::string bytes = ReadFile();
    // The header starts with four letters and a version byte of 1; the damage cases below cut into
    // the letters and change that version.
    EXPECT_EQ(bytes.substr(0, 5), std::string("TLPS\x01"));
    EXPECT_EQ(bytes.find("KORVO_numAppLaunch"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat((dir / "korvo.prefs.key").c_str(), &info), 0);
    // The mask drops the file-type bits; what remains must give read and write to the owner and
    // nothing to anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // This store is told neither the mode nor a key: the file's own bytes show that it is sealed,
    // and the key file supplies the key.
    FileBackedPrefs reopened(file);
    EXPECT_EQ(reopened.GetInt("KORVO_numAppLaunch"), 9);
}

TEST_F(FileBackedPrefsTest, SettingsKeyIsUsedAndNoKeyFileMade) {
    const auto key = FileBackedPrefs::ParseKey(kSettingsKey);
    ASSERT_TRUE(key);
    {
        FileBackedPrefs prefs(file, key);
        prefs.SetProtected(true);
        prefs.SetInt("RateManager::rated", 1);
        ASSERT_TRUE(prefs.Flush());
    }
    // A key handed to the constructor takes the place of the key file, so the same key must be
    // passed again to reopen the data.
    EXPECT_FALSE(fs::exists(dir / "korvo.prefs.key"));
    EXPECT_EQ(FileBackedPrefs(file, key).GetInt("RateManager::rated"), 1);
}

TEST_F(FileBackedPrefsTest, SwitchingModesKeepsTheValues) {
    {
        FileBackedPrefs prefs(file);
        prefs.SetInt("n", 1);
        ASSERT_TRUE(prefs.Flush());
    }
    {
        FileBackedPrefs prefs(file);  // reads the plain file
        EXPECT_EQ(prefs.GetInt("n"), 1);
        // The mode affects only how the next flush writes; the values already loaded from the
        // plain file stay in memory and go into the sealed one.
        prefs.SetProtected(true);
        ASSERT_TRUE(prefs.Flush());
    }
    FileBackedPrefs prefs(file);  // reads the sealed file whatever its own mode
    EXPECT_EQ(prefs.GetInt("n"), 1);
    prefs.SetProtected(false);
    ASSERT_TRUE(prefs.Flush());
    // Plain JSON begins with a brace, while a sealed file begins with the letter T, so the first
    // byte tells them apart.
    EXPECT_EQ(ReadFile().front(), '{');
}

// Each damage happens to the newest flush; the backup holds the flush before it.
TEST_F(FileBackedPrefsTest, DamagedProtectedFileFallsBackToTheBackup) {
    const auto key = FileBackedPrefs::ParseKey(kSettingsKey);
    // Sixty-four hex digits make a well-formed 32-byte key, so this case fails at authentication
    // and not at parsing.
    const auto wrongKey = FileBackedPrefs::ParseKey(std::string(64, 'f'));
    // A case either edits the file's bytes in place through apply or leaves them alone and reopens
    // with the other key.
    struct Damage {
        const char* name;
        std::function<void(std::string&)> apply;
        bool useWrongKey;
    };
    // Resizing to 4 removes the version byte at index 4, and dropping 5 bytes cuts into the tag.
    // The XOR with 0x20 flips one bit, so the middle byte is certain to change.
    const std::vector<Damage> damages = {
        {"tampered byte", [](std::string& b) { b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x20); }, false},
        {"truncated", [](std::string& b) { b.resize(b.size() - 5); }, false},
        {"header only", [](std::string& b) { b.resize(4); }, false},
        {"future version", [](std::string& b) { b[4] = 2; }, false},
        {"wrong key", [](std::string&) {}, true},
    };
    for (const Damage& damage : damages) {
        // Loading a damaged file moves it away, so a directory shared between cases would carry
        // leftovers into the next one.
        TestSupport::TempDir local;
        const fs::path path = local / "korvo.prefs";
        {
            FileBackedPrefs prefs(path, key);
            prefs.SetProtected(true);
            prefs.SetInt("KORVO_levels", 1);
            ASSERT_TRUE(prefs.Flush());
            // The second flush moves level 1 into the backup and leaves level 2 in the main file;
            // reading 1 later therefore proves that the backup was used.
            prefs.SetInt("KORVO_levels", 2);
            ASSERT_TRUE(prefs.Flush());
        }
        std::string bytes = *AtomicFile::Read(path);
        damage.apply(bytes);
        {
            // The damage is written with a plain stream because AtomicFile::Write would turn the
            // intact level 2 file into the backup. The inner scope closes the stream before the
            // store reads the path.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        LogCapture capture;
        FileBackedPrefs prefs(path, damage.useWrongKey ? wrongKey : key);
        if (damage.useWrongKey) {
            // The backup is sealed under the same key: nothing loads, the store starts empty.
            EXPECT_FALSE(prefs.HasKey("KORVO_levels"));
            EXPECT_TRUE(capture.Contains("FileBackedPrefs: no usable copy of " + path.string() + "; starting empty"));
        } else {
            EXPECT_EQ(prefs.GetInt("KORVO_levels"), 1) << damage.name;
            EXPECT_TRUE(capture.Contains("FileBackedPrefs: loaded the backup " + AtomicFile::BackupPath(path).string()))
                << damage.name;
        }
        EXPECT_TRUE(capture.ContainsPart("FileBackedPrefs: cannot load " + path.string())) << damage.name;
        EXPECT_FALSE(fs::exists(path)) << damage.name;
    }
}

TEST_F(FileBackedPrefsTest, DecodeFileExplainsEachFailure) {
    const auto key = *FileBackedPrefs::ParseKey(kSettingsKey);
    const std::string sealed = *FileBackedPrefs::SealFile("{\"a\":1}", key);
    std::string error;
    EXPECT_EQ(FileBackedPrefs::DecodeFile(sealed, key, &error), "{\"a\":1}");
    // Plain text decodes without a key, since the leading bytes and not the caller decide how the
    // content is treated.
    EXPECT_EQ(FileBackedPrefs::DecodeFile("{\"a\":1}", std::nullopt, &error), "{\"a\":1}");
    EXPECT_FALSE(FileBackedPrefs::DecodeFile(sealed, std::nullopt, &error));
    EXPECT_EQ(error, "protected file and no key");
    EXPECT_FALSE(FileBackedPrefs::DecodeFile("TLPS", key, &error));
    EXPECT_EQ(error, "truncated header");
    // Twenty bytes keep the header but leave at most 15 behind it, fewer than a nonce and a tag
    // need. That counts as failed authentication, while "TLPS" alone already fails as a header.
    EXPECT_FALSE(FileBackedPrefs::DecodeFile(sealed.substr(0, 20), key, &error));
    EXPECT_EQ(error, "authentication failed");
}

TEST_F(FileBackedPrefsTest, UnusableKeyFileIsReplacedOnTheNextProtectedFlush) {
    ASSERT_TRUE(AtomicFile::Write(dir / "korvo.prefs.key", "not a key"));
    LogCapture capture;
    FileBackedPrefs prefs(file);
    // The complaint comes from construction, although no preferences file exists yet.
    EXPECT_TRUE(
        capture.Contains("FileBackedPrefs: key file " + (dir / "korvo.prefs.key").string() + " does not hold a key"));
    prefs.SetProtected(true);
    prefs.SetInt("n", 5);
    ASSERT_TRUE(prefs.Flush());
    // A fresh store can read the value only if the flush also saved the new key in place of the
    // unusable text.
    EXPECT_EQ(FileBackedPrefs(file).GetInt("n"), 5);
}

// Without its key a sealed file would read as damaged; an unreadable key file must not cost the progress.
TEST_F(FileBackedPrefsTest, UnreadableKeyFileLeavesTheSealedFileAlone) {
    {
        FileBackedPrefs prefs(file);
        prefs.SetProtected(true);
        prefs.SetInt("KORVO_levels", 6);
        ASSERT_TRUE(prefs.Flush());
    }
    const std::string sealed = ReadFile();
    const std::string key = *AtomicFile::Read(dir / "korvo.prefs.key");
    for (const auto kind : TestSupport::kAllUnreadable) {
        const fs::path keyFile = dir / "korvo.prefs.key";
        // A kind that could not be set up is skipped. The real key's text is passed in, so the
        // content is good and only reading it fails.
        if (!TestSupport::PlaceUnreadable(kind, keyFile, key)) continue;
        LogCapture capture;
        auto [returned, prefs] =
            TestSupport::WithoutBlocking(keyFile, [&] { return std::make_unique<FileBackedPrefs>(file); });
        ASSERT_TRUE(returned) << Name(kind);
        prefs->SetProtected(true);
        prefs->SetInt("KORVO_levels", 1);
        // Flushing with a new key would replace data that the old key can still open, so the flush
        // has to fail and leave the bytes as they were.
        EXPECT_FALSE(prefs->Flush()) << Name(kind);
        EXPECT_TRUE(capture.ContainsPart("cannot read the key file")) << Name(kind);
        EXPECT_EQ(ReadFile(), sealed) << Name(kind);
        prefs.reset();
        fs::remove_all(keyFile);
        ASSERT_TRUE(AtomicFile::Write(keyFile, key));
        // With the key restored the value is 6 from the first flush, not the 1 that was set while
        // the key was unreadable.
        EXPECT_EQ(FileBackedPrefs(file).GetInt("KORVO_levels"), 6) << Name(kind);
    }
}

TEST_F(FileBackedPrefsTest, ParseKeyAcceptsHexAndBase64Of32Bytes) {
    EXPECT_TRUE(FileBackedPrefs::ParseKey(kSettingsKey));
    // Whitespace around the key is tolerated, so text read from a file with a final newline
    // parses.
    EXPECT_TRUE(FileBackedPrefs::ParseKey(" AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=\n"));
    EXPECT_EQ(*FileBackedPrefs::ParseKey(kSettingsKey),
              *FileBackedPrefs::ParseKey("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8="));
    // The long Base64 text decodes to 31 bytes, one short. The 64 letters g have the length of a
    // hex key but are not hex digits, and read as Base64 they would give 48 bytes.
    for (const char* bad : {"", "00", "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHg==", "zz",
                            "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"})
        EXPECT_FALSE(FileBackedPrefs::ParseKey(bad)) << bad;
}

}  // namespace
