// The parameter map of an analytics event: text keys to texts or integers, kept in insertion order
// (services that flatten a map into one text, such as the activity analytics, depend on that order).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace Korvo {

using ParamValue = std::variant<std::string, int>;

class EventParams {
  public:
    using Entry = std::pair<std::string, ParamValue>;

    EventParams() = default;
    EventParams(std::initializer_list<Entry> entries);

    // Replaces the value of an existing key in place; a new key goes last.
    void Set(std::string key, ParamValue value);
    const ParamValue* Find(std::string_view key) const;

    bool empty() const { return _entries.empty(); }
    std::size_t size() const { return _entries.size(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    bool operator==(const EventParams&) const = default;

    // {"origin": "Rate", "coins": 10}, in insertion order.
    nlohmann::ordered_json ToJson() const;

  private:
    std::vector<Entry> _entries;
};

// A value as text: a text as it is, an integer in decimal.
std::string ParamValueText(const ParamValue& value);

}  // namespace Korvo
