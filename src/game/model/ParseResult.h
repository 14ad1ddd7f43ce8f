// Outcome of reading a data file: the record, or a text that says what is wrong with the file.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace Game {

template <class T>
struct ParseResult {
    std::optional<T> value;
    std::string error;  // empty exactly when value is set

    static ParseResult Ok(T record) { return {std::move(record), {}}; }
    static ParseResult Fail(std::string why) { return {std::nullopt, std::move(why)}; }
    explicit operator bool() const { return value.has_value(); }
};

}  // namespace Game
