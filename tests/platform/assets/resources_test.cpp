// [Resources] Names confined to their roots, resource lookup by name and extension order.
#include "platform/assets/Resources.h"

#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"
#include "support/SwapService.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Engine;
namespace fs = std::filesystem;

// Only a whole path part of ".." is refused, so "a..b/c" passes while "data/.." doesn't, although
// that one would end up at the root and not outside it.
TEST(Resources, SafeJoinRefusesNamesThatCouldLeaveTheRoot) {
    struct Case {
        // A std::string, because one name has a NUL inside: the length 3 given there keeps the
        // "b", which a C string would lose. The log shows that NUL as \x00.
        std::string name;
        const char* refusal;  // nullptr: accepted
    };
    const std::vector<Case> cases = {
        {"ok/name", nullptr},
        {"stageInfo", nullptr},
        {"data/stage1.json", nullptr},
        {"a..b/c", nullptr},
        {"..", "Resources: refused name \"..\": \"..\" in name"},
        {"a/../../b", "Resources: refused name \"a/../../b\": \"..\" in name"},
        {"data/..", "Resources: refused name \"data/..\": \"..\" in name"},
        {"/etc/passwd", "Resources: refused name \"/etc/passwd\": absolute path"},
        {"data\\..\\x", "Resources: refused name \"data\\..\\x\": backslash in name"},
        {std::string("a\0b", 3), "Resources: refused name \"a\\x00b\": NUL in name"},
        {"", "Resources: refused name \"\": empty name"},
    };
    // The test creates no such folder; for an accepted name the result is just the root and the
    // name joined.
    const fs::path root = "/srv/assets";
    for (const Case& c : cases) {
        LogCapture capture;
        const auto joined = Resources::SafeJoin(root, c.name);
        if (c.refusal) {
            EXPECT_FALSE(joined.has_value()) << c.name;
            EXPECT_TRUE(capture.Contains(c.refusal)) << c.name;
        } else {
            ASSERT_TRUE(joined.has_value()) << c.name;
            EXPECT_EQ(*joined, root / c.name);
        }
    }
}

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // stageInfo exists as .json and .txt to show which one wins. "secret" lies beside the
        // three roots, so reading it always means having left a root.
        ASSERT_TRUE(AtomicFile::Write(dir / "assets/stageInfo.json", "{\"stage1\":\"stage1.json\"}"));
        ASSERT_TRUE(AtomicFile::Write(dir / "assets/stageInfo.txt", "shadowed by .json"));
        ASSERT_TRUE(AtomicFile::Write(dir / "assets/notes.txt", "text file"));
        ASSERT_TRUE(AtomicFile::Write(dir / "assets/data/stage1.json", "{}"));
        ASSERT_TRUE(AtomicFile::Write(dir / "assets/plain", "no extension"));
        ASSERT_TRUE(AtomicFile::Write(dir / "data/texts.json", "{\"items\":[]}"));
        ASSERT_TRUE(AtomicFile::Write(dir / "secret", "outside"));
    }
    TestSupport::TempDir dir;
    // Built before SetUp() writes the files, so they have to be looked up at each call and not
    // listed in advance. The roots are given as assets, data and user.
    Resources resources{{dir / "assets", dir / "data", dir / "user"}};
};

TEST_F(ResourcesTest, LoadTextTriesJsonThenTxtThenTheBareName) {
    EXPECT_EQ(resources.LoadText("stageInfo"), "{\"stage1\":\"stage1.json\"}");
    EXPECT_EQ(resources.LoadText("notes"), "text file");
    EXPECT_EQ(resources.LoadText("data/stage1"), "{}");
    EXPECT_EQ(resources.LoadText("plain"), "no extension");
    // A missing name and a folder both give an empty result, not empty text, so callers can tell
    // them from a file with nothing in it.
    EXPECT_FALSE(resources.LoadText("missing").has_value());
    EXPECT_FALSE(resources.LoadText("data").has_value());  // a folder is not a resource
}

TEST_F(ResourcesTest, EveryFolderRefusesEscapes) {
    LogCapture capture;
    EXPECT_FALSE(resources.LoadText("../secret").has_value());
    EXPECT_FALSE(resources.ReadDataFile("../secret").has_value());
    EXPECT_FALSE(resources.UserDataPath("../secret").has_value());
    // One refusal from each of the three calls, so none of the folders skips the name check.
    EXPECT_EQ(capture.Count("Resources: refused name \"../secret\": \"..\" in name"), 3);
}

