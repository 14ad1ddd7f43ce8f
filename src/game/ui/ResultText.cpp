// Star and result texts.
#include "game/ui/ResultText.h"

#include "game/uikit/LocalizedTexts.h"

namespace Game {

std::string StarText(int stars) {
    std::string text;
    for (int i = 1; i <= 3; ++i) text += i <= stars ? "\u2605" : "\u2606";
    return text;
}

std::string ResultLine(const LevelResult& result, const LevelResult& best) {
    const auto part = [](const char* key, const char* authored, int value) {
        return Ui::WithValue(Ui::TextOf(key, authored), std::to_string(value));
    };
    // Undone moves count on the counter, not in the result: "Moves 5 (3 kept)".
    const std::string moves =
        result.made > result.moves
            ? Ui::WithValue(part("win.movesKept", "Moves {0} ({1} kept)", result.made), std::to_string(result.moves),
                            "{1}")
            : part("win.moves", "Moves {0}", result.moves);
    std::string line = moves + "   " + part("win.shortest", "Shortest {0}", result.shortest);
    if (best.moves < result.moves) line += "   " + part("win.best", "Best {0}", best.moves);
    return line;
}

}  // namespace Game
