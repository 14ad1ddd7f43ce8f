// [AnalyticsManager][Retention] Retention dates stored on the first start, one due day per later start,
// the 10 s game-time delay, the event names per platform.
#include "analytics/Retention.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "support/AnalyticsFixture.h"

namespace {

using namespace std::chrono_literals;
using Korvo::CheckRetentionDays;
using Korvo::LocalDateText;
using Clock = std::chrono::system_clock;
using Strings = std::vector<std::string>;

const std::vector<int> kDefaultDays{3, 7, 28};

class RetentionTest : public Testing::AnalyticsFixture {
  protected:
    // Noon, so adding whole days never crosses a date line twice around a clock change.
    Clock::time_point Noon(int daysFromStart) const { return start + std::chrono::hours(24) * daysFromStart; }
    Clock::time_point start = [] {
        std::time_t t = Clock::to_time_t(Clock::now());
        std::tm local{};
        localtime_r(&t, &local);
        local.tm_hour = 12;
        local.tm_min = local.tm_sec = 0;
        return Clock::from_time_t(std::mktime(&local));
    }();
};

TEST_F(RetentionTest, FirstStartStoresTheDatesAndLaterStartsSendOneDayEach) {
    EXPECT_EQ(CheckRetentionDays(prefs, kDefaultDays, Noon(0)), std::nullopt);
    EXPECT_EQ(prefs.GetInt("FirstStartRetention"), 1);
    EXPECT_EQ(prefs.GetString("RetentionDay3"), LocalDateText(Noon(3)));
    EXPECT_EQ(prefs.GetString("RetentionDay7"), LocalDateText(Noon(7)));
    EXPECT_EQ(prefs.GetString("RetentionDay28"), LocalDateText(Noon(28)));
    EXPECT_TRUE(log.Contains("Dravel: Retention Event First Start = 0"));
    EXPECT_TRUE(log.Contains("Dravel: Retention Event Set for = " + LocalDateText(Noon(7))));

    // Three starts 30 days later: the oldest entry first, one a start, then nothing.
    for (const int day : {3, 7, 28}) {
        EXPECT_EQ(CheckRetentionDays(prefs, kDefaultDays, Noon(30)), day);
        EXPECT_FALSE(prefs.HasKey("RetentionDay" + std::to_string(day)));
        EXPECT_TRUE(log.Contains("Dravel: Retention Event Day " + std::to_string(day)));
    }
    EXPECT_EQ(CheckRetentionDays(prefs, kDefaultDays, Noon(30)), std::nullopt);
    EXPECT_EQ(CheckRetentionDays(prefs, {3, 7, 28, 60}, Noon(90)), std::nullopt);  // added later: no key, never sent
}

// Sets TZ for the scope of a test and puts the previous zone back.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) _old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (_old)
            setenv("TZ", _old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  private:
    std::optional<std::string> _old;
};

TEST_F(RetentionTest, DaysAreCalendarDaysAcrossAClockChange) {
    // Berlin's rule spelt out (it needs no zone database): CET, CEST from the last Sunday of March.
    const ScopedTimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
    // 2027-03-27 23:30 in Berlin (22:30 UTC); the clocks go forward in the night of the 28th.
    const Clock::time_point lateEvening = Clock::from_time_t(1806186600);
    ASSERT_EQ(LocalDateText(lateEvening), "2027-03-27");
    CheckRetentionDays(prefs, {1, 3, 7}, lateEvening);
    EXPECT_EQ(prefs.GetString("RetentionDay1"), "2027-03-28");
    EXPECT_EQ(prefs.GetString("RetentionDay3"), "2027-03-30");
    EXPECT_EQ(prefs.GetString("RetentionDay7"), "2027-04-03");
    EXPECT_EQ(Korvo::LocalDatePlusDays(lateEvening, 300), "2028-01-21");  // across a year end
}

TEST_F(RetentionTest, ADateIsDueFromItsOwnDay) {
    CheckRetentionDays(prefs, kDefaultDays, Noon(0));
    EXPECT_EQ(CheckRetentionDays(prefs, kDefaultDays, Noon(2)), std::nullopt);  // day 3 not yet
    EXPECT_EQ(CheckRetentionDays(prefs, kDefaultDays, Noon(3)), 3);
    EXPECT_EQ(CheckRetentionDays(prefs, kDefaultDays, Noon(6)), std::nullopt);
    EXPECT_EQ(CheckRetentionDays(prefs, kDefaultDays, Noon(7)), 7);  // the very day: due
}

TEST_F(RetentionTest, TheCheckRunsAfterTenSecondsOfGameTimeAndSendsToEveryController) {
    CheckRetentionDays(prefs, kDefaultDays, Noon(0));
    log.Clear();
    AddRecorder("first");
    AddRecorder("second");
    AddManager().localClock = [this] { return Noon(30); };
    Frame();
    world.clock().timeScale = 0;  // paused game: game time stands still
    Run(20);
    EXPECT_TRUE(shared.empty());
    world.clock().timeScale = 1;
    Run(9.5f);
    EXPECT_TRUE(shared.empty());
    Run(1);
    const std::string name = Korvo::RetentionEventName(3, application.platform());
    EXPECT_EQ(shared, (Strings{"first: TrackEvent " + name, "second: TrackEvent " + name}));
    Run(30);  // once per start
    EXPECT_EQ(shared.size(), 2u);
}

TEST_F(RetentionTest, AFailureEndsTheCheckWithAnInfoLineAndKeepsWhatWasWritten) {
    CheckRetentionDays(prefs, kDefaultDays, Noon(0));
    AddRecorder().fail = true;
    AddManager().localClock = [this] { return Noon(30); };
    Run(11);
    EXPECT_TRUE(log.Contains("controller failed"));
    EXPECT_FALSE(prefs.HasKey("RetentionDay3"));  // deleted before the send
    EXPECT_TRUE(prefs.HasKey("RetentionDay7"));
}

TEST(RetentionEventNameTest, CarriesThePlatformSuffix) {
    using Engine::RuntimePlatform;
    EXPECT_EQ(Korvo::RetentionEventName(3, RuntimePlatform::Android), "Retention_Day_3_android");
    EXPECT_EQ(Korvo::RetentionEventName(28, RuntimePlatform::IPhonePlayer), "Retention_Day_28_ios");
    EXPECT_EQ(Korvo::RetentionEventName(7, RuntimePlatform::LinuxPlayer), "Retention_Day_7_");
}

TEST(DateTextTest, ComparesOrdinallyIgnoringCase) {
    EXPECT_LT(Korvo::CompareOrdinalIgnoreCase("2026-12-23", "2027-01-01"), 0);
    EXPECT_EQ(Korvo::CompareOrdinalIgnoreCase("abc", "ABC"), 0);
    EXPECT_GT(Korvo::CompareOrdinalIgnoreCase("2026-12-23", "2026-12-2"), 0);
}

}  // namespace
