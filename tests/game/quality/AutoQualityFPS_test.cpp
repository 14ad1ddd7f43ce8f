// [AutoQualityFPS] measuring intervals, band edges, stepping, skipped frames and settling.
#include "game/quality/AutoQualityFPS.h"

#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "support/SwapService.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

using Engine::Application;
using Game::AutoQualityFPS;

constexpr char kFpsLine[] = "Current FPS = ";
// The text ends in the level, so a match also proves that the level was 5 when the interval ended.
constexpr char kInBand5[] = "Between min and max fps: No changes to the current quality level (5)";

// Runs the component in a test world against its own Application, whose quality level the tests
// read back. Progress is followed through the log: each finished measuring interval writes one FPS
// line, and the helpers step frames until such a line appears.
class AutoQualityFPSTest : public Testing::WorldFixture {
  protected:
    // The body runs after the members below are initialised, so the application service is already
    // installed when the component is created.
    AutoQualityFPSTest() { quality = &world.CreateObject("Quality").AddComponent<AutoQualityFPS>(); }

    int FpsLines() const {
        int count = 0;
        for (const std::string& line : log.Texts(Engine::LogLevel::Info))
            if (line.rfind(kFpsLine, 0) == 0) ++count;
        return count;
    }
    // Frames of 1/64 s (exact in binary) until the start delay is over.
    void WaitUntilCounting() {
        // The bound stops a component that never starts from hanging the test: 1000 frames are
        // about 15.6 s.
        for (int i = 0; i < 1000 && !quality->OK_To_Start_Counting; ++i) Frame(1.0f / 64);
        ASSERT_TRUE(quality->OK_To_Start_Counting);
    }
    // Steps frames of `step` seconds until a measuring interval ends (skipped frames included).
    void RunInterval(float step) {
        // Waiting for the next FPS line needs ShowDebugLog on; with it off the loop would run to
        // its bound and fail.
        const int before = FpsLines();
        for (int i = 0; i < 100000 && FpsLines() == before; ++i) Frame(step);
        ASSERT_EQ(FpsLines(), before + 1);
    }

    TestSupport::TempDir dir;
    Application app{dir.path()};
    Engine::ServicesScope installed{Testing::WithService(&Engine::Services::application, &app)};
    AutoQualityFPS* quality = nullptr;
};

TEST_F(AutoQualityFPSTest, SteadySixtyFpsMeasuresInBandAfterFourSecondsAndSettlesAt124) {
    ASSERT_EQ(app.qualityLevel(), 5);
    Run(3.9f);
    EXPECT_EQ(FpsLines(), 0);
    Run(0.2f);
    EXPECT_EQ(log.Count(kInBand5), 1);
    EXPECT_FLOAT_EQ(quality->Currently_CheckEvery, 30);

    // 4.1 s have run so far, so this stops at 123.8 s, just short of the fifth measurement. After
    // the first one the interval is 30 s, which puts the fifth at 4 + 4 * 30 = 124 s.
    Run(123.8f - 4.1f);
    EXPECT_EQ(FpsLines(), 4);  // 4 s, 34 s, 64 s, 94 s
    EXPECT_TRUE(quality->enabled());
    Run(0.4f);
    EXPECT_EQ(FpsLines(), 5);
    EXPECT_TRUE(log.Contains("The most used quality level is (5)."));
    EXPECT_TRUE(log.Contains("And that's the current quality level."));
    EXPECT_FALSE(quality->enabled());
    EXPECT_EQ(app.qualityLevel(), 5);

    Run(60);
    EXPECT_EQ(FpsLines(), 5);  // switched off
}

// Rates of exactly 50 and 70: 50 and 70 frames summing to exactly 1 s, using binary-exact steps.
TEST_F(AutoQualityFPSTest, BandEdgesCountAsInside) {
    struct Case {
        int shortFrames;
        float shortStep;
        int longFrames;
        float longStep;
    };
    // 36/64 + 14/32 = 0.5625 + 0.4375 = 1 s for 50 frames, and 12/128 + 58/64 = 0.09375 + 0.90625
    // = 1 s for 70. Steps that are inexact in binary could land just beside the edge.
    const Case cases[] = {{36, 1.0f / 64, 14, 1.0f / 32}, {12, 1.0f / 128, 58, 1.0f / 64}};
    for (const Case& c : cases) {
        // A reading inside the band lengthens the check interval, so each case starts with a new
        // component.
        world.Destroy(quality->object());
        quality = &world.CreateObject("Quality").AddComponent<AutoQualityFPS>();
        quality->AtStart_CheckEvery = 1;
        WaitUntilCounting();
        // Drops the lines of the case before, which would otherwise satisfy the checks below.
        log.Clear();
        for (int i = 0; i < c.shortFrames; ++i) Frame(c.shortStep);
        for (int i = 0; i < c.longFrames; ++i) Frame(c.longStep);
        EXPECT_EQ(FpsLines(), 1);
        EXPECT_FLOAT_EQ(quality->Current_FPS, static_cast<float>(c.shortFrames + c.longFrames));
        EXPECT_TRUE(log.Contains(kInBand5)) << quality->Current_FPS;
        EXPECT_EQ(app.qualityLevel(), 5);
    }
}

