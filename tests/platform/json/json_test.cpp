// [Json] Depth-limited parsing and range-checked conversions.
#include "platform/json/Json.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// Parses JSON text with ParseJson and reads numbers and members back through the checked
// converters. Failure comes back as an empty optional, or a null member pointer, and for parsing
// also as an error text. Nested builds balanced arrays of a chosen depth to probe the nesting
// limit.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(Json, ParsesAndKeepsMemberOrder) {
    std::string error;
    const auto json = ParseJson(R"({"b":1,"a":{"c":[true,"x"]}})", &error);
    ASSERT_TRUE(json) << error;
    // "b" must stay ahead of "a": members are not sorted by name.
    EXPECT_EQ(json->dump(), R"({"b":1,"a":{"c":[true,"x"]}})");
}

TEST(Json, MalformedTextGivesAnErrorNotAnException) {
    // Besides broken syntax, the list has text after a complete value and a string with a byte
    // that is not valid UTF-8.
    for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "nul", "{\"a\":1} x", "\"\xff\""}) {
        std::string error;
        EXPECT_FALSE(ParseJson(bad, &error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(Json, NestingBeyondTheLimitIsRefused) {
    EXPECT_TRUE(ParseJson(Nested(kJsonMaxDepth)).has_value());
    std::string error;
    EXPECT_FALSE(ParseJson(Nested(kJsonMaxDepth + 1), &error).has_value());
    EXPECT_EQ(error, "nesting deeper than 64 levels");
    // Input this deep has to be turned down by the limit, not by running out of stack. The next
    // line does the same with brackets that are never closed.
    EXPECT_FALSE(ParseJson(Nested(200000)).has_value());
    EXPECT_FALSE(ParseJson(std::string(100000, '[')).has_value());
    // Two objects and one array make three levels, so a limit of 3 passes and 2 fails. The error
    // pointer may be null.
    EXPECT_TRUE(ParseJson(R"({"a":{"b":[1]}})", nullptr, 3).has_value());
    EXPECT_FALSE(ParseJson(R"({"a":{"b":[1]}})", nullptr, 2).has_value());
}

TEST(Json, IntConversionChecksTypeAndRange) {
    struct Case {
        const char* text;
        std::optional<int> expected;
    };
    // A number with a fraction part converts only if it is whole: 5.0 gives 5, 5.5 gives nothing.
    // One step past either end of int gives nothing instead of wrapping, and a string such as "5"
    // is not read as a number.
    const std::vector<Case> cases = {
        {"5", 5},
        {"-7", -7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"5.0", 5},
        {"5.5", {}},
        {"1e300", {}},
        {"-1e300", {}},
        {"2147483648.0", {}},
        {"18446744073709551615", {}},
        {"\"5\"", {}},
        {"true", {}},
        {"null", {}},
        {"[5]", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonToInt(*ParseJson(c.text)), c.expected) << c.text;
}

TEST(Json, Int64FloatAndOtherReaders) {
    EXPECT_EQ(JsonToInt64(*ParseJson("637000000000000000")), 637000000000000000LL);
    // One more than the largest int64, 9223372036854775807.
    EXPECT_EQ(JsonToInt64(*ParseJson("9223372036854775808")), std::nullopt);
    EXPECT_EQ(JsonToInt64(*ParseJson("9.3e18")), std::nullopt);
    EXPECT_EQ(JsonToFloat(*ParseJson("2.5")), 2.5f);
    EXPECT_EQ(JsonToFloat(*ParseJson("3")), 3.0f);
    // Beyond the float range, about 3.4e38, the result is empty, not infinity.
    EXPECT_EQ(JsonToFloat(*ParseJson("1e300")), std::nullopt);
    EXPECT_EQ(JsonToFloat(*ParseJson("\"2.5\"")), std::nullopt);

    const Json record = *ParseJson(R"({"n":3,"s":"text","b":false,"f":0.5})");
    EXPECT_EQ(ReadJsonInt(record, "n"), 3);
    EXPECT_EQ(ReadJsonInt64(record, "n"), 3);
    EXPECT_EQ(ReadJsonString(record, "s"), "text");
    EXPECT_EQ(ReadJsonBool(record, "b"), false);
    EXPECT_EQ(ReadJsonFloat(record, "f"), 0.5f);
    // A member of the wrong type and a missing one give the same empty result, so a caller cannot
    // tell them apart.
    EXPECT_EQ(ReadJsonInt(record, "s"), std::nullopt);
    EXPECT_EQ(ReadJsonInt(record, "missing"), std::nullopt);
    EXPECT_EQ(JsonMember(*ParseJson("[1]"), "n"), nullptr);
}

}  // namespace
