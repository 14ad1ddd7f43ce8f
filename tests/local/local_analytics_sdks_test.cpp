// [LocalAnalyticsSdks][JsonLineFile] The desktop analytics clients: one whole JSON line per call in a file
// per service, no secret written, a failing file logged once without disturbing the caller.
#include "local/LocalAnalyticsSdks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/log/Log.h"
#include "platform/registry/Services.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::ordered_json;

// Json::parse throws on a line that is not one whole JSON value, so a cut or merged line fails the
// test instead of being skipped. A file that cannot be opened gives an empty vector, which the
// size checks then catch.
std::vector<Json> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<Json> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(Json::parse(line));
    return lines;
}

// Gives the raw text, including the final newline that std::getline strips in ReadLines, and
// without parsing, so a search covers keys, values and punctuation alike.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Console logging is off while a test runs and on again afterwards; the tests look at messages
// through the LogCapture instead. Every test gets its own fixture object and so its own folder.
class LocalAnalyticsSdksTest : public ::testing::Test {
  protected:
    LocalAnalyticsSdksTest() { Engine::Log::SetConsole(false); }
    ~LocalAnalyticsSdksTest() override { Engine::Log::SetConsole(true); }
    // The clients are given the root folder, and their files lie in its "analytics" subfolder.
    std::filesystem::path File(const char* name) const { return dir / "analytics" / name; }

    TestSupport::TempDir dir;
    Engine::LogCapture log;
};

TEST_F(LocalAnalyticsSdksTest, EachCallIsOneJsonLineInItsServicesFile) {
    Engine::LocalAnalyticsSdks sdks(dir.path());
    sdks.attribution.Configure("key_1", "very-secret-value");
    sdks.attribution.Event("Show", Json::array({Json{{"screenName", "Level Select"}}}));
    bool ready = false;
    // Init leaves a line of its own, so app_events.jsonl holds two lines below and the logged
    // event is at index 1. The callback has to have run by the time of the check on ready.
    sdks.appEvents.Init([&] { ready = true; }, {});
    // The std::nullopt parameters leave no key behind: the expected object below has just a name
    // and a valueToSum, with no null entry.
    sdks.appEvents.LogAppEvent("Friends_Invited", 3.0, std::nullopt);
    sdks.activityAnalytics.SendCustomActivity("Coins_Added", "|Rate|10|");
    sdks.Flush();

    EXPECT_TRUE(ready);
    EXPECT_TRUE(sdks.appEvents.IsInitialized());
    const std::vector<Json> attribution = ReadLines(File("attribution.jsonl"));
    ASSERT_EQ(attribution.size(), 2u);
    EXPECT_EQ(attribution[0]["call"], "Configure");
    // The line tells that a secret was given, not what it was. ordered_json keeps its keys in
    // insertion order and compares them in that order, so swapping apiKey and apiSecretGiven in
    // the client would fail here too.
    EXPECT_EQ(attribution[0]["arguments"], (Json{{"apiKey", "key_1"}, {"apiSecretGiven", true}}));
    // The outer "arguments" belongs to the line format and the inner one is the event's own
    // parameter, the one-element array passed to Event.
    EXPECT_EQ(attribution[1]["arguments"]["arguments"][0]["screenName"], "Level Select");
    EXPECT_TRUE(std::string(attribution[1]["time"]).ends_with("Z"));
    // The search runs over the raw file, so the secret would be found under whatever key it was
    // written. The log is searched as well, since a message could carry it too.
    EXPECT_EQ(ReadAll(File("attribution.jsonl")).find("very-secret-value"), std::string::npos);
    EXPECT_FALSE(log.ContainsPart("very-secret-value"));

    const std::vector<Json> events = ReadLines(File("app_events.jsonl"));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["arguments"], (Json{{"name", "Friends_Invited"}, {"valueToSum", 3.0}}));
    const std::vector<Json> activity = ReadLines(File("activity_analytics.jsonl"));
    ASSERT_EQ(activity.size(), 1u);
    // The attribute stays the string the caller passed; its bars are not split into fields.
    EXPECT_EQ(activity[0]["arguments"]["attribute"], "|Rate|10|");
}

