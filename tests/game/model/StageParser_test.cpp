// Stage file and stage index reading: a good file, every kind of bad file, and the log text form.
#include "game/model/StageParser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/model/StageIndex.h"
#include "platform/json/Json.h"

namespace Game {
namespace {

using Engine::Json;

// The expected error texts are built from the board constants, so the table stays right for
// another board size. On a 6x6 board these are "36", "6" and "7".
const std::string kCells = std::to_string(kStageCells);
const std::string kSide = std::to_string(kStageSize);
const std::string kBeyond = std::to_string(kStageSize + 1);  // one past the last line, or past a whole turn

// This is the smallest useful stage that parses: three colours, full layouts and one step. Each
// error case starts from a fresh copy and spoils one thing, so the reported error can only come
// from that edit.
Json ValidStage() {
    Json stage = {{"colors", {1, 4, 5}},
                  {"solution", Json::array()},
                  {"start", Json::array()},
                  {"steps", Json::array({{{"direction", "right"}, {"positions", 1}, {"row", 1}, {"column", 0}}})}};
    for (int k = 0; k < kStageCells; ++k) {
        // The layouts hold 1-based palette positions, not colour ids. k % 3 + 1 runs 1, 2, 3,
        // which just fits the palette of three. Both layouts are equal, which the parser accepts.
        stage["solution"].push_back(k % 3 + 1);
        stage["start"].push_back(k % 3 + 1);
    }
    return stage;
}

// Unknown members are skipped, and a step needs only the line member that its direction uses.
TEST(StageParserTest, ReadsEveryMemberAndIgnoresOthers) {
    Json json = ValidStage();
    json["comment"] = "authored by hand";
    // An upward step names a column, so its row may be left out and reads as 0. Both numbers sit
    // at their upper limit, the board size, which is still valid.
    json["steps"].push_back({{"direction", "up"}, {"positions", kStageSize}, {"column", kStageSize}});  // no "row"
    const ParseResult<StageModule> stage = ParseStage(json.dump());
    ASSERT_TRUE(stage) << stage.error;
    EXPECT_EQ(stage.value->colors, (std::vector<std::int32_t>{1, 4, 5}));
    EXPECT_EQ(stage.value->solution.size(), static_cast<std::size_t>(kStageCells));
    // Cell 4 holds 4 % 3 + 1 = 2.
    EXPECT_EQ(stage.value->solution[4], 2);
    EXPECT_EQ(stage.value->size(), kStageSize);
    ASSERT_EQ(stage.value->steps.size(), 2u);
    EXPECT_EQ(stage.value->steps[0], (HintStepModule{"right", 1, 1, 0}));
    EXPECT_EQ(stage.value->steps[1], (HintStepModule{"up", kStageSize, 0, kStageSize}));
}

// The two-cell layouts would not pass ParseStage. ToText writes what the stage holds without
// checking it, so a short sample is enough to pin the member order.
TEST(StageParserTest, TextFormIsOneLineOfJsonInFileOrder) {
    StageModule stage;
    stage.colors = {2, 3};
    stage.solution = {1, 2};
    stage.start = {2, 1};
    stage.steps = {{"left", 1, 2, 0}};
    EXPECT_EQ(ToText(stage), R"({"colors":[2,3],"solution":[1,2],"start":[2,1],)"
                             R"("steps":[{"direction":"left","positions":1,"row":2,"column":0}]})");
}

// One row of the error table: the edit spoils a valid stage in place, and the name becomes part of
// the test's name, so it must be unique and hold only letters, digits and underscores.
struct BadStage {
    const char* name;
    std::function<void(Json&)> edit;
    std::string error;  // part of the error text
};

class StageParserErrorTest : public ::testing::TestWithParam<BadStage> {};

TEST_P(StageParserErrorTest, RefusesWithAClearReason) {
    Json json = ValidStage();
    GetParam().edit(json);
    const ParseResult<StageModule> stage = ParseStage(json.dump());
    EXPECT_FALSE(stage);
    // Only a part of the message is compared, so the wording around it may change while the named
    // member, index and range stay fixed.
    EXPECT_NE(stage.error.find(GetParam().error), std::string::npos) << stage.error;
}

// Returns a reference into the document, so that the edits below change the stage itself and not a
// copy.
Json& Step(Json& json) { return json["steps"][0]; }

// Range checks apply to the line that the direction uses: the valid step moves right, so row 0 is
// refused while column 0 passes. The unused column must still be an integer. The 1e300 cases check
// that a number far outside the integer range is reported as written and not converted first.
INSTANTIATE_TEST_SUITE_P(
    Table, StageParserErrorTest,
    ::testing::Values(
        BadStage{"missing_colors", [](Json& j) { j.erase("colors"); }, "member \"colors\" is missing"},
        BadStage{"missing_steps", [](Json& j) { j.erase("steps"); }, "member \"steps\" is missing"},
        BadStage{"empty_palette", [](Json& j) { j["colors"] = Json::array(); }, "\"colors\" is empty"},
        BadStage{"colour_not_integer", [](Json& j) { j["colors"][1] = "red"; }, "\"colors\"[1] is not an integer"},
        BadStage{"colour_huge", [](Json& j) { j["colors"][0] = 1e300; }, "\"colors\"[0] is 1e+300"},
        BadStage{"solution_one_short", [](Json& j) { j["solution"].erase(kStageCells - 1); },
                 "\"solution\" has " + std::to_string(kStageCells - 1) + " entries, expected " + kCells},
        BadStage{"start_one_more", [](Json& j) { j["start"].push_back(1); },
                 "\"start\" has " + std::to_string(kStageCells + 1) + " entries"},
        BadStage{"position_0", [](Json& j) { j["start"][3] = 0; }, "\"start\"[3] is 0, expected 1..3"},
        BadStage{"position_beyond", [](Json& j) { j["solution"][9] = 4; }, "\"solution\"[9] is 4, expected 1..3"},
        BadStage{"layout_not_array", [](Json& j) { j["start"] = 5; }, "\"start\" is not an array"},
        BadStage{"steps_not_array", [](Json& j) { j["steps"] = Json::object(); }, "\"steps\" is not an array"},
        BadStage{"step_not_object", [](Json& j) { j["steps"][0] = 3; }, "\"steps\"[0] is not an object"},
        BadStage{"bad_direction", [](Json& j) { Step(j)["direction"] = "sideways"; },
                 "\"direction\" is \"sideways\", expected"},
        BadStage{"direction_not_text", [](Json& j) { Step(j)["direction"] = 2; }, "\"direction\" is 2"},
        BadStage{"missing_positions", [](Json& j) { Step(j).erase("positions"); }, "\"positions\" is missing"},
        BadStage{"positions_beyond_a_turn", [](Json& j) { Step(j)["positions"] = kStageSize + 1; },
                 "\"positions\" is " + kBeyond + ", expected 0.." + kSide},
        BadStage{"positions_1e300", [](Json& j) { Step(j)["positions"] = 1e300; }, "\"positions\" is 1e+300"},
        BadStage{"positions_text", [](Json& j) { Step(j)["positions"] = "2"; }, "\"positions\" is not an integer"},
        BadStage{"row_0", [](Json& j) { Step(j)["row"] = 0; }, "\"steps\"[0]: \"row\" is 0, expected 1.." + kSide},
        BadStage{"missing_row", [](Json& j) { Step(j).erase("row"); }, "\"steps\"[0]: member \"row\" is missing"},
        BadStage{"column_beyond",
                 [](Json& j) {
                     // The whole step is replaced, because a downward step is needed to have its
                     // column checked against the range.
                     j["steps"][0] = {{"direction", "down"}, {"positions", 1}, {"column", kStageSize + 1}};
                 },
                 "\"column\" is " + kBeyond + ", expected 1.." + kSide},
        BadStage{"unused_line_not_integer", [](Json& j) { Step(j)["column"] = "x"; }, "\"column\" is not an integer"},
        BadStage{"not_an_object",
                 [](Json& j) {
                     // This is well-formed JSON, so it gets past the reading stage and fails on
                     // the type of its root.
                     j = Json::array({1, 2});
                 },
                 "not a JSON object"}),
    [](const ::testing::TestParamInfo<BadStage>& info) { return std::string(info.param.name); });

TEST(StageParserTest, RefusesTextThatIsNotJsonOrNestsTooDeep) {
    // Text cut off in the middle, empty text and a bare word all have to fail as unreadable JSON,
    // before any member is looked at.
    for (const std::string_view text : {"{\"colors\": [1,", "", "stage"}) {
        const ParseResult<StageModule> stage = ParseStage(text);
        EXPECT_FALSE(stage);
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with the prefix.
        EXPECT_EQ(stage.error.rfind("not JSON: ", 0), 0u) << stage.error;
    }
    Json json = ValidStage();
    std::string deep = json.dump();
    // The extra member goes in just before the closing brace, and its 100000 brackets are
    // balanced. The text is valid JSON, and its unknown member would be ignored at a normal depth,
    // so depth alone is the reason to refuse it.
    deep.insert(deep.size() - 1, ",\"extra\":" + std::string(100000, '[') + std::string(100000, ']'));
    const ParseResult<StageModule> stage = ParseStage(deep);
    EXPECT_FALSE(stage);
    EXPECT_NE(stage.error.find("nesting deeper than"), std::string::npos) << stage.error;
}

TEST(StageParserTest, ColourIdsWithoutAPictureAreNamed) {
    StageModule stage;
    // With 8 pictures the ids run from 0 to 7, and both ends are accepted. 8 and -1 are the
    // nearest ids outside.
    stage.colors = {0, 7};
    EXPECT_FALSE(FindColorWithoutPicture(stage, 8));
    stage.colors = {1, 8};
    // The index in the message is the 0-based place in the palette, here 1, and not the 1-based
    // position used by the layouts.
    EXPECT_EQ(FindColorWithoutPicture(stage, 8), "\"colors\"[1] is colour id 8, which has no tile picture (ids 0..7)");
    stage.colors = {-1};
    EXPECT_TRUE(FindColorWithoutPicture(stage, 8));
}

TEST(StageIndexTest, ReadsKeysToFileNames) {
    const ParseResult<StageIndex> index = ParseStageIndex(R"({"stage1": "stage1.json", "stage2": "two.json"})");
    ASSERT_TRUE(index) << index.error;
    EXPECT_EQ(index.value->at("stage2"), "two.json");
    EXPECT_FALSE(FindIndexGap(*index.value));
    EXPECT_EQ(StageKey(12), "stage12");
    EXPECT_EQ(StagePath("stage1.json"), "data/stage1");
    // The ending is removed as often as it occurs, and a name without it is kept as it is.
    EXPECT_EQ(StagePath("a.json.json"), "data/a");
    EXPECT_EQ(StagePath("plain"), "data/plain");
}

TEST(StageIndexTest, RefusesBadIndexes) {
    EXPECT_EQ(ParseStageIndex(R"({"stage1": 3})").error, "member \"stage1\" is not a string");
    EXPECT_FALSE(ParseStageIndex("[]"));
    EXPECT_FALSE(ParseStageIndex("{"));
    // The number of entries decides which keys must exist: two entries require "stage1" and
    // "stage2", so "stage3" cannot stand in for the second.
    EXPECT_EQ(FindIndexGap({{"stage1", "a.json"}, {"stage3", "c.json"}}), "the index has 2 entries but no \"stage2\"");
    // The same check reports file names that climb out of the data folder, or are empty, even when
    // the keys themselves have no gap.
    EXPECT_TRUE(FindIndexGap({{"stage1", "../../secret.json"}}));
    EXPECT_TRUE(FindIndexGap({{"stage1", ""}}));
}

}  // namespace
}  // namespace Game
