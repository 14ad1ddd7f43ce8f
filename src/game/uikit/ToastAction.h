// A short message over the screens: the scene's wiring decides which toast shows it, so screens and
// buttons hold this action instead of looking a toast up.
#pragma once

#include <functional>
#include <string>

namespace Game::Ui {

// Shows `text` for `seconds`; an empty action shows nothing.
using ToastAction = std::function<void(const std::string& text, float seconds)>;

}  // namespace Game::Ui
