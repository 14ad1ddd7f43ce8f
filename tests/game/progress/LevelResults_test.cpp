// [LevelResults] Stars for a solve, the best result per level and its stored form.
#include "game/progress/LevelResults.h"

#include <gtest/gtest.h>

namespace {

using Game::LevelResult;
using Game::LevelResults;

// With a shortest solution of 3, 4 and 5 moves give two stars and 6 gives one, so the cases sit on
// both sides of that border. Fewer moves than the shortest, and 0 of 0, still give three.
TEST(LevelResults, StarsCountMovesAgainstTheShortestSolution) {
    struct Case {
        int moves, shortest, stars;
    };
    for (const Case c :
         {Case{3, 3, 3}, Case{2, 3, 3}, Case{4, 3, 2}, Case{5, 3, 2}, Case{6, 3, 1}, Case{40, 1, 1}, Case{0, 0, 3}}) {
        EXPECT_EQ(Game::StarsFor(c.moves, c.shortest), c.stars) << c.moves << " of " << c.shortest;
    }
}

TEST(LevelResults, FewerMovesReplaceTheBestAndTheFormRoundTrips) {
    LevelResults results;
    EXPECT_TRUE(results.Offer(2, {6, 3, 1}));
    EXPECT_TRUE(results.Offer(2, {4, 3, 2}));
    EXPECT_FALSE(results.Offer(2, {4, 3, 2}));  // as many moves is no better
    EXPECT_FALSE(results.Offer(2, {9, 3, 1}));
    EXPECT_TRUE(results.Offer(11, {1, 1, 3}));
    EXPECT_EQ(results.Best(2), (LevelResult{4, 3, 2}));
    // A level that was never offered has no best result, rather than one filled with zeros.
    EXPECT_FALSE(results.Best(3));

    const std::string json = results.ToJson();
    // Levels come out in numeric order: sorted as text, "11" would stand before "2".
    EXPECT_EQ(json, R"({"2":{"moves":4,"shortest":3,"stars":2},"11":{"moves":1,"shortest":1,"stars":3}})");
    const auto read = LevelResults::FromJson(json);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.value->Best(2), results.Best(2));
    EXPECT_EQ(read.value->Best(11), results.Best(11));
}

// A hinted best keeps its mark until an unaided solve at least as short replaces it; a hinted solve
// never replaces an unaided best of the same moves. The mark is stored only where it is set.
TEST(LevelResults, AHintedBestKeepsItsMarkUntilAnUnaidedSolveReplacesIt) {
    LevelResults results;
    EXPECT_TRUE(results.Offer(5, {3, 3, 3, 3, true}));
    EXPECT_FALSE(results.Offer(5, {4, 3, 2, 4, false}));  // more moves: the hinted best stays
    EXPECT_FALSE(results.Offer(5, {3, 3, 3, 3, true}));
    EXPECT_EQ(results.ToJson(), R"({"5":{"moves":3,"shortest":3,"stars":3,"hinted":true}})");
    const auto read = LevelResults::FromJson(results.ToJson());
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.value->Best(5), (LevelResult{3, 3, 3, 0, true}));

    EXPECT_TRUE(results.Offer(5, {3, 3, 3, 7, false}));  // as few moves unaided: the mark goes
    EXPECT_EQ(results.Best(5), (LevelResult{3, 3, 3}));
    EXPECT_FALSE(results.Offer(5, {3, 3, 3, 3, true}));
    EXPECT_TRUE(results.Offer(5, {2, 3, 3, 2, true}));  // fewer moves win, hinted or not
    EXPECT_TRUE(results.Best(5)->hinted);
    EXPECT_FALSE(LevelResults::FromJson(R"({"5":{"moves":3,"shortest":3,"stars":3,"hinted":1}})"));
}

TEST(LevelResults, BrokenFormsAreRefusedWithAReason) {
    // Each text breaks one rule: no text, not an object, a level that is no number, a leading
    // zero, negative moves, a fourth star, absent members, a result that is no object, and moves
    // far beyond an int.
    for (const char* text :
         {"", "[]", R"({"x":{"moves":1,"shortest":1,"stars":3}})", R"({"01":{"moves":1,"shortest":1,"stars":3}})",
          R"({"1":{"moves":-1,"shortest":1,"stars":3}})", R"({"1":{"moves":1,"shortest":1,"stars":4}})",
          R"({"1":{"moves":1}})", R"({"1":7})", R"({"1":{"moves":1e300,"shortest":1,"stars":3}})"}) {
        const auto read = LevelResults::FromJson(text);
        EXPECT_FALSE(read) << text;
        EXPECT_FALSE(read.error.empty()) << text;
    }
}

}  // namespace
