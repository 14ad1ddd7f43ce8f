// The player id in a back-end reply: quotes stripped; empty, overlong or control-character ids refused.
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

}  // namespace
