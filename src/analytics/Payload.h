// Reading tracking-message payloads: texts and integers under keys of the bus's parameter map.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/core/ParamMap.h"

namespace Korvo {

// A text value: std::string, std::string_view or const char*; nullopt for any other type.
std::optional<std::string> TextValue(const std::any& value);
// An integer value of any standard integer type that fits an int; nullopt otherwise (bool is no integer).
std::optional<int> IntegerValue(const std::any& value);

// The value under key when it is a text; nullopt when it has another type; `fallback` when the data or
// the key is missing.
std::optional<std::string> TextOrAbsent(const std::optional<ParamMap>& data, std::string_view key,
                                        std::string_view fallback);
// The value under key when it is a text, else `fallback`.
std::string TextOr(const std::optional<ParamMap>& data, std::string_view key, std::string_view fallback);
// The integer under key, or nullopt when the data or key is missing or the value is no integer.
std::optional<int> IntegerUnder(const std::optional<ParamMap>& data, std::string_view key);

}  // namespace Korvo
