// [e2e][Golden] A scripted play-through of shipped levels 1 to 3 (drags, an undo, hints, a taken-back
// move, wins and NEXT), hashing the board model and the draw list of every frame, so that any change
// of behaviour or drawing shows at once.
//
// To renew the hash after an intended change: run
//   build/debug/tests/tileloop_e2e_tests --gtest_filter='GoldenPlay*'
// check that the change in play or drawing is the one you meant, and put the printed hash and frame
// count into kGoldenHash and kGoldenFrames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "game/progress/GameManager.h"
#include "game/ui/GameplayUI.h"
#include "platform/ui/DrawItem.h"
#include "support/GameFixture.h"

namespace {

constexpr std::uint64_t kGoldenHash = 0xfcd7d6e58729c988;
constexpr int kGoldenFrames = 735;

// FNV-1a over the values that make a frame; positions are rounded to 1/16 pixel and colours to
// 1/1000, so the hash is the same in every build type.
class FrameHash {
  public:
    void Add(std::int64_t value) {
        for (int i = 0; i < 8; ++i) {
            _hash ^= static_cast<std::uint64_t>(value >> (8 * i)) & 0xFF;
            _hash *= 0x100000001B3ull;
        }
    }
    void Add(float value, float steps) { Add(static_cast<std::int64_t>(std::lround(value * steps))); }
    void Add(const std::string& text) {
        Add(static_cast<std::int64_t>(text.size()));
        for (const char c : text) Add(static_cast<std::int64_t>(c));
    }
    void Add(const Engine::DrawItem& item) {
        Add(static_cast<std::int64_t>(item.kind));
        Add(item.picture);
        for (const float v : {item.dest.x, item.dest.y, item.dest.width, item.dest.height}) Add(v, 16);
        Add(item.rotation, 100);
        for (const float c : {item.color.r, item.color.g, item.color.b, item.color.a}) Add(c, 1000);
        Add(static_cast<std::int64_t>(item.sortingOrder));
        Add(static_cast<std::int64_t>(item.flipX) * 2 + static_cast<std::int64_t>(item.flipY));
        Add(item.text);
        Add(item.fontSize, 16);
        Add(static_cast<std::int64_t>(item.alignment) * 2 + static_cast<std::int64_t>(item.bold));
        Add(static_cast<std::int64_t>(item.clipped));
        if (item.clipped)
            for (const float v : {item.clip.x, item.clip.y, item.clip.width, item.clip.height}) Add(v, 16);
    }
    std::uint64_t value() const { return _hash; }

  private:
    std::uint64_t _hash = 0xCBF29CE484222325ull;
};

class GoldenPlayTest : public Testing::GameFixture {
  protected:
    GoldenPlayTest() {
        afterFrame = [this] {
            ++frames;
            for (const std::int32_t cell : control().ShownBoard().Cells()) hash.Add(cell);
            for (const Engine::DrawItem& item : Render()) hash.Add(item);
        };
    }
    const Game::HintStepModule& FirstStep() const { return control().md().steps.front(); }
    void WinAndOpenThePopup() {
        ASSERT_EQ(Game::GameManager::gameState, Game::GameState::WIN);
        Run(2.6f);
        ASSERT_TRUE(winPopup->activeSelf());
    }

    FrameHash hash;
    int frames = 0;
};

TEST_F(GoldenPlayTest, LevelsOneToThreeDrawAndPlayAsRecorded) {
    UseShippedStages();
    StartPlay(1);

    // Level 1: a wrong drag and its undo, another wrong drag, then the hint restarts the stage and
    // its step is followed.
    const Game::BoardModel levelOne = control().ShownBoard();
    Drag(3, 2, {1, 0});
    Press(*area.undo);
    ASSERT_EQ(control().ShownBoard(), levelOne);
    Drag(4, 3, {0, -1});
    Press(*area.hint);
    Run(0.3f);
    ASSERT_EQ(control().moveCount(), 0);
    ASSERT_TRUE(control().hints().isHinting());
    DragStep(FirstStep());
    WinAndOpenThePopup();
    Game::GameplayUI::instance->popupWin->Next();
    Frame();
    ASSERT_EQ(stageLabel->text, "2");

    // Level 2: a hint on the untouched board, a move that is taken back, then the step.
    const Game::BoardModel levelTwo = control().ShownBoard();
    Press(*area.hint);
    Run(0.3f);
    Drag(2, 5, {0, 1});
    ASSERT_EQ(control().ShownBoard(), levelTwo);
    DragStep(FirstStep());
    WinAndOpenThePopup();
    Game::GameplayUI::instance->popupWin->Next();
    Frame();
    ASSERT_EQ(stageLabel->text, "3");

    // Level 3: solved straight away.
    DragStep(FirstStep());
    WinAndOpenThePopup();

    EXPECT_EQ(Game::GameManager::dataSave.levelMax.GetValue(), 4);
    EXPECT_EQ(frames, kGoldenFrames);
    EXPECT_EQ(hash.value(), kGoldenHash) << "play-through hash 0x" << std::hex << hash.value() << std::dec << " over "
                                         << frames << " frames; see the top of this file to renew it";
}

}  // namespace
