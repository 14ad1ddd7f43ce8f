// The tileloop binary run headless: it writes a screenshot that really shows the scene, and fails clearly on bad input.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/PixelProbe.h"
#include "support/TempDir.h"
#include "support/TileloopProcess.h"

namespace {

using Testing::RunTileloop;

class TileloopBinary : public ::testing::Test {
  protected:
    TestSupport::TempDir dir;
    std::string shot = (dir / "out.png").string();
    std::string data = (dir / "data").string();
};

TEST_F(TileloopBinary, HeadlessFramesWriteAScreenshotOfTheScene) {
    ASSERT_EQ(RunTileloop({"--headless", "--frames", "5", "--screenshot", shot, "--data-dir", data}), 0);
    std::string error;
    const auto probe = Testing::PixelProbe::Load(shot, &error);
    ASSERT_TRUE(probe) << error;
    EXPECT_EQ(probe->width(), 1080);
    EXPECT_EQ(probe->height(), 1920);
    // The corner shows the camera's background; a good part of the canvas shows something else.
    const Testing::Rgba background = probe->At({2, 2});
    EXPECT_GT(probe->CountDifferentFrom(background, 8), probe->width() * probe->height() / 10);
    // The stores were written on the way out.
    EXPECT_TRUE(std::filesystem::exists(dir / "data/PlayerPrefs.json"));
}

TEST_F(TileloopBinary, ScriptedTouchesRunToTheEnd) {
    const std::string script = (dir / "drag.txt").string();
    std::ofstream(script) << "# drag across the board\n1 down 540 960\n2 move 700 960\n3 up 700 960\n";
    ASSERT_EQ(
        RunTileloop({"--headless", "--frames", "6", "--script", script, "--screenshot", shot, "--data-dir", data}), 0);
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(TileloopBinary, BadScriptIsAnErrorBeforeAnyFrame) {
    const std::string script = (dir / "bad.txt").string();
    std::ofstream(script) << "1 down 1 1\n2 press 3 4\n";
    EXPECT_EQ(
        RunTileloop({"--headless", "--frames", "3", "--script", script, "--screenshot", shot, "--data-dir", data}), 2);
    EXPECT_FALSE(std::filesystem::exists(shot));
}

TEST_F(TileloopBinary, UsageErrorsExitNonZero) {
    EXPECT_NE(RunTileloop({"--frames", "-4", "--headless"}), 0);
    EXPECT_NE(RunTileloop({"--renderer", "magic", "--headless"}), 0);
    EXPECT_EQ(RunTileloop({"--help"}), 0);
}

}  // namespace
