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
    std::string line =
        part("win.moves", "Moves {0}", result.moves) + "   " + part("win.shortest", "Shortest {0}", result.shortest);
    if (best.moves < result.moves) line += "   " + part("win.best", "Best {0}", best.moves);
    return line;
}

}  // namespace Game
