// [Game][PopupWin] SHARE after a day's or an endless stage: the text it hands the platform's share service
// (the stage, stars as characters, moves against the shortest, the streak, the page's address), the toast
// that says what became of it, and the levels button it stands in for.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/daily/GeneratedPlay.h"
#include "game/progress/GameManager.h"
#include "game/ui/PopupWin.h"
#include "game/ui/ResultText.h"
#include "platform/registry/Services.h"
#include "platform/ui/Button.h"
#include "support/RecordingShareService.h"
#include "support/WorldFixture.h"

namespace {

using Engine::ShareOutcome;

// Follows a finished stage's result into the text a player shares. ShareText is checked alone
// first, from a title, a result, a streak and an address. The fixture then builds a win popup with
// just its two buttons and a toast callback, and installs a share service that records what it
// gets. Whether a generated stage is running decides which button the popup offers, and the
// outcome the service reports decides the toast. That stage and the last result are static state,
// so a test sets them before it opens the popup.
TEST(ShareTextTest, ReadsAsTheWinPopupDoes) {
    const Game::LevelResult result{12, 10, 2};  // moves, shortest, stars
    struct Case {
        int streak;
        std::string address;
        std::string text;
    };
    // A streak of 0 drops its whole line instead of printing a zero. Two stars print as two filled
    // characters and one hollow one.
    const Case cases[] = {
        {3, "https://tileloop.example/",
         "Tileloop 2027-12-28 \u2605\u2605\u2606\nMoves 12 / Shortest 10\nStreak: 3 days\nhttps://tileloop.example/"},
        {0, "https://tileloop.example/",
         "Tileloop 2027-12-28 \u2605\u2605\u2606\nMoves 12 / Shortest 10\nhttps://tileloop.example/"},
        {0, "", "Tileloop 2027-12-28 \u2605\u2605\u2606\nMoves 12 / Shortest 10"},
    };
    for (const Case& c : cases) EXPECT_EQ(Game::ShareText("2027-12-28", result, c.streak, c.address), c.text);
}

class PopupWinShareTest : public Testing::WorldFixture {
  protected:
    PopupWinShareTest() {
        Engine::Object& popup = world.CreateObject("PopupWin");
        win = &popup.AddComponent<Game::PopupWin>();
        win->bSelectLevel = &world.CreateObject("SelectLevel", &popup).AddComponent<Engine::Button>();
        win->bShare = &world.CreateObject("Share", &popup).AddComponent<Engine::Button>();
        // The toast text goes to a callback, so the world needs no toast object; the duration is
        // ignored.
        win->showToast = [this](const std::string& text, float) { toasts.push_back(text); };
        // Starts switched off, so that the buttons are chosen when a test opens it, after its
        // stage has begun.
        popup.SetActive(false);
        share.address = "https://tileloop.example/";
        Game::GameManager::lastResult = Game::LevelResult{7, 7, 3};
    }
    // The running stage is static and would outlive the test; the shipped level test relies on
    // none being left.
    ~PopupWinShareTest() override { Game::GeneratedPlay::End(); }
    // Copies the current set and changes one entry, so the base fixture's other services stay
    // installed. Only a pointer is stored: the service has to outlive the scope.
    static Engine::Services With(Engine::IShareService& service) {
        Engine::Services set = Engine::Services::Current();
        set.share = &service;
        return set;
    }
    // Switching off first makes the second call a real change even when the popup is already open.
    void Open() {
        win->object().SetActive(false);
        win->object().SetActive(true);
    }

    Testing::RecordingShareService share;
    // Declared after share because its initializer takes that member's address; it is also
    // destroyed first, before the service goes.
    Engine::ServicesScope installed{With(share)};
    Game::PopupWin* win = nullptr;
    std::vector<std::string> toasts;
};

TEST_F(PopupWinShareTest, AnEndlessStageSharesItsSeedAndTheToastSaysWhatBecameOfIt) {
    Game::GeneratedStageInfo endless;
    endless.kind = Game::GeneratedKind::Endless;
    endless.seed = 4242;
    endless.difficulty = Game::Difficulty::Hard;
    Game::GeneratedPlay::Begin(endless);
    Open();
    EXPECT_TRUE(win->bShare->object().activeSelf());
    EXPECT_FALSE(win->bSelectLevel->object().activeSelf());

    // A null toast means silence: a player who cancels gets no message.
    const std::pair<ShareOutcome, const char*> outcomes[] = {
        {ShareOutcome::Copied, "Result copied: paste it to a friend"},
        {ShareOutcome::Shared, "Result shared"},
        {ShareOutcome::Cancelled, nullptr},
        {ShareOutcome::Failed, "The result could not be shared"}};
    for (const auto& [outcome, toast] : outcomes) {
        toasts.clear();
        share.outcome = outcome;
        win->Share();
        EXPECT_EQ(toasts, toast ? std::vector<std::string>{toast} : std::vector<std::string>{});
    }
    // Each of the four outcomes, the failed one too, comes after the text was handed over.
    ASSERT_EQ(share.texts.size(), 4u);
    EXPECT_EQ(share.texts[0],
              "Tileloop Seed 4242 \u00b7 hard \u2605\u2605\u2605\nMoves 7 / Shortest 7\nhttps://tileloop.example/");
}

TEST_F(PopupWinShareTest, AShippedLevelOffersLevelsAndSharesNothing) {
    Open();
    EXPECT_FALSE(win->bShare->object().activeSelf());
    EXPECT_TRUE(win->bSelectLevel->object().activeSelf());
    // Called directly, past the hidden button, so Share itself has to refuse when no generated
    // stage is running.
    win->Share();
    EXPECT_TRUE(share.texts.empty());
    EXPECT_TRUE(toasts.empty());
}

}  // namespace
