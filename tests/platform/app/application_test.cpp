// [Application] URL scheme allow-list, quality levels, device id, quit request, build flag.
#include "platform/app/Application.h"

#include "platform/app/UrlOpener.h"

#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"
#include "support/SwapService.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Engine;

class ApplicationTest : public ::testing::Test {
  protected:
    TestSupport::TempDir dir;
    // Uses the dir declared above it, so the order of the two members matters. Anything the
    // Application stores goes into this test's own folder.
    Application app{dir.path()};
};

// The game's own pages open from the packaged assets; no other local file does.
TEST_F(ApplicationTest, OpensTheShippedPagesButNoOtherLocalFile) {
    std::vector<std::string> opened;
    // Replaces the real opener, so no browser starts, and records exactly those addresses that
    // passed OpenURL's check.
    app.SetUrlOpenerForTests([&opened](const std::string& url) { opened.push_back(url); });
    const std::string terms = ShippedPageAddress("legal/terms.html");
    ASSERT_TRUE(terms.starts_with("file://")) << terms;
    EXPECT_TRUE(app.OpenURL(terms));
    EXPECT_TRUE(app.OpenURL(ShippedPageAddress("legal/privacy.html")));
    LogCapture capture;
    // A page that does not exist gives an empty address, and so does a name that climbs out of the
    // assets with "..". OpenURL refuses an empty string, as the scheme test shows.
    EXPECT_EQ(ShippedPageAddress("legal/missing.html"), "");
    EXPECT_EQ(ShippedPageAddress("../CMakeLists.txt"), "");
    // The first address begins with a shipped page's full address and the third with the assets
    // folder, so comparing prefixes would let both through. The path has to be judged after its
    // ".." parts.
    for (const std::string& url : {terms + "/../../../CMakeLists.txt", std::string("file:///etc/hostname"),
                                   std::string("file://") + TILELOOP_SOURCE_ASSETS + "/../CMakeLists.txt"})
        EXPECT_FALSE(app.OpenURL(url)) << url;
    // Still the two shipped pages: a refused address must not reach the opener.
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(ApplicationTest, OpensOnlyAllowListedSchemes) {
    std::vector<std::string> opened;
    app.SetUrlOpenerForTests([&opened](const std::string& url) { opened.push_back(url); });
    struct Case {
        const char* url;
        bool allowed;
    };
    // The scheme is matched without regard to case, as "HTTPS" shows. An allowed scheme is not
    // enough, though: a space or a newline in the address is refused as well. "--help" has no
    // scheme, and a command-line opener could take it for an option.
    const std::vector<Case> cases = {
        {"https://example.com/GDPR/terms_conditions.php?appName=Tileloop", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"mailto:support@example.com", true},
        {"market://details?id=com.example.tileloop", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"example.com", false},
        {"", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--new-window", false},
    };
    for (const Case& c : cases) {
        // A new capture per case, so an error logged for one address is not counted for the next.
        LogCapture capture;
        EXPECT_EQ(app.OpenURL(c.url), c.allowed) << c.url;
        // Both directions are checked: a refusal logs an error, and an address that opens logs
        // none.
        EXPECT_EQ(capture.Texts(LogLevel::Error).empty(), c.allowed) << c.url;
    }
    // The opener gets the addresses in call order and unchanged, the upper-case one included.
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://example.com/GDPR/terms_conditions.php?appName=Tileloop",
                                        "http://example.com", "HTTPS://EXAMPLE.COM", "mailto:support@example.com",
                                        "market://details?id=com.example.tileloop"}));
}

TEST_F(ApplicationTest, QualityLevelsClampAndTellTheListenerOnChange) {
    std::vector<std::pair<int, bool>> heard;
    app.SetQualityListener([&heard](int level, bool expensive) { heard.emplace_back(level, expensive); });
    // Levels are indexes into the names. The trace needs at least three of them: with two, the
    // first decrease would already reach 0 and SetQualityLevel(-5) would change nothing.
    const int top = static_cast<int>(app.qualityNames().size()) - 1;
    EXPECT_EQ(app.qualityLevel(), top);
    app.IncreaseQualityLevel();  // already highest: no change, no call
    app.DecreaseQualityLevel(false);
    // Clamped to 0, and told to the listener with true, the value passed on when the caller does
    // not say whether expensive changes are wanted. The decrease after it is already at the bottom
    // and tells nothing.
    app.SetQualityLevel(-5);
    app.DecreaseQualityLevel();
    EXPECT_EQ(app.qualityLevel(), 0);
    // Five calls are not five notices: of the four changes asked for, two move the level, first to
    // top - 1 with false and then to 0 with true.
    EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{top - 1, false}, {0, true}}));
}

TEST_F(ApplicationTest, DeviceIdIsRandomPerInstallAndStored) {
    const std::string id = app.deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    // A second Application on the same folder stands for the next launch and must read the stored
    // id, not make a new one.
    EXPECT_EQ(Application(dir.path()).deviceUniqueIdentifier(), id);
    TestSupport::TempDir otherInstall;
    EXPECT_NE(Application(otherInstall.path()).deviceUniqueIdentifier(), id);

    // Eight characters instead of 32: a stored value of the wrong form is not used as the id. A
    // new one is made and written back, so later launches agree on it.
    ASSERT_TRUE(AtomicFile::Write(dir / "device_id", "tampered"));
    const std::string replaced = Application(dir.path()).deviceUniqueIdentifier();
    EXPECT_EQ(replaced.size(), 32u);
    EXPECT_EQ(AtomicFile::Read(dir / "device_id"), replaced);
}

TEST_F(ApplicationTest, FirstQuitRequestKeepsItsExitCode) {
    EXPECT_FALSE(app.quitRequested());
    app.Quit(-1);
    // The later request must not turn a failure code into success.
    app.Quit(0);
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(app.exitCode(), -1);
}

TEST_F(ApplicationTest, FactsAndSwitches) {
    EXPECT_EQ(app.platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(app.platformName(), "LinuxPlayer");
    EXPECT_EQ(app.productName(), "Tileloop");
    EXPECT_EQ(app.version(), TILELOOP_VERSION);
    // There is no Android API level on this platform, so 0 stands for "none".
    EXPECT_EQ(app.androidApiLevel(), 0);
    EXPECT_GT(app.versionCode(), 0);
    // Set both ways, so the check does not depend on how the test itself was built.
    app.SetDevelopmentBuildForTests(true);
    EXPECT_TRUE(app.isDevelopmentBuild());
    app.SetDevelopmentBuildForTests(false);
    EXPECT_FALSE(app.isDevelopmentBuild());

    bool heard = false;
    // Stores the flag it receives, so heard becomes true only if the listener was called and was
    // told true.
    app.SetScreenSleepListener([&heard](bool neverSleep) { heard = neverSleep; });
    app.SetScreenSleep(true);
    EXPECT_TRUE(app.screenNeverSleeps());
    EXPECT_TRUE(heard);

    // Application::Current() goes through the installed services, so app is put there for the rest
    // of the test. Comparing addresses shows that it returns this very object.
    Engine::ServicesScope installed{Testing::WithService(&Engine::Services::application, &app)};
    EXPECT_EQ(&Application::Current(), &app);
}

}  // namespace