TEST_F(LocalAnalyticsSdksTest, LinesAppendAcrossRunsAndBadTextIsReplacedNotRefused) {
    // The client is destroyed at the end of each pass, so the second one meets a file that already
    // has a line and must add to it.
    for (int run = 0; run < 2; ++run) {
        Engine::LocalAnalyticsSdks sdks(dir.path());
        // The bytes FF and FE cannot occur in UTF-8, and nlohmann's dump throws on them by
        // default. Two parsed lines at the end show that both calls were still written.
        sdks.activityAnalytics.SendCustomActivity(std::string("Show_\xff\xfe"), std::nullopt);
    }
    const std::string text = ReadAll(File("activity_analytics.jsonl"));
    // The closing newline keeps the next run's first line from being joined to this run's last.
    EXPECT_TRUE(text.ends_with("\n"));
    EXPECT_EQ(ReadLines(File("activity_analytics.jsonl")).size(), 2u);
}

TEST_F(LocalAnalyticsSdksTest, ALineReachesTheFileAtOnceSoAKilledAppKeepsIt) {
    Engine::LocalAnalyticsSdks sdks(dir.path());
    sdks.activityAnalytics.SendCustomActivity("Show_Play", std::nullopt);
    // No flush and the client still alive: nothing waits in a user-space buffer.
    EXPECT_EQ(ReadLines(File("activity_analytics.jsonl")).size(), 1u);
}

TEST_F(LocalAnalyticsSdksTest, AnUnwritableFileIsLoggedOnceAndTheCallsGoOn) {
    std::filesystem::create_directories(File("app_events.jsonl"));  // a folder where the file should be
    Engine::LocalAnalyticsSdks sdks(dir.path());
    // Three failing calls are needed to tell "logged once" from "logged per call": the warning
    // count below must be 1, not 3.
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(sdks.appEvents.ActivateApp());
    sdks.Flush();
    EXPECT_EQ(log.Texts(Engine::LogLevel::Warning).size(), 1u);
    sdks.attribution.Initialize();  // the other services are unaffected
    EXPECT_EQ(ReadLines(File("attribution.jsonl")).size(), 1u);
}

TEST_F(LocalAnalyticsSdksTest, AFullFileMovesAsideOnceAndOnlyTheLatestTwoAreKept) {
    const std::filesystem::path file = dir / "bounded.jsonl";
    const std::filesystem::path previous = Engine::JsonLineFile::PreviousPath(file);
    EXPECT_EQ(previous.filename(), "bounded.jsonl.1");
    // Each line takes more than 40 bytes, so the 100 lines written below come to over 4000 bytes,
    // more than two files of 2000 can hold. The oldest lines therefore have to be dropped.
    constexpr std::size_t kMax = 2000;
    int written = 0;
    for (int run = 0; run < 20; ++run) {  // many launches, each a handful of lines
        // A new writer per run means the bytes already in the file must count towards the limit.
        // Five short lines stay far below 2000 bytes, so a size counted from zero at each launch
        // would not reach it.
        Engine::JsonLineFile lines(file, kMax);
        // The number runs on across launches, which lets the checks below find a gap or a repeat
        // at the point where the two files meet.
        for (int i = 0; i < 5; ++i) lines.Append("Event", Json{{"n", written++}});
    }
    EXPECT_LE(std::filesystem::file_size(file), kMax);
    EXPECT_LE(std::filesystem::file_size(previous), kMax);
    const std::vector<Json> older = ReadLines(previous), newer = ReadLines(file);
    ASSERT_FALSE(older.empty());
    ASSERT_FALSE(newer.empty());
    // No line lost between the two and none twice: the previous file ends where the current one begins.
    EXPECT_EQ(older.back()["arguments"]["n"].get<int>() + 1, newer.front()["arguments"]["n"].get<int>());
    // The last number is 99, so the newest line is in the current file, not in the one moved
    // aside.
    EXPECT_EQ(newer.back()["arguments"]["n"].get<int>(), written - 1);
    int files = 0;
    // Counts by name prefix, so a further file such as "bounded.jsonl.2" would raise the total to
    // 3.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        files += entry.path().filename().string().starts_with("bounded.jsonl");
    EXPECT_EQ(files, 2);
}

TEST_F(LocalAnalyticsSdksTest, InstallPointsTheThreeMembersAtTheseClients) {
    Engine::LocalAnalyticsSdks sdks(dir.path());
    Engine::Services services;
    sdks.Install(services);
    // Install hands out the addresses of the members themselves, so the LocalAnalyticsSdks object
    // must outlive the use of these pointers.
    EXPECT_EQ(services.attribution, &sdks.attribution);
    EXPECT_EQ(services.appEvents, &sdks.appEvents);
    EXPECT_EQ(services.activityAnalytics, &sdks.activityAnalytics);
}

}  // namespace
