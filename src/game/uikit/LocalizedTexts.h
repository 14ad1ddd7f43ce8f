// Texts the game composes at run time (results, toasts), in the loaded language.
#pragma once

#include <string>
#include <string_view>

namespace Game::Ui {

// The loaded file's text for `key`, or `authored` (the English text) when no file is loaded yet,
// its load failed or it lacks the key, so a screen never shows an empty or "not found" text.
std::string TextOf(std::string_view key, std::string_view authored);
// `text` with `slot` ("{0}", "{1}", ...) replaced by `value`, as the keys' texts write where a number goes.
std::string WithValue(std::string text, std::string_view value, std::string_view slot = "{0}");

}  // namespace Game::Ui