TEST_F(AutoQualityFPSTest, SlowDeviceAtLowestLevelLogsItEveryIntervalAndNeverSkips) {
    app.SetQualityLevel(0);
    WaitUntilCounting();
    // 32 fps is under the band, but there is no level below 0. With no change made there is
    // nothing to let settle, so no frames are skipped and the interval stays at 2 s.
    for (int interval = 0; interval < 4; ++interval) {
        RunInterval(1.0f / 32);
        EXPECT_FALSE(quality->ItsTimeToSkipFrames_ToLetTheNewQualityApply);
    }
    EXPECT_EQ(log.Count("Currently in the lowest quality level (0)"), 4);
    EXPECT_FLOAT_EQ(quality->Currently_CheckEvery, 2);
}

TEST_F(AutoQualityFPSTest, FastDeviceAtHighestLevelLogsIt) {
    WaitUntilCounting();
    RunInterval(1.0f / 128);
    EXPECT_TRUE(log.Contains("Currently in the highest quality level (5)"));
    EXPECT_EQ(app.qualityLevel(), 5);
}

TEST_F(AutoQualityFPSTest, FiveFramesAfterAChangeAreNeitherCountedNorTimed) {
    WaitUntilCounting();
    RunInterval(1.0f / 32);
    EXPECT_TRUE(log.Contains("Decreasing Quality Level from (5) to (4)"));
    EXPECT_EQ(app.qualityLevel(), 4);
    ASSERT_TRUE(quality->ItsTimeToSkipFrames_ToLetTheNewQualityApply);

    // Long frames make a leak visible: five of 0.25 s would add 1.25 s to the next interval and
    // pull its rate far down.
    for (int i = 0; i < 5; ++i) {
        Frame(0.25f);
        EXPECT_EQ(quality->Current_Frames, 0);
        EXPECT_FLOAT_EQ(quality->Current_Time, 0);
    }
    EXPECT_FALSE(quality->ItsTimeToSkipFrames_ToLetTheNewQualityApply);
    // The skip counter is back at zero, ready for the next change of level.
    EXPECT_EQ(quality->CurrentFramesSkiped_AfterTheQualityHasChanged, 0);
    Frame(1.0f / 32);
    EXPECT_EQ(quality->Current_Frames, 1);
    EXPECT_FLOAT_EQ(quality->Current_Time, 1.0f / 32);
}

TEST_F(AutoQualityFPSTest, SettlesOnTheMostUsedLevel) {
    quality->StayOnTheMostUsedQualitySettingsAfter = 10;
    WaitUntilCounting();
    RunInterval(1.0f / 32);   // 5 -> 4
    RunInterval(1.0f / 32);   // 4 -> 3
    RunInterval(1.0f / 128);  // 3 -> 4
    EXPECT_TRUE(quality->enabled());
    RunInterval(1.0f / 128);  // 4 -> 5; 10 s counted
    EXPECT_TRUE(log.Contains("Increasing Quality Level from (4) to (5)"));
    // The index is the level, and a use is noted for the level a change leads to: 4, 3, 4, 5. The
    // starting level 5 is not counted for the time before the first change, so 4 leads with two
    // uses.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1, 2, 1}), quality->SaveHowManyTimesTheCurrentQualityWasUsed_Array);
    EXPECT_TRUE(log.Contains("The most used quality level is (4)."));
    EXPECT_TRUE(log.Contains("Changing quality level from (5) to (4)."));
    EXPECT_EQ(app.qualityLevel(), 4);
    EXPECT_FALSE(quality->enabled());
}

TEST_F(AutoQualityFPSTest, TieGoesToTheLowerLevel) {
    quality->StayOnTheMostUsedQualitySettingsAfter = 6;
    WaitUntilCounting();
    RunInterval(1.0f / 32);   // 5 -> 4
    // Ends on level 5, so settling on 4 shows that the lower level wins the tie, not the current
    // one.
    RunInterval(1.0f / 128);  // 4 -> 5; 6 s counted, levels 4 and 5 used once each
    EXPECT_TRUE(log.Contains("The most used quality level is (4)."));
    EXPECT_TRUE(log.Contains("Changing quality level from (5) to (4)."));
    EXPECT_EQ(app.qualityLevel(), 4);
}

TEST_F(AutoQualityFPSTest, NothingIsLoggedWithDebugLogOff) {
    quality->ShowDebugLog = false;
    // A time of 0 turns settling off: the flag is cleared and no usage array is made.
    quality->StayOnTheMostUsedQualitySettingsAfter = 0;
    // Well past the 124 s at which the default settings settle and switch the component off.
    Run(200);
    EXPECT_EQ(FpsLines(), 0);
    EXPECT_TRUE(quality->enabled());  // settling disabled: it keeps measuring
    EXPECT_FALSE(quality->StayOnTheMostUsedQualitySettingsAfterTheTimeBelow);
    EXPECT_TRUE(quality->SaveHowManyTimesTheCurrentQualityWasUsed_Array.empty());
}

}  // namespace

TEST_F(AutoQualityFPSTest, FramesAfterAnUndrawnFrameAreNeitherCountedNorTimed) {
    WaitUntilCounting();
    // An idle window: long steps after frames that drew nothing, which would read as 4 fps.
    world.clock().SetPreviousFrameDrawn(false);
    // 10 s in all, enough for several 2 s intervals. Were they counted, 4 fps would lower the
    // level.
    for (int i = 0; i < 40; ++i) Frame(0.25f);
    EXPECT_EQ(FpsLines(), 0);
    EXPECT_EQ(quality->Current_Frames, 0);
    EXPECT_EQ(app.qualityLevel(), 5);
    world.clock().SetPreviousFrameDrawn(true);
    // The first interval after drawing resumes reads inside the band, so nothing of the idle time
    // was carried into it.
    RunInterval(1.0f / 60);
    EXPECT_EQ(log.Count(kInBand5), 1);
}
