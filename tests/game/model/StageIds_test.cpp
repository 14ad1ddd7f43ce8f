// Level ids of every kind of stage: each id names one stage, and each stage's id reads back to it.
#include "game/model/StageIds.h"

#include <gtest/gtest.h>

namespace Game {
namespace {

TEST(StageIdsTest, EachKindReadsBackFromItsId) {
    const StageRef shipped = *ShippedStageRef(42);
    const StageRef daily = DailyStageRef(CivilDate{2027, 1, 4});
    const StageRef lastDay = DailyStageRef(CivilDate{9999, 12, 31});
    const StageRef easy = *EndlessStageRef(0, Difficulty::Easy);
    const StageRef hard = *EndlessStageRef(kEndlessSeedLimit - 1, Difficulty::Hard);
    // 4 January 2027 is 20822 days after 1 January 1970, and the id is that count plus 100000.
    EXPECT_EQ(daily.levelId, 120822);
    EXPECT_EQ(easy.levelId, kEndlessLevelIdBase);
    // The last six digits of the id are the seed, 123456.
    EXPECT_EQ(EndlessStageRef(123456, Difficulty::Medium)->levelId, 11'123'456);
    // Daily ids have to end below the endless base, or one id could name both a day and an endless
    // stage.
    EXPECT_LT(lastDay.levelId, kEndlessLevelIdBase);
    for (const StageRef& ref : {shipped, daily, lastDay, easy, hard, *EndlessStageRef(123456, Difficulty::Medium)}) {
        SCOPED_TRACE(ref.levelId);
        EXPECT_EQ(StageRefOfLevelId(ref.levelId), ref);
    }
}

TEST(StageIdsTest, IdsOfNoStageAreRefused) {
    EXPECT_FALSE(ShippedStageRef(0));
    EXPECT_FALSE(EndlessStageRef(kEndlessSeedLimit, Difficulty::Easy));
    // Tried here are zero and below, both ends of the gap between the last day and the endless
    // base, and ids above the endless range.
    for (const std::int32_t id : {0, -1, DailyStageRef(CivilDate{9999, 12, 31}).levelId + 1, kEndlessLevelIdBase - 1,
                                  kEndlessLevelIdBase + 3'000'000, INT32_MAX}) {
        EXPECT_FALSE(StageRefOfLevelId(id)) << id;
    }
}

}  // namespace
}  // namespace Game
