// [e2e][Keyboard] The real binary played by keys alone (no touch line in the script): the level grid's
// focus on level 1 and Enter, Escape on the how-to picture, the board's cursor and Shift+arrow, the win
// popup's NEXT focused first and Enter, level 2 the same way; both solves are stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/TileloopProcess.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(KeyboardPlayBinary, LevelOneToTheWinPopupNextAndLevelTwoToItsWinByKeysAlone) {
    TestSupport::TempDir dir;
    const std::string script = (dir / "keys.txt").string();
    // Level 1's stored step is row 3 one cell left, level 2's row 2 one cell right; the cursor starts on row 3.
    std::ofstream(script) << "400 key enter\n"   // the grid's focus starts on level 1
                             "480 key escape\n"  // the first level 1 opens with the how-to picture
                             "500 key right\n"
                             "510 key shift+left\n"
                             "800 key enter\n"  // the win popup: NEXT
                             "900 key up\n"
                             "910 key shift+right\n";
    const std::string log = (dir / "log.txt").string();
    ASSERT_EQ(Testing::RunTileloop(
                  {"--headless", "--frames", "1250", "--script", script, "--data-dir", (dir / "data").string()}, log),
              0)
        << ReadFile(log);
    const std::string output = ReadFile(log);
    EXPECT_NE(output.find("Start level 2 data"), std::string::npos) << output;
    const std::string prefs = ReadFile(dir / "data/PlayerPrefs.json");
    // Both levels solved, each in its one shortest move: three stars.
    EXPECT_NE(prefs.find(R"(\"1\":{\"moves\":1,\"shortest\":1,\"stars\":3})"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find(R"(\"2\":{\"moves\":1,\"shortest\":1,\"stars\":3})"), std::string::npos) << prefs;
}

// Shift held in the script over three presses on row 3 (two left, one right): one move of a cell to the
// left, level 1's stored step, which earns three stars.
TEST(KeyboardPlayBinary, AHeldShiftPlaysAsOneMove) {
    TestSupport::TempDir dir;
    const std::string script = (dir / "keys.txt").string();
    std::ofstream(script) << "400 key enter\n"
                             "480 key escape\n"
                             "500 key right\n"
                             "510 keydown shift\n"
                             "512 key left\n"
                             "514 key left\n"
                             "516 key right\n"
                             "520 keyup shift\n";
    const std::string log = (dir / "log.txt").string();
    ASSERT_EQ(Testing::RunTileloop(
                  {"--headless", "--frames", "700", "--script", script, "--data-dir", (dir / "data").string()}, log),
              0)
        << ReadFile(log);
    const std::string prefs = ReadFile(dir / "data/PlayerPrefs.json");
    EXPECT_NE(prefs.find(R"(\"1\":{\"moves\":1,\"shortest\":1,\"stars\":3})"), std::string::npos) << prefs;
}

// Where privacy law applies the start-up asks for the terms first; Enter answers it (the focus starts on
// Accept; pressed until the dialog is up), and the managers start behind it. Without the key the game waits.
TEST(KeyboardPlayBinary, EnterAcceptsTheTermsAtStartUp) {
    for (const bool press : {false, true}) {
        SCOPED_TRACE(press ? "Enter" : "no key");
        TestSupport::TempDir dir;
        std::filesystem::create_directories(dir / "data");
        std::ofstream(dir / "data/KorvoPrefs.json") << R"({"ConsentService::region": "IE"})";
        const std::string script = (dir / "keys.txt").string();
        std::ofstream(script) << (press ? "150 key enter\n200 key enter\n250 key enter\n" : "# nothing\n");
        const std::string log = (dir / "log.txt").string();
        ASSERT_EQ(
            Testing::RunTileloop(
                {"--headless", "--frames", "400", "--script", script, "--data-dir", (dir / "data").string()}, log),
            0);
        const std::string output = ReadFile(log);
        EXPECT_EQ(output.find("Localization: language") != std::string::npos, press) << output;
    }
}

// A release build keeps its console to the info lines: the stage's solution and the play's steps are
// debug lines, shown by a development build or with --log-level debug.
TEST(KeyboardPlayBinary, DebugLinesShowOnlyInADevelopmentBuildOrWhenAskedFor) {
#ifdef TILELOOP_DEV_BUILD
    constexpr bool kDevelopmentBuild = true;
#else
    constexpr bool kDevelopmentBuild = false;
#endif
    struct Case {
        std::vector<std::string> extra;
        bool debugShown;
    };
    for (const Case& c :
         {Case{{}, kDevelopmentBuild}, Case{{"--log-level", "info"}, false}, Case{{"--log-level", "debug"}, true}}) {
        SCOPED_TRACE(c.extra.empty() ? "the build's default" : c.extra[1]);
        TestSupport::TempDir dir;
        const std::string script = (dir / "keys.txt").string();
        std::ofstream(script) << "400 key enter\n480 key escape\n500 key right\n510 key shift+left\n";
        std::vector<std::string> args{"--headless",           "--frames", "560", "--script", script, "--data-dir",
                                      (dir / "data").string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const std::string log = (dir / "log.txt").string();
        ASSERT_EQ(Testing::RunTileloop(args, log, false), 0);
        const std::string output = ReadFile(log);
        EXPECT_NE(output.find("Localization: language"), std::string::npos) << output;
        EXPECT_NE(output.find("Level 1 started"), std::string::npos) << output;  // the info line, without the stage
        for (const char* debugLine : {"Text la : ", "Start level 1 data", "Path la : "})
            EXPECT_EQ(output.find(debugLine) != std::string::npos, c.debugShown) << debugLine << "\n" << output;
    }
}

}  // namespace
