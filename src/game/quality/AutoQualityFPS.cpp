// Frame-rate measuring, quality stepping and settling of AutoQualityFPS.
#include "game/quality/AutoQualityFPS.h"

#include <charconv>

#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/world/World.h"

namespace Game {

namespace {

// Shortest text that reads back as the same float: "60", "59.5", "0.016666668".
std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Level(int level) { return "(" + std::to_string(level) + ")"; }

}  // namespace

void AutoQualityFPS::Start() {
    OK_To_Start_Counting = false;
    Current_Frames = 0;
    Current_Time = 0;
    ItsTimeToSkipFrames_ToLetTheNewQualityApply = false;
    CurrentFramesSkiped_AfterTheQualityHasChanged = 0;
    Total_Time = DelayBeforeStarting;
    Currently_CheckEvery = AtStart_CheckEvery;

    StayOnTheMostUsedQualitySettingsAfterTheTimeBelow = StayOnTheMostUsedQualitySettingsAfter > 0;
    if (StayOnTheMostUsedQualitySettingsAfterTheTimeBelow)
        SaveHowManyTimesTheCurrentQualityWasUsed_Array.assign(Engine::Application::Current().qualityNames().size(), 0);

    StartTask(StartCountingAfterDelay());
}

Engine::Task AutoQualityFPS::StartCountingAfterDelay() {
    co_await Engine::Seconds{DelayBeforeStarting};
    OK_To_Start_Counting = true;
}

void AutoQualityFPS::Update() {
    if (!OK_To_Start_Counting) return;
    // A frame after one that drew nothing (an idle screen) measures idling, not drawing.
    if (!world().clock().previousFrameDrawn()) return;

    // The frames right after a change are neither counted nor timed.
    if (ItsTimeToSkipFrames_ToLetTheNewQualityApply) {
        if (++CurrentFramesSkiped_AfterTheQualityHasChanged >= FramesToSkip_AfterTheQualityHasChanged) {
            ItsTimeToSkipFrames_ToLetTheNewQualityApply = false;
            CurrentFramesSkiped_AfterTheQualityHasChanged = 0;
        }
        return;
    }

    ++Current_Frames;
    // Real frame time: a slowed or paused game clock says nothing about how fast frames are drawn.
    Current_Time += world().clock().unscaledDeltaTime();
    if (Current_Time >= Currently_CheckEvery) EndInterval();

    if (StayOnTheMostUsedQualitySettingsAfterTheTimeBelow && Total_Time >= StayOnTheMostUsedQualitySettingsAfter) {
        OK_To_Start_Counting = false;
        StayOnTheMostUsedQualitySettings();
    }
}

void AutoQualityFPS::EndInterval() {
    Engine::Application& app = Engine::Application::Current();
    Current_FPS = static_cast<float>(Current_Frames) / Current_Time;
    Current_Quality = app.qualityLevel();
    DebugLog("Current FPS = " + FloatText(Current_FPS));

    // A level at the end of the range does not move; a changed one needs a few frames to apply.
    const auto step = [&](bool up) {
        if (up) {
            app.IncreaseQualityLevel(ApplyExpensiveQualityChanges);
        } else {
            app.DecreaseQualityLevel(ApplyExpensiveQualityChanges);
        }
        const int now = app.qualityLevel();
        if (now == Current_Quality) {
            DebugLog(std::string("Currently in the ") + (up ? "highest" : "lowest") + " quality level " + Level(now));
        } else {
            ItsTimeToSkipFrames_ToLetTheNewQualityApply = true;
            DebugLog(std::string(up ? "Increasing" : "Decreasing") + " Quality Level from " + Level(Current_Quality) +
                     " to " + Level(now));
        }
    };
    if (Current_FPS < TargetFPS_min) {
        step(false);
    } else if (Current_FPS > TargetFPS_max) {
        step(true);
    } else {
        DebugLog("Between min and max fps: No changes to the current quality level " + Level(Current_Quality));
        Currently_CheckEvery = Then_WhenItsStable_CheckEvery;
    }

    if (StayOnTheMostUsedQualitySettingsAfterTheTimeBelow) {
        const int level = app.qualityLevel();
        if (level >= 0 && level < static_cast<int>(SaveHowManyTimesTheCurrentQualityWasUsed_Array.size()))
            ++SaveHowManyTimesTheCurrentQualityWasUsed_Array[static_cast<std::size_t>(level)];
    }

    Total_Time += Current_Time;
    Current_Frames = 0;
    Current_Time = 0;
}

void AutoQualityFPS::StayOnTheMostUsedQualitySettings() {
    // Ties go to the lower level: only a strictly higher count moves the choice up.
    int best = 0;
    for (std::size_t level = 1; level < SaveHowManyTimesTheCurrentQualityWasUsed_Array.size(); ++level)
        if (SaveHowManyTimesTheCurrentQualityWasUsed_Array[level] >
            SaveHowManyTimesTheCurrentQualityWasUsed_Array[static_cast<std::size_t>(best)])
            best = static_cast<int>(level);

    Engine::Application& app = Engine::Application::Current();
    DebugLog("The most used quality level is " + Level(best) + ".");
    const int current = app.qualityLevel();
    if (best == current) {
        DebugLog("And that's the current quality level.");
    } else {
        DebugLog("Changing quality level from " + Level(current) + " to " + Level(best) + ".");
        app.SetQualityLevel(best, ApplyExpensiveQualityChanges);
    }
    SetEnabled(false);
}

void AutoQualityFPS::DebugLog(const std::string& line) const {
    if (ShowDebugLog) Engine::Log::Info(line);
}

}  // namespace Game
