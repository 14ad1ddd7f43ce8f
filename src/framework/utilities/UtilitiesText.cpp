// Utilities over text: characters, divisors, JSON text of nested values, CSV rows and MD5.
#include "framework/utilities/Utilities.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/core/ParamMap.h"
#include "platform/objects/TypeName.h"
#include "platform/storage/Crypto.h"

namespace Korvo {
namespace {

// Writes values held in std::any as JSON text, splits delimited text into rows of strings, hashes
// text with MD5 and adds two small helpers for characters and divisors. The JSON path runs from
// ConvertToJsonString into the recursive ToJson, which builds an ordered_json tree that is then
// dumped to text. No state is kept between calls, and a value of a type ToJson does not list ends
// in std::invalid_argument.
constexpr int kMaxJsonDepth = 64;  // deeper nesting is refused: writing it out recurses

nlohmann::ordered_json ToJson(const std::any& value, int depth) {
    // The outermost value has depth 0, so an item 64 containers down is still written and one 65
    // down throws.
    if (depth > kMaxJsonDepth) throw std::invalid_argument("ConvertToJsonString: nesting deeper than 64 levels");
    if (!value.has_value()) return nullptr;
    // any_cast matches the stored type exactly and converts nothing, so a short or a
    // std::vector<int> passes every test here and reaches the throw at the end.
    if (const auto* map = std::any_cast<ParamMap>(&value)) {
        auto object = nlohmann::ordered_json::object();
        for (const auto& [key, item] : *map) object[key] = ToJson(item, depth + 1);
        return object;
    }
    if (const auto* map = std::any_cast<std::map<std::string, std::any>>(&value)) {
        auto object = nlohmann::ordered_json::object();
        for (const auto& [key, item] : *map) object[key] = ToJson(item, depth + 1);
        return object;
    }
    if (const auto* list = std::any_cast<std::vector<std::any>>(&value)) {
        auto array = nlohmann::ordered_json::array();
        for (const auto& item : *list) array.push_back(ToJson(item, depth + 1));
        return array;
    }
    if (const auto* text = std::any_cast<std::string>(&value)) return *text;
    // A null pointer is written as "", because building a std::string from null is undefined.
    if (const auto* text = std::any_cast<const char*>(&value)) return *text ? std::string(*text) : std::string();
    if (const auto* flag = std::any_cast<bool>(&value)) return *flag;
    if (const auto* number = std::any_cast<int>(&value)) return *number;
    if (const auto* number = std::any_cast<long>(&value)) return *number;
    if (const auto* number = std::any_cast<long long>(&value)) return *number;
    if (const auto* number = std::any_cast<unsigned>(&value)) return *number;
    // The float widens to double before it is written, so 0.1f comes out as 0.10000000149011612.
    if (const auto* number = std::any_cast<float>(&value)) return *number;
    if (const auto* number = std::any_cast<double>(&value)) return *number;
    throw std::invalid_argument("ConvertToJsonString: cannot write a value of type " +
                                Engine::Demangle(value.type().name()));
}

}  // namespace

char Utilities::CharToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Both arguments are widened before their sign is dropped, since the absolute value of INT_MIN,
// 2147483648, does not fit an int.
int Utilities::GCD(int a, int b) {
    // Euclid gives what trying every divisor from min(a, b) down to 2 gives, without the long walk.
    long long x = std::llabs(static_cast<long long>(a));
    long long y = std::llabs(static_cast<long long>(b));
    while (y != 0) x = std::exchange(y, x % y);
    // GCD(12, 18) steps through (18, 12), (12, 6) and (6, 0) and gives 6. Two zeros give 1, and so
    // does a divisor too large for int, as with INT_MIN and 0.
    return x == 0 || x > INT32_MAX ? 1 : static_cast<int>(x);
}

std::string Utilities::ConvertToJsonString(const std::any& data, bool addQuoteEscapes) {
    std::string text = ToJson(data, 0).dump();
    if (!addQuoteEscapes) return text;
    std::string escaped;
    escaped.reserve(text.size() + text.size() / 4);
    for (const char c : text) {
        if (c == '"') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// Quotes have no special meaning, so a delimiter inside them still splits. Empty input gives one
// row with one empty field, and a final newline adds such a row: "a,b\n" gives {a, b} and {""}.
std::vector<std::vector<std::string>> Utilities::ParseCSVFile(std::string_view contents, char delimiter) {
    std::vector<std::vector<std::string>> rows;
    while (true) {
        const size_t end = contents.find('\n');
        std::string_view line = contents.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        std::vector<std::string>& row = rows.emplace_back();
        while (true) {
            const size_t cut = line.find(delimiter);
            row.emplace_back(line.substr(0, cut));
            // Must come before remove_prefix: npos + 1 wraps to 0, nothing would be cut off and
            // the loop would not end.
            if (cut == std::string_view::npos) break;
            line.remove_prefix(cut + 1);
        }
        if (end == std::string_view::npos) break;
        contents.remove_prefix(end + 1);
    }
    return rows;
}

std::string Utilities::CalculateMD5Hash(std::string_view input) {
    std::string ascii(input);
    for (char& c : ascii)
        if (static_cast<unsigned char>(c) > 127) c = '?';
    return Engine::Md5Hex(ascii);
}

}  // namespace Korvo
