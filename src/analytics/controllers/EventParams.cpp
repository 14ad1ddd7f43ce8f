// Insertion-ordered event parameters.
#include "analytics/controllers/EventParams.h"

#include <algorithm>

namespace Korvo {

// Fills the map through Set, so a key repeated in the list keeps its first position and takes its
// last value. Lookups scan the vector in order, which suits small maps.
EventParams::EventParams(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) Set(entry.first, entry.second);
}

void EventParams::Set(std::string key, ParamValue value) {
    const auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.first == key; });
    if (it != _entries.end()) {
        // The new value may be of the other type; setting "a" to 5 in {a: 1, b: 2} gives {a: 5, b:
        // 2}.
        it->second = std::move(value);
        return;
    }
    _entries.emplace_back(std::move(key), std::move(value));
}

// The pointer refers into the vector, so a later Set that adds a key can invalidate it.
const ParamValue* EventParams::Find(std::string_view key) const {
    for (const Entry& entry : _entries)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

nlohmann::ordered_json EventParams::ToJson() const {
    // Starting from an object makes an empty map come out as {} and not as null.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // Clang 14 cannot capture a structured binding, so the key is named from the entry.
    for (const auto& entry : _entries) {
        const auto& key = entry.first;
        std::visit([&json, &key](const auto& v) { json[key] = v; }, entry.second);
    }
    return json;
}

std::string ParamValueText(const ParamValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    // Relies on ParamValue having just two alternatives; a third would make std::get throw here.
    return std::to_string(std::get<int>(value));
}

}  // namespace Korvo
