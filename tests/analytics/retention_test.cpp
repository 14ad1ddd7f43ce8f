// [AnalyticsManager][Retention] Retention dates stored on the first start, one due day per later start,
// the 10 s game-time delay, the event names per platform.
#include "analytics/Retention.h"

#include <gtest/gtest.h>

#include <chrono>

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