TEST_F(ResourcesTest, LinksMayPointWithinTheRootButNeverOutOfIt) {
    // The first link is absolute and the second relative; from assets/data, "../../secret" leads
    // to the same outside file. "loop" points back to the assets root and "up" to the folder above
    // it.
    fs::create_symlink(dir / "secret", dir / "assets/data/stage2.json");
    fs::create_symlink("../../secret", dir / "assets/data/stage3.json");
    fs::create_symlink(dir / "assets", dir / "assets/data/loop");
    fs::create_symlink(dir.path(), dir / "assets/up");
    fs::create_symlink(dir / "secret", dir / "data/texts2.json");
    fs::create_symlink("stage1.json", dir / "assets/data/alias.json");
    LogCapture capture;
    // The third name is refused for its ".." alone. The other three look harmless as text, so they
    // are caught only by finding out where the links lead.
    for (const char* name : {"data/stage2", "data/stage3", "data/loop/../../secret", "up/secret"})
        EXPECT_FALSE(resources.LoadText(name).has_value()) << name;
    EXPECT_FALSE(resources.ReadDataFile("texts2.json").has_value());
    // The closing quote matters: the refusal message itself contains the word "outside", so
    // without the quote this check would match it.
    EXPECT_FALSE(capture.ContainsPart("outside\"")) << "the outside file's contents reached the log";
    EXPECT_TRUE(capture.Contains("Resources: refused name \"data/stage2\": it leads outside its folder"));
    EXPECT_TRUE(capture.Contains("Resources: refused name \"texts2.json\": it leads outside its folder"));

    // Links that stay inside are followed: alias leads to stage1.json, and data/loop/data/stage1
    // passes through the root again to the same file.
    EXPECT_EQ(resources.LoadText("data/alias"), "{}");
    EXPECT_EQ(resources.LoadText("data/loop/data/stage1"), "{}");
    // A root that is itself a link is resolved the same way.
    fs::create_symlink(dir / "assets", dir / "linked");
    // If the root weren't resolved too, files under a linked root would seem to lie outside it and
    // be refused.
    EXPECT_EQ(Resources({dir / "linked", dir / "data", dir / "user"}).LoadText("data/stage1"), "{}");
}

TEST_F(ResourcesTest, TextsAreBoundedInSize) {
    // The limit is inclusive: one byte more is refused, exactly kMaxTextBytes is read in full.
    ASSERT_TRUE(AtomicFile::Write(dir / "assets/data/huge.json", std::string(Resources::kMaxTextBytes + 1, '\n')));
    ASSERT_TRUE(AtomicFile::Write(dir / "assets/data/edge.json", std::string(Resources::kMaxTextBytes, ' ')));
    LogCapture capture;
    EXPECT_FALSE(resources.LoadText("data/huge").has_value());
    EXPECT_TRUE(capture.ContainsPart("is larger than " + std::to_string(Resources::kMaxTextBytes) + " bytes"));
    EXPECT_EQ(resources.LoadText("data/edge").value_or("").size(), Resources::kMaxTextBytes);
    // The caller can pass a smaller limit. This file holds "{}", two bytes, so a limit of 1
    // refuses it.
    EXPECT_FALSE(resources.LoadText("data/stage1", 1).has_value());
    ASSERT_TRUE(AtomicFile::Write(dir / "data/big.json", std::string(Resources::kMaxDataFileBytes + 1, ' ')));
    EXPECT_FALSE(resources.ReadDataFile("big.json").has_value());
}

TEST_F(ResourcesTest, DataAndUserFolders) {
    EXPECT_EQ(resources.ReadDataFile("texts.json"), "{\"items\":[]}");
    // Data files need their full name; no extension is tried here, unlike LoadText().
    EXPECT_FALSE(resources.ReadDataFile("texts").has_value());
    // Only a path comes back. The file doesn't exist yet, and that is no error, since callers may
    // want to create it.
    EXPECT_EQ(resources.UserDataPath("prefs.json"), dir / "user/prefs.json");
}

TEST_F(ResourcesTest, CurrentFallsBackToTheDefaultRoots) {
    {
        // The inner block ends the scope, which takes the service away again, so the last check
        // sees Current() with nothing installed.
        Engine::ServicesScope installed{Testing::WithService(&Engine::Services::resources, &resources)};
        EXPECT_EQ(&Resources::Current(), &resources);
    }
    EXPECT_EQ(Resources::Current().roots().assets, Resources::DefaultRoots().assets);
}

}  // namespace
