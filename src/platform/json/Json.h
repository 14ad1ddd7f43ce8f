// JSON parsing with a nesting limit, and range-checked readers so out-of-range numbers never reach a conversion.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

// Keeps member order, so records written back keep the order they were read or built in.
using Json = nlohmann::ordered_json;

// Deep enough for every file the app reads; copying and dump() recurse, so deeper documents are refused.
constexpr int kJsonMaxDepth = 64;

// nullopt on malformed text or nesting deeper than maxDepth; *error (if given) then says why. Never throws.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr, int maxDepth = kJsonMaxDepth);

// Value readers: nullopt unless the value has the type and fits the target.
// Integers also accept a float with an integral value in range (5.0), never 1e300 or NaN.
std::optional<int> JsonToInt(const Json& value);
std::optional<std::int64_t> JsonToInt64(const Json& value);
std::optional<double> JsonToDouble(const Json& value);  // any finite number
std::optional<float> JsonToFloat(const Json& value);    // any finite number within float range
std::optional<bool> JsonToBool(const Json& value);
std::optional<std::string> JsonToString(const Json& value);

// The member named key of an object; nullptr when value is not an object or has no such member.
const Json* JsonMember(const Json& object, std::string_view key);

// Member readers: nullopt when the member is absent or fails the value reader above.
std::optional<int> ReadJsonInt(const Json& object, std::string_view key);
std::optional<std::int64_t> ReadJsonInt64(const Json& object, std::string_view key);
std::optional<float> ReadJsonFloat(const Json& object, std::string_view key);
std::optional<bool> ReadJsonBool(const Json& object, std::string_view key);
std::optional<std::string> ReadJsonString(const Json& object, std::string_view key);

}  // namespace Engine
