// Star and result texts.
#include "game/ui/ResultText.h"

#include "game/uikit/LocalizedTexts.h"

namespace Game {

// Builds the lines that show stars, results, ranks and shared solves. Numbers go through Part,
// which looks a text up by key and puts the value in its placeholder. StarText always gives three
// characters: 2 gives two filled and one hollow, 0 or less gives none filled, and more than 3
// gives all filled.
std::string StarText(int stars) {
    std::string text;
    for (int i = 1; i <= 3; ++i) text += i <= stars ? "\u2605" : "\u2606";
    return text;
}

namespace {

std::string Part(const char* key, const char* authored, int value) {
    return Ui::WithValue(Ui::TextOf(key, authored), std::to_string(value));
}

}  // namespace

// The undone case fills its text in two steps: CountText puts the kept moves in {1}, then
// WithValue puts the moves made in {0}.
std::string ResultLine(const LevelResult& result, const LevelResult& best) {
    // Undone moves count on the counter, not in the result: "Moves 5 (3 kept)".
    const std::string moves = result.made > result.moves
                                  ? Ui::WithValue(Ui::CountText("win.movesKept", result.moves, "Moves {0} ({1} kept)",
                                                                "Moves {0} ({1} kept)", "{1}"),
                                                  std::to_string(result.made))
                                  : Part("win.moves", "Moves {0}", result.moves);
    std::string line = moves + "   " + Part("win.shortest", "Shortest {0}", result.shortest);
    // An equal best adds nothing: with 5 moves now, a best of 2 is shown and a best of 5 is not.
    if (best.moves < result.moves) line += "   " + Part("win.best", "Best {0}", best.moves);
    return line;
}

std::string RankLine(int rank) { return Part("win.rank", "Rank {0}", rank); }

std::string ShareText(const std::string& stage, const LevelResult& result, int streak, const std::string& address) {
    // The shared count is the kept moves, not those made: 5 made with 3 kept is shared as 3.
    std::string text = "Tileloop " + stage + " " + StarText(result.stars) + "\n" +
                       Part("win.moves", "Moves {0}", result.moves) + " / " +
                       Part("win.shortest", "Shortest {0}", result.shortest);
    if (streak > 0) text += "\n" + Part("daily.streak", "Streak: {0} days", streak);
    if (!address.empty()) text += "\n" + address;
    return text;
}

}  // namespace Game
