// [tileloop-events] The summary reads each file after its previous part, keeps 64-bit levels, and keeps
// every summary line one line whatever the names hold.
#include <gtest/gtest.h>

#ifdef TILELOOP_EVENTS_SUMMARY

#include <filesystem>
#include <fstream>
#include <sstream>

#include "EventSummary.h"
#include "support/TempDir.h"

namespace {

std::string Event(const std::string& name, const std::string& params) {
    return R"({"time":"2027-03-28T10:00:00.000Z","call":"Event","arguments":{"name":")" + name + R"(","arguments":[)" +
           params + "]}}\n";
}

TEST(EventSummary, ReadsThePreviousFileFirstAndKeepsLargeLevelsAndOneLinePerEntry) {
    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir / "analytics");
    std::ofstream(dir / "analytics" / "attribution.jsonl.1")
        << Event("Level_Completed", R"({"currentLevel":3000000000})")
        << Event("Level_Completed", R"({"currentLevel":18446744073709551615})");  // past 64 bits: not a level
    std::ofstream(dir / "analytics" / "attribution.jsonl")
        << Event("Level_Completed", R"({"currentLevel":2})") << Event("Show", R"({"screenName":"Main\nMenu"})");

    const Events::Summary summary = Events::Summarise(dir.path());
    EXPECT_EQ(summary.filesRead, 2);
    ASSERT_EQ(summary.days.size(), 1u);
    EXPECT_EQ(summary.days.begin()->second.levels, (std::set<std::int64_t>{2, 3000000000}));

    const std::string text = Events::Format(summary);
    EXPECT_NE(text.find("  levels reached: 2, 3000000000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  screens viewed: Main\\nMenu 1\n"), std::string::npos) << text;
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);) ++count;
    EXPECT_EQ(count, 5) << text;  // the date, the events, screens, levels, interstitials
}

}  // namespace

#endif
