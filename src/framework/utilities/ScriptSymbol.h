// Build tool record: one compile symbol and whether it is switched on.
#pragma once

#include <string>
#include <utility>

namespace Korvo {

struct ScriptSymbol {
    std::string value;
    bool active = false;

    static ScriptSymbol create(std::string value, bool active) { return {std::move(value), active}; }
    bool operator==(const ScriptSymbol&) const = default;
};

}  // namespace Korvo
