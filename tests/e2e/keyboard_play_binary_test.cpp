// [e2e][Keyboard] The real binary played by keys alone (no touch line in the script): the level grid's
// focus on level 1 and Enter, Escape on the how-to picture, the board's cursor and Shift+arrow, the win
// popup's NEXT focused first and Enter, level 2 the same way; both solves are stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace
