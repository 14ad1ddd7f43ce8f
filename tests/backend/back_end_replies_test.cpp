// The player id in a back-end reply: quotes stripped; empty, overlong or control-character ids refused.
// The rank in a rank reply: a whole number from 1, anything else is no rank.
#include <gtest/gtest.h>

#include <string>

#include "backend/BackEndReplies.h"

namespace {

TEST(PlayerIDFromReply, TakesPrintableTextWithoutItsQuotes) {
    const std::string longest(Korvo::kMaxPlayerIDLength, '7');
    struct Case {
        std::string body;
        std::optional<std::string> id;
    } const cases[] = {
        {"\"42\"", "42"},
        {"42", "42"},
        {"\"a\"b\"", "a\"b"},  // only the outer quotes go
        {"Zo\xc3\xab", "Zo\xc3\xab"},
        {'"' + longest + '"', longest},
        {"", std::nullopt},  // an empty answer would wipe the stored id
        {"\"\"", std::nullopt},
        {"\"4\n2\"", std::nullopt},
        {std::string("4\0"
                     "2",
                     3),
         std::nullopt},
        {"4\x7f", std::nullopt},
        {longest + "7", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Korvo::PlayerIDFromReply(c.body), c.id) << c.body;
}

TEST(RankFromReply, TakesAWholeRankFromOne) {
    struct Case {
        const char* body;
        std::optional<int> rank;
    } const cases[] = {
        {R"({"rank":3,"name":"a","score":5,"stars":1})", 3},
        {R"({"rank":1})", 1},
        {R"({"rank":null})", std::nullopt},  // no score on the level
        {R"({"rank":0})", std::nullopt},
        {R"({"rank":-2})", std::nullopt},
        {R"({"rank":"3"})", std::nullopt},
        {R"({"rank":3000000000})", std::nullopt},
        {"unknown player", std::nullopt},
        {"", std::nullopt},
        {"[3]", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Korvo::RankFromReply(c.body), c.rank) << c.body;
}

}  // namespace
