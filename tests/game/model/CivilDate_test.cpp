// Calendar days: parsing, printing, counting across months and leap years, weekdays and level ids.
#include "game/model/CivilDate.h"

#include <gtest/gtest.h>

namespace Game {
namespace {

// Parsing is strict about both the calendar and the form. 2028 has a 29 February while 2027 and
// 2100 do not, since a century year is a leap year only when 400 divides it.
TEST(CivilDateTest, ParsesRealDaysOnly) {
    EXPECT_EQ(ParseDate("2027-01-01"), (CivilDate{2027, 1, 1}));
    EXPECT_EQ(ParseDate("2028-02-29"), (CivilDate{2028, 2, 29}));
    // Beyond impossible days, the list covers missing zero padding, a two-digit year, other
    // separators, trailing text, a sign in place of a digit and the day just before 1970-01-01.
    for (const char* bad : {"2027-02-29", "2100-02-29", "2027-13-01", "2027-00-10", "2027-04-31", "2027-1-01",
                            "27-01-01", "2027/01/01", "2027-01-01x", "", "1969-12-31", "2027-0a-01", "+027-01-01"}) {
        EXPECT_FALSE(ParseDate(bad)) << bad;
    }
    EXPECT_EQ(DateText(CivilDate{2027, 3, 9}), "2027-03-09");
}

TEST(CivilDateTest, CountsDaysWeekdaysAndLevelIds) {
    struct Case {
        CivilDate date;
        std::int64_t days;
        int weekday;  // 0 = Monday
    };
    // Day 0 is a Thursday, hence weekday 3. For 2027-01-01, (20819 + 3) % 7 = 4, a Friday.
    const Case cases[] = {
        {{1970, 1, 1}, 0, 3},     {{2000, 2, 29}, 11016, 1}, {{2026, 12, 25}, 20812, 4},
        {{2027, 1, 1}, 20819, 4}, {{2027, 1, 3}, 20821, 6},  {{2028, 3, 1}, 21244, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DateText(c.date));
        EXPECT_EQ(DaysSinceEpoch(c.date), c.days);
        EXPECT_EQ(DateFromDays(c.days), c.date);
        EXPECT_EQ(Weekday(c.date), c.weekday);
    }
    EXPECT_EQ(AddDays(CivilDate{2027, 12, 31}, 1), (CivilDate{2028, 1, 1}));
    EXPECT_EQ(AddDays(CivilDate{2028, 2, 28}, 1), (CivilDate{2028, 2, 29}));
    // The id is the day count plus 100000, so 20819 becomes 120819.
    EXPECT_EQ(DateLevelId(CivilDate{2027, 1, 1}), 120819);
    EXPECT_LE(DateLevelId(CivilDate{4400, 1, 1}), 1000000);  // the score server's highest level
    // 23 hours into day 20819 still belongs to that day: the time of day is dropped, not rounded.
    EXPECT_EQ(UtcDateOf(std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 20819 + 23)),
              (CivilDate{2027, 1, 1}));
}

}  // namespace
}  // namespace Game
