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
// The text of `key` for `count` in the loaded language's plural form, `count` in its `slot`: the "one"
// form (key + ".one", authored `one`) where the language's rule says so, else the key's own (`other`).
std::string CountText(std::string_view key, long long count, std::string_view other, std::string_view one,
                      std::string_view slot = "{0}");

}  // namespace Game::Ui
