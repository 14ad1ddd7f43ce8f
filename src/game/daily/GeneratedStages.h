// Builds the generated stages on the worker pool, never in a frame: the day's stage once per day (kept
// in the preference store, so a relaunch does not search again) and endless stages on demand, the next
// one of a run made while the current one is played. Starts play when the asked-for stage is ready.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/futures/Future.h"
#include "game/daily/GeneratedPlay.h"
#include "game/model/CivilDate.h"
#include "game/model/RandomStages.h"
#include "game/model/StageGenerator.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Task.h"

namespace Game {

class GeneratedStages : public Engine::Component {
  public:
    static Engine::Ref<GeneratedStages> instance;

    // The day's search starts this long after the scene, once the first screen has faded in: the
    // screen's first showing is the heaviest frame of a launch, and the search should not share it.
    static constexpr float kDailyStartDelaySeconds = 1.0f;

    void Awake() override;
    void Start() override;  // prepares today's stage after the delay

    // ---- the day's stage ----
    // Takes the stored stage of `date`, or builds it on a worker and stores it when done.
    void PrepareDaily(const CivilDate& date);
    bool dailyReady() const { return _daily.has_value(); }
    bool dailyBuilding() const { return _dailyBuild != nullptr; }
    const CivilDate& dailyDate() const { return _dailyDate; }
    // Plays the day's stage; false while it is still being built.
    bool PlayDaily();

    // ---- endless ----
    // Plays the stage of (seed, difficulty) as soon as it is built; the request before is dropped.
    void PlayEndless(std::uint64_t seed, Difficulty difficulty);
    // Builds a stage ahead, so the next PlayEndless of the same pair starts at once.
    void PrepareEndless(std::uint64_t seed, Difficulty difficulty);
    bool endlessPending() const { return _playWhenReady; }

  private:
    struct EndlessSlot {
        std::uint64_t seed = 0;
        Difficulty difficulty = Difficulty::Easy;
        std::shared_ptr<Korvo::Future<GeneratedStage>> build;
    };

    Engine::Task PrepareTodayAfterDelay();
    void TakeDaily(Korvo::IFuture<GeneratedStage>& built);
    void TakeEndless(Korvo::IFuture<GeneratedStage>& built);
    void StartPlay(GeneratedStageInfo info);

    CivilDate _dailyDate;
    std::optional<StageModule> _daily;
    std::shared_ptr<Korvo::Future<GeneratedStage>> _dailyBuild;
    std::optional<EndlessSlot> _endless;
    bool _playWhenReady = false;
};

}  // namespace Game
