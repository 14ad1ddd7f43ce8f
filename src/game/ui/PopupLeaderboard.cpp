// Leaderboard popup: asking for a board, showing its rows, and its panel.
#include "game/ui/PopupLeaderboard.h"

#include <string>

#include "framework/core/MessageManager.h"
#include "game/daily/Today.h"
#include "game/model/CivilDate.h"
#include "game/progress/GameManager.h"
#include "game/ui/ResultText.h"
#include "game/ui/UiSound.h"
#include "game/uikit/LocalizedTexts.h"
#include "game/uikit/PopupKit.h"
#include "game/uikit/UiKit.h"
#include "platform/objects/Object.h"
#include "platform/ui/Button.h"

namespace Game {
namespace {

namespace Board = Korvo::LeaderboardMessages;
constexpr Engine::Color kOwnRow{0.85f, 0.35f, 0.05f, 1};  // the player's row: orange, readable on the panel
// Row i is placed at 195 - 56 * i, so the first three rows sit at 195, 139 and 83.
constexpr float kRowTop = 195;
constexpr float kRowStep = 56;
constexpr Engine::Color kOtherTab{0.55f, 0.58f, 0.68f, 1};  // the tab not on show

}  // namespace

// An empty name is replaced by a placeholder, so the line keeps its shape: rank, name, score,
// stars. The hint mark goes last and only when the row is flagged as hinted.
std::string LeaderboardLine(const Korvo::LeaderboardRow& row) {
    const std::string name = row.name.empty() ? Ui::TextOf("leaderboard.noName", "(no name)") : row.name;
    const std::string line =
        std::to_string(row.rank) + ".  " + name + "   " + std::to_string(row.score) + " " + StarText(row.stars);
    return row.hinted ? line + " " + Ui::TextOf("leaderboard.hinted", "(hint)") : line;
}

// The popup is made active before the board is asked for, because OnEnable adds the observer that
// hears the reply. Asked the other way round, a reply that came at once would be missed.
void PopupLeaderboard::Open() {
    object().SetActive(true);
    ShowToday();
}

void PopupLeaderboard::ShowToday() {
    MarkTab(true);
    if (tTitle) tTitle->text = Ui::WithValue(Ui::TextOf("leaderboard.today", "Today {0}"), DateText(Today()));
    Ask(DateLevelId(Today()));
}

// Reads GameManager::currentLevel at the press, so title and request follow the level that is
// current then, not the one at the time the popup was built.
void PopupLeaderboard::ShowLevel() {
    MarkTab(false);
    if (tTitle)
        tTitle->text =
            Ui::WithValue(Ui::TextOf("leaderboard.level", "Level {0}"), std::to_string(GameManager::currentLevel));
    Ask(GameManager::currentLevel);
}

void PopupLeaderboard::MarkTab(bool today) {
    if (tToday) tToday->color = today ? Ui::kInk : kOtherTab;
    if (tLevel) tLevel->color = today ? kOtherTab : Ui::kInk;
}

void PopupLeaderboard::Close() {
    PlayEnterSound();
    object().SetActive(false);
}

// The popup listens only while it is active. A reply that comes after closing is dropped, and the
// next Open asks again.
void PopupLeaderboard::OnEnable() { Korvo::MessageManager::main().AddObserver(Board::kBoard, _observer); }

void PopupLeaderboard::OnDisable() { Korvo::MessageManager::main().RemoveObserver(Board::kBoard, _observer); }

// Both tabs come through here. The request goes out as a message carrying the level id, and the
// answer comes back through OnBoard, so nothing here waits for it.
void PopupLeaderboard::Ask(int level) {
    // Set before the request is posted, since OnBoard compares each reply with it; set afterwards,
    // a reply that came during the post would be taken for another board's.
    _level = level;
    // Clears the previous board's rows, which would otherwise stand under the new title until the
    // reply arrives.
    ClearRows();
    if (tStatus) tStatus->text = Ui::TextOf("leaderboard.loading", "Loading...");
    Korvo::MessageManager::main().PostNotification(Board::kFetch, nullptr,
                                                   Korvo::ParamMap{{std::string(Board::kLevelKey), level}});
}

// Replies for another board than the one on show (an earlier tab) are left alone.
void PopupLeaderboard::OnBoard(const Korvo::Message& message) {
    if (!message.data) return;
    const Korvo::ParamMap& data = *message.data;
    // A reply without a level id fails this test too, as an empty optional never equals an int.
    if (Korvo::ParamAs<int>(data, Board::kLevelKey) != _level) return;
    // A reply that lacks the offline flag counts as offline, so rows are shown only when the
    // sender states that it was online.
    if (Korvo::ParamAs<bool>(data, Board::kOfflineKey).value_or(true)) {
        ClearRows();
        if (tStatus) tStatus->text = Ui::TextOf("leaderboard.offline", "Offline: the leaderboard needs a connection");
        return;
    }
    // Missing rows become an empty list, which Show reports as no scores yet.
    Show(Korvo::ParamAs<std::vector<Korvo::LeaderboardRow>>(data, Board::kRowsKey)
             .value_or(std::vector<Korvo::LeaderboardRow>{}),
         Korvo::ParamAs<Korvo::LeaderboardRow>(data, Board::kOwnKey).value_or(Korvo::LeaderboardRow{}));
}

// Fills the labels from the top and colours the player's row. An own rank of 0 or less means the
// player has no place on this board, so nothing is highlighted or added.
void PopupLeaderboard::Show(const std::vector<Korvo::LeaderboardRow>& rows, const Korvo::LeaderboardRow& own) {
    ClearRows();
    if (tStatus) tStatus->text = rows.empty() ? Ui::TextOf("leaderboard.empty", "No scores yet") : std::string();
    bool ownShown = false;
    // The last label is kept for the player's own lower row: 11 labels show at most 10 top rows.
    // The empty case is split off because size() - 1 on an empty vector would wrap to a huge
    // number.
    const std::size_t top = tRows.empty() ? 0 : tRows.size() - 1;
    for (std::size_t i = 0; i < rows.size() && i < top; ++i) {
        Engine::Text* line = tRows[i].get();
        // A row whose label is gone is skipped before ownShown is updated, so if it was the
        // player's, it still gets the last label.
        if (!line) continue;
        // Rank and name must both match, so another player's row with the same rank is not
        // coloured as the player's.
        const bool mine = own.rank > 0 && rows[i].rank == own.rank && rows[i].name == own.name;
        ownShown = ownShown || mine;
        line->text = LeaderboardLine(rows[i]);
        line->color = mine ? kOwnRow : Ui::kInk;
    }
    // With 10 top rows and an own rank of 37, no row above matched, so the player's line goes into
    // the last label.
    if (own.rank > 0 && !ownShown && !tRows.empty() && tRows.back()) {
        tRows.back()->text = LeaderboardLine(own);
        tRows.back()->color = kOwnRow;
    }
}

// Only the texts are emptied. The colours stay as they were, which is why Show sets the colour
// each time it writes a line.
void PopupLeaderboard::ClearRows() {
    for (const Engine::Ref<Engine::Text>& row : tRows)
        if (Engine::Text* line = row.get()) line->text.clear();
}

PopupLeaderboard& BuildPopupLeaderboard(Engine::Object& screen) {
    PopupLeaderboard& board = Ui::AddPopup(screen, "PopupLeaderboard", {900, 1240}, &PopupLeaderboard::Close);
    Engine::Object& popup = board.object();
    Ui::Localized(Ui::AddLabel(popup, "Title", "LEADERBOARD", 80, Ui::kCentre, {0, 535}, {800, 110}),
                  "leaderboard.title");
    // The two boards, as tabs: the day's stage and the current level; as tall as a wide button, so a
    // finger hits them wherever it hits the buttons.
    for (const bool today : {true, false}) {
        Engine::Text& tab = Ui::AddLabel(popup, today ? "TodayTab" : "LevelTab", today ? "TODAY" : "LEVEL", 48,
                                         Ui::kCentre, {today ? -200.0f : 200.0f, 375}, {380, 180});
        Ui::Localized(tab, today ? "leaderboard.todayTab" : "leaderboard.levelTab");
        // The label itself is what a finger presses, so it has to take raycasts for the button
        // added to it below.
        tab.raycastTarget = true;
        tab.shrinkToFit = true;
        (today ? board.tToday : board.tLevel) = &tab;
        tab.object().AddComponent<Engine::Button>().onClick.AddListener(
            Ui::Call(board, today ? &PopupLeaderboard::ShowToday : &PopupLeaderboard::ShowLevel));
    }
    board.tTitle = &Ui::AddLabel(popup, "Board", "", 44, Ui::kCentre, {0, 250}, {800, 60});
    // Clear of the panel's rounded frame on both sides.
    board.tStatus = &Ui::AddLabel(popup, "Status", "", 44, Ui::kCentre, {0, -55}, {740, 60});
    board.tStatus->shrinkToFit = true;
    // Runs to kTopRows inclusive, which makes the one extra label that Show keeps for the player's
    // lower row.
    for (int i = 0; i <= Korvo::LeaderboardMessages::kTopRows; ++i) {
        // The extra row drops 8 more than the even step, which sets it a little apart from the top
        // rows.
        const float y =
            kRowTop - kRowStep * static_cast<float>(i) - (i == Korvo::LeaderboardMessages::kTopRows ? 8 : 0);
        Engine::Text& row = Ui::AddLabel(popup, "Row" + std::to_string(i + 1), "", 36, Ui::kCentre, {0, y}, {800, 52});
        row.shrinkToFit = true;
        board.tRows.emplace_back(&row);
    }
    Ui::Localized(
        Ui::AddPanelButton(popup, "Close", "icon_close", "CLOSE", -495, Ui::Call(board, &PopupLeaderboard::Close)),
        "leaderboard.close");
    popup.SetActive(false);
    return board;
}

}  // namespace Game
