// [LocalNotificationService] The desktop reminder file.
#include "local/LocalNotificationService.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/app/Application.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"
#include "support/SwapService.h"
#include "support/TempDir.h"

namespace {

using Engine::LocalNotificationService;
using Pending = LocalNotificationService::Pending;

constexpr std::int64_t kStart = 1'800'000'000;  // 2027-01-15T08:00:00Z

class LocalNotificationServiceTest : public ::testing::Test {
  protected:
    // Silences the console for the test; the destructor turns it back on for the tests that
    // follow.
    LocalNotificationServiceTest() { Engine::Log::SetConsole(false); }
    ~LocalNotificationServiceTest() override { Engine::Log::SetConsole(true); }

    // One launch's calls: what the notifications manager does with the default reminders.
    void Launch(LocalNotificationService& service) {
        service.Initialize({});
        // Cancelling first clears ids that an earlier launch left in the file. On a first launch
        // these calls meet unknown ids and must be harmless.
        for (int id = 1; id <= 3; ++id) service.Cancel(id);
        // Hours until each reminder; Schedule takes seconds, so 24 becomes 86400.
        const int hours[] = {24, 72, 168};
        for (int id = 1; id <= 3; ++id) service.Schedule({id, hours[id - 1] * 3600.0, "We miss you!", "Come play"});
    }
    // Dereferences both results unchecked, so call it only once the service has written a file
    // that parses.
    Engine::Json FileJson() const { return *Engine::ParseJson(*Engine::AtomicFile::Read(file)); }

    TestSupport::TempDir dir;
    Engine::LogCapture log;
    std::filesystem::path file = dir / LocalNotificationService::kFileName;
    std::int64_t now = kStart;
    // Reads now through the fixture at every call, so a test moves time just by assigning to now,
    // even for a service that already exists.
    LocalNotificationService::Clock clock = [this] { return now; };
};

TEST_F(LocalNotificationServiceTest, EachLaunchReplacesTheRemindersOfTheLastInTheFile) {
    {
        LocalNotificationService first(file, clock);
        Launch(first);
    }
    // Under the 24 hours of the earliest reminder, so all three are still pending when the second
    // service loads the file.
    now = kStart + 3600;  // an hour later, before any reminder was due
    LocalNotificationService second(file, clock);
    second.Initialize({});
    EXPECT_EQ(second.pending().size(), 3u);  // the previous run's reminders are known, so they can be cancelled
    Launch(second);
    // The delay counts from the second launch: 3600 + 86400 seconds after kStart. A reminder kept
    // from the first launch would be due an hour earlier.
    EXPECT_EQ(second.pending().at(1), (Pending{"We miss you!", "Come play", kStart + 3600 + 24 * 3600}));

    const Engine::Json json = FileJson();
    ASSERT_EQ(json["pending"].size(), 3u);
    // The list is in id order, so index 2 holds id 3 with its 168 hours.
    EXPECT_EQ(json["pending"][2]["id"], 3);
    EXPECT_EQ(json["pending"][2]["dueUnixSeconds"], kStart + 3600 + 168 * 3600);
    // The same moment as readable UTC text: 08:00 on the 15th plus 1 hour and 24 hours is 09:00 on
    // the 16th.
    EXPECT_EQ(json["pending"][0]["due"], "2027-01-16T09:00:00Z");
    EXPECT_EQ(json["pending"][0]["title"], "We miss you!");
}

TEST_F(LocalNotificationServiceTest, ABrokenOrOversizedFileIsLoggedSetAsideAndReplaced) {
    // The first case is valid JSON of the wrong shape. The second has the right shape and is
    // refused purely for its size, the padding spaces alone being 1 MiB.
    struct Case {
        std::string contents;
        const char* line;
    } const cases[] = {
        {R"({"pending": 7})", "is not a pending list"},
        {R"({"pending": [)" + std::string(std::size_t{1} << 20, ' ') + "]}", "cannot be read"}};  // over 1 MiB
    for (const Case& c : cases) {
        // Starts every case from an empty folder, or the file set aside by the first case would be
        // counted in the second.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        // The temporary stream closes at the end of this statement, so the contents are on disk
        // before the service reads them.
        std::ofstream(file) << c.contents;
        log.Clear();
        LocalNotificationService service(file, clock);
        Launch(service);
        EXPECT_TRUE(log.ContainsPart(std::string("Local notifications: ") + file.string())) << c.line;
        EXPECT_TRUE(log.ContainsPart(c.line)) << c.line;
        // The bad contents do not block the launch: the three new reminders are saved as usual.
        EXPECT_EQ(FileJson()["pending"].size(), 3u);
        int asides = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            asides += entry.path().filename().string().find(".corrupt-") != std::string::npos;
        // The broken file is kept under a ".corrupt-" name rather than overwritten, and exactly
        // once.
        EXPECT_EQ(asides, 1) << c.line;
    }
}

TEST_F(LocalNotificationServiceTest, CancellingAnUnknownIdWritesNothing) {
    LocalNotificationService service(file, clock);
    service.Initialize({});
    // Nothing was pending, so there is no change to save; neither Initialize nor this call may
    // create the file.
    service.Cancel(4);
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
