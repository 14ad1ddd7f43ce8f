// The "?" tutorial: its line of text, its close button, its tap-anywhere close, and the first
// opening of level 1 that shows it by itself once.
#pragma once

#include <functional>
#include <string_view>

#include "platform/ui/Image.h"

namespace Game {

// Key in the file-backed preference store: true once the tutorial has opened by itself.
inline constexpr std::string_view kTutorialShownKey = "Tileloop.tutorialShown";
inline constexpr std::string_view kTutorialText = "Drag rows and columns until the board matches the picture";

// Adds the text, the close button and a catcher for taps anywhere to the tutorial picture; the
// close button and any tap run `close`.
void BuildTutorialCard(Engine::Image& picture, const std::function<void()>& close);

// Whether opening `level` must show the tutorial by itself; the first time it says so it also
// records that it was shown, so it says so once.
bool TakeFirstTutorial(int level);

}  // namespace Game
