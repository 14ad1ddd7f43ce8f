// Star and result texts.
#include "game/ui/ResultText.h"

namespace Game {

std::string StarText(int stars) {
    std::string text;
    for (int i = 1; i <= 3; ++i) text += i <= stars ? "\u2605" : "\u2606";
    return text;
}

std::string ResultLine(const LevelResult& result, const LevelResult& best) {
    std::string line = "Moves " + std::to_string(result.moves) + "   Shortest " + std::to_string(result.shortest);
    if (best.moves < result.moves) line += "   Best " + std::to_string(best.moves);
    return line;
}

}  // namespace Game
