// Depth-limited parse through nlohmann's parser callback, and checked number conversions.
#include "platform/json/Json.h"

#include <cmath>
#include <limits>

namespace Engine {
namespace {

// Guards the two risky steps of reading JSON: unbounded nesting and number conversions that do not
// fit. Text enters through ParseJson, whose callback throws TooDeep to abandon the parse from
// inside the library; it shares no base with the library's exceptions, so it gets its own handler.
// From the resulting document, the member readers look a key up with JsonMember and hand the value
// to a typed reader. Failures come back as nullopt or nullptr, so a caller cannot tell an absent
// member from one of the wrong type.
struct TooDeep {};

template <typename Int>
std::optional<Int> ToInteger(const Json& value) {
    using Limits = std::numeric_limits<Int>;
    // Must come before the signed test, because is_number_integer is also true for unsigned
    // values. Read as signed, 18446744073709551615 would turn into -1 and pass the range check
    // below.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(Limits::max())) return std::nullopt;
        return static_cast<Int>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < static_cast<std::int64_t>(Limits::min()) || v > static_cast<std::int64_t>(Limits::max()))
            return std::nullopt;
        return static_cast<Int>(v);
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // Bounds as doubles: min is a power of two and exact; max + 1 is too, so compare strictly below it.
        const double low = static_cast<double>(Limits::min());
        // For a 32-bit int, digits is 31 and the bound is 2147483648.0: 2147483647.0 passes and
        // 2147483648.0 does not. The largest int64 has no exact double and would round up to 2^63,
        // letting an overflowing value through a <= test.
        const double highExclusive = std::ldexp(1.0, Limits::digits);
        // All checks precede the cast, since casting a double outside the integer's range is
        // undefined. 5.0 gives 5, while 5.5 differs from its truncation and is refused.
        if (!std::isfinite(v) || v != std::trunc(v) || v < low || v >= highExclusive) return std::nullopt;
        return static_cast<Int>(v);
    }
    return std::nullopt;
}

// T is deduced from the reader passed in, so a key lookup and a value reader cannot disagree on
// the type.
template <typename T>
std::optional<T> ReadMember(const Json& object, std::string_view key, std::optional<T> (*reader)(const Json&)) {
    const Json* member = JsonMember(object, key);
    return member ? reader(*member) : std::nullopt;
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error, int maxDepth) {
    // depth is the number of containers around the one being opened.
    const Json::parser_callback_t limitDepth = [maxDepth](int depth, Json::parse_event_t event, Json&) {
        // With maxDepth 2, [[1]] opens at depths 0 and 1 and passes; the third bracket of [[[1]]]
        // arrives at depth 2 and throws. Returning false instead would only discard that value and
        // let the parse go on.
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= maxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), limitDepth);
    } catch (const TooDeep&) {
        if (error) *error = "nesting deeper than " + std::to_string(maxDepth) + " levels";
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
    } catch (const std::exception& e) {
        // Takes what is neither a depth stop nor a library error, such as a failed allocation. It
        // has to follow the Json::exception handler, whose type derives from this one.
        if (error) *error = e.what();
    }
    return std::nullopt;
}

std::optional<int> JsonToInt(const Json& value) { return ToInteger<int>(value); }
std::optional<std::int64_t> JsonToInt64(const Json& value) { return ToInteger<std::int64_t>(value); }

std::optional<double> JsonToDouble(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    // Integers are accepted too; beyond 2^53 they may round, so 9007199254740993 reads as
    // 9007199254740992.
    const double v = value.get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<float> JsonToFloat(const Json& value) {
    const std::optional<double> v = JsonToDouble(value);
    // The range is checked while the value is still a double, because narrowing 1e39 to float
    // would be undefined. Values in range may still lose precision.
    if (!v || std::fabs(*v) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(*v);
}

std::optional<bool> JsonToBool(const Json& value) {
    if (!value.is_boolean()) return std::nullopt;
    return value.get<bool>();
}

std::optional<std::string> JsonToString(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

// The result points into `object` and owns nothing: it is good only while that document lives and
// the member is not moved or removed.
const Json* JsonMember(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

std::optional<int> ReadJsonInt(const Json& object, std::string_view key) { return ReadMember(object, key, &JsonToInt); }
std::optional<std::int64_t> ReadJsonInt64(const Json& object, std::string_view key) {
    return ReadMember(object, key, &JsonToInt64);
}
std::optional<float> ReadJsonFloat(const Json& object, std::string_view key) {
    return ReadMember(object, key, &JsonToFloat);
}
std::optional<bool> ReadJsonBool(const Json& object, std::string_view key) {
    return ReadMember(object, key, &JsonToBool);
}
std::optional<std::string> ReadJsonString(const Json& object, std::string_view key) {
    return ReadMember(object, key, &JsonToString);
}

}  // namespace Engine
