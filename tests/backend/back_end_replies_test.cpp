// The player id in a back-end reply: quotes stripped; empty, overlong ids and pages or sentences refused.
// The rank in a rank reply: a whole number from 1, anything else is no rank.
#include <gtest/gtest.h>

#include <string>

#include "backend/BackEndReplies.h"
#include "backend/PendingScores.h"

namespace {

TEST(PlayerIDFromReply, TakesPrintableTextWithoutItsQuotes) {
    // An id of exactly the maximum length is accepted, and the row with one more character is
    // refused.
    const std::string longest(Korvo::kMaxPlayerIDLength, '7');
    // The body is a std::string because one row holds a NUL byte. That row passes the length 3
    // explicitly, since a plain literal would end at the NUL, and it splits the literal so that \0
    // and 2 do not merge into one octal escape.
    struct Case {
        std::string body;
        std::optional<std::string> id;
    } const cases[] = {
        {"\"42\"", "42"},
        {"42", "42"},
        {"\"\"a-b\"\"", "a-b"},  // every outer quote goes
        {"\"a\"b\"", std::nullopt},
        {"1f0e3dad-9990-4b6f-8e3c-0c4a8e2d7b11", "1f0e3dad-9990-4b6f-8e3c-0c4a8e2d7b11"},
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
        {"<html><body>Service Unavailable</body></html>", std::nullopt},
        {"{\"error\":\"maintenance\"}", std::nullopt},
        {"Service Unavailable - try later", std::nullopt},
        {"\"4 2\"", std::nullopt},
        {"4\t2", std::nullopt},
        {"[42]", std::nullopt},
        {"a:b", std::nullopt},
        {"a,b", std::nullopt},
        {"a\\b", std::nullopt},
        {"a&amp;b", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Korvo::PlayerIDFromReply(c.body), c.id) << c.body;
}

TEST(PendingScores, KeepsTheNewestTwoHundredAndReadsBackWhatItStored) {
    Korvo::PendingScores pending;
    for (int level = 1; level <= 205; ++level) pending.Add({level, level * 10, 1});
    ASSERT_EQ(pending.size(), Korvo::kMaxPendingScores);
    EXPECT_EQ(pending.oldest(), (Korvo::PendingScore{6, 60, 1}));
    const Korvo::PendingScores back = Korvo::PendingScores::FromText(pending.ToText());
    EXPECT_EQ(back.scores(), pending.scores());

    // A solve's shifts and hint steps go with it; an older run's three-number entry reads without them.
    Korvo::PendingScores solved;
    solved.Add({4, 500, 2, "r3+1 c0-2", 1});
    solved.Add({5, 100, 1});
    EXPECT_EQ(solved.ToText(), R"([[4,500,2,"r3+1 c0-2",1],[5,100,1]])");
    EXPECT_EQ(Korvo::PendingScores::FromText(solved.ToText()).scores(), solved.scores());

    struct Case {
        const char* text;
        size_t size;
        bool error;
    } const cases[] = {{"", 0, false},
                       {"[[1,2,3],[4,5]]", 1, false},  // an entry that is not three ints is skipped
                       {"[[1,2,3],[\"x\",5,6],[1e300,1,1]]", 1, false},
                       {"{\"level\":1}", 0, true},
                       {"[[1,2,", 0, true},
                       {R"([[1,2,3,"r0+1",0],[1,2,3,4,0],[1,2,3,"r0+1",-1],[1,2,3,"r0+1"]])", 1, false}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Korvo::PendingScores::FromText(c.text, &error).size(), c.size) << c.text;
        EXPECT_EQ(!error.empty(), c.error) << c.text;
    }
}

// Leaderboard rows as the server answers them; the hint mark where a server gives it, none otherwise.
TEST(LeaderboardFromReply, TakesTheRowsInOrderAndSkipsBrokenOnes) {
    const auto rows = Korvo::LeaderboardFromReply(
        R"({"result":[{"rank":1,"name":"Ada","score":1000,"stars":3,"hinted":true},{"rank":"x"},)"
        R"({"rank":2,"name":7,"score":900,"stars":2},{"rank":3,"name":"Bo","score":800,"stars":2}]})");
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, (std::vector<Korvo::LeaderboardRow>{
                         {1, "Ada", 1000, 3, true}, {2, "", 900, 2, false}, {3, "Bo", 800, 2, false}}));
    for (const char* bad : {"", "[]", R"({"result":3})", "<html>"}) EXPECT_FALSE(Korvo::LeaderboardFromReply(bad)) << bad;
    EXPECT_EQ(Korvo::RankRowFromReply(R"({"rank":null})"), Korvo::LeaderboardRow{});
    EXPECT_EQ(Korvo::RankRowFromReply(R"({"rank":4,"name":"Cy","score":5,"stars":1})"),
              (Korvo::LeaderboardRow{4, "Cy", 5, 1}));
    EXPECT_FALSE(Korvo::RankRowFromReply("not json"));
}

TEST(RankFromReply, TakesAWholeRankFromOne) {
    // Zero, negatives and a quoted "3" are no rank, and neither is 3000000000, which exceeds the
    // largest 32-bit int, 2147483647. A bare array is refused too, as the rank has to be a member
    // of an object.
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
