// Parameter map: text keys to values of any type (texts, integers, callbacks); message payloads
// and analytics parameters.
#pragma once

#include <any>
#include <map>
#include <optional>
#include <string>

namespace Korvo {

using ParamMap = std::map<std::string, std::any, std::less<>>;

// The value under key as T, or nullopt when absent or of another type.
template <class T>
std::optional<T> ParamAs(const ParamMap& map, std::string_view key) {
    const auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    if (const T* value = std::any_cast<T>(&it->second)) return *value;
    return std::nullopt;
}

}  // namespace Korvo
