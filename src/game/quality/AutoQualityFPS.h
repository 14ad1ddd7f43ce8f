// Tunes the platform's rendering quality to the device's frame rate, then settles on the most used level.
#pragma once

#include <string>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Task.h"

namespace Game {

// Measures the frame rate over intervals (2 s at first, 30 s once a measurement fell inside the
// band), steps the quality down below TargetFPS_min and up above TargetFPS_max, skips a few frames
// after each change so the new level can take effect, and after StayOnTheMostUsedQualitySettingsAfter
// seconds (counting the start delay) sets the level it used most and switches itself off.
class AutoQualityFPS : public Engine::Component {
  public:
    // Settings, as authored.
    bool ShowDebugLog = true;
    float TargetFPS_min = 50;
    float TargetFPS_max = 70;
    float DelayBeforeStarting = 2;
    float AtStart_CheckEvery = 2;
    float Then_WhenItsStable_CheckEvery = 30;
    bool StayOnTheMostUsedQualitySettingsAfterTheTimeBelow = false;   // set on start
    float StayOnTheMostUsedQualitySettingsAfter = 120;                // 0 or less: never settle
    std::vector<int> SaveHowManyTimesTheCurrentQualityWasUsed_Array;  // one counter per level
    bool ApplyExpensiveQualityChanges = true;

    // Measuring state.
    int Current_Frames = 0;
    float Current_Time = 0;
    float Total_Time = 0;
    bool OK_To_Start_Counting = false;
    float Currently_CheckEvery = 0;
    float Current_FPS = 0;
    int Current_Quality = 0;
    bool ItsTimeToSkipFrames_ToLetTheNewQualityApply = false;
    int CurrentFramesSkiped_AfterTheQualityHasChanged = 0;
    int FramesToSkip_AfterTheQualityHasChanged = 5;

    void Start() override;
    void Update() override;

  private:
    Engine::Task StartCountingAfterDelay();
    void EndInterval();
    void StayOnTheMostUsedQualitySettings();
    void DebugLog(const std::string& line) const;
};

}  // namespace Game
