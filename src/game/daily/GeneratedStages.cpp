// Generated stages: searches on the shared worker pool, results taken on the main thread.
#include "game/daily/GeneratedStages.h"

#include <string>

#include "game/daily/DailyRecord.h"
#include "game/daily/Today.h"
#include "game/windows/WindowManager.h"
#include "platform/log/Log.h"

namespace Game {

// Has stages built through futures and opens the play screen once one can be played. PrepareDaily
// loads the day's stage or starts a build, whose callback TakeDaily keeps and stores it for
// PlayDaily. Endless play has one slot of seed, difficulty and future, and starts when the build
// is finished and _playWhenReady is set. Both conditions meet in TakeEndless, which starts the
// stage and prepares the next seed. A callback whose future is no longer the current one is
// recognised by address and ignored.
Engine::Ref<GeneratedStages> GeneratedStages::instance;

namespace {

// Throwing the stored exception again is the way to reach its text. The future must have failed,
// so callers check its state first.
std::string ErrorText(Korvo::IFuture<GeneratedStage>& built) {
    try {
        std::rethrow_exception(built.error());
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

void GeneratedStages::Awake() { instance = this; }

void GeneratedStages::Start() { StartTask(PrepareTodayAfterDelay()); }

Engine::Task GeneratedStages::PrepareTodayAfterDelay() {
    co_await Engine::RealSeconds{kDailyStartDelaySeconds};
    PrepareDaily(Today());
}

void GeneratedStages::PrepareDaily(const CivilDate& date) {
    _dailyDate = date;
    // Also clears the stage of an earlier day, so dailyReady() is false while the new one is being
    // built.
    _daily = DailyRecord::LoadStage(date);
    if (_daily) {
        Engine::Log::Info("Daily stage of " + DateText(date) + " taken from the store");
        return;
    }
    Engine::Log::Info("Daily stage of " + DateText(date) + " is being built");
    _dailyBuild = Korvo::Future<GeneratedStage>::Create();
    const Korvo::FutureCallback<GeneratedStage> take(this, "TakeDaily",
                                                     [this](Korvo::IFuture<GeneratedStage>& f) { TakeDaily(f); });
    // The callback is attached before Process starts the work, so a quick build cannot finish
    // unnoticed.
    _dailyBuild->OnComplete(take);
    // The date is captured by value, because the caller's reference may be gone by the time the
    // build runs.
    _dailyBuild->Process([date] { return BuildDailyStage(date); });
}

void GeneratedStages::TakeDaily(Korvo::IFuture<GeneratedStage>& built) {
    if (&built != _dailyBuild.get()) return;  // a later day was asked for meanwhile
    _dailyBuild.reset();
    // A build can fail in two ways: the future itself fails, or it succeeds with a result that
    // carries an error text. The state is tested first so that value() is read only after success.
    if (built.state() != Korvo::FutureState::Success || !built.value().error.empty()) {
        const std::string why = built.state() == Korvo::FutureState::Success ? built.value().error : ErrorText(built);
        Engine::Log::Error("The daily stage of " + DateText(_dailyDate) + " cannot be built: " + why);
        return;
    }
    _daily = built.value().stage;
    DailyRecord::SaveStage(_dailyDate, *_daily);
    Engine::Log::Info("Daily stage of " + DateText(_dailyDate) + " ready: " + std::to_string(_daily->steps.size()) +
                      " shifts, proven shortest");
}

bool GeneratedStages::PlayDaily() {
    if (!_daily) return false;
    // Drops a waiting endless request, which would otherwise open its own stage over the daily one
    // when its build finished.
    _playWhenReady = false;
    GeneratedStageInfo info;
    info.kind = GeneratedKind::Daily;
    // Copied rather than moved, so the same day can be played again.
    info.stage = *_daily;
    info.date = _dailyDate;
    StartPlay(std::move(info));
    return true;
}

void GeneratedStages::PrepareEndless(std::uint64_t seed, Difficulty difficulty) {
    // The same pair keeps its slot, whether its build is running or done. Another pair replaces
    // the slot, and the old build's callback then fails the address test in TakeEndless.
    if (_endless && _endless->seed == seed && _endless->difficulty == difficulty) return;
    _endless = EndlessSlot{seed, difficulty, Korvo::Future<GeneratedStage>::Create()};
    const Korvo::FutureCallback<GeneratedStage> take(this, "TakeEndless",
                                                     [this](Korvo::IFuture<GeneratedStage>& f) { TakeEndless(f); });
    _endless->build->OnComplete(take);
    _endless->build->Process([seed, difficulty] { return BuildEndlessStage(seed, difficulty); });
}

void GeneratedStages::PlayEndless(std::uint64_t seed, Difficulty difficulty) {
    PrepareEndless(seed, difficulty);
    _playWhenReady = true;
    // A stage built ahead had its callback while nobody was waiting, and TakeEndless left it in
    // the slot. No second callback is due, so it is taken here.
    if (_endless->build->state() == Korvo::FutureState::Success) TakeEndless(*_endless->build);
}

void GeneratedStages::TakeEndless(Korvo::IFuture<GeneratedStage>& built) {
    // Without _playWhenReady the finished stage stays in the slot until PlayEndless asks for it.
    if (!_endless || &built != _endless->build.get() || !_playWhenReady) return;
    _playWhenReady = false;
    if (built.state() != Korvo::FutureState::Success || !built.value().error.empty()) {
        const std::string why = built.state() == Korvo::FutureState::Success ? built.value().error : ErrorText(built);
        Engine::Log::Error("The endless stage of seed " + std::to_string(_endless->seed) + " cannot be built: " + why);
        _endless.reset();
        return;
    }
    GeneratedStageInfo info;
    info.kind = GeneratedKind::Endless;
    info.stage = built.value().stage;
    info.seed = _endless->seed;
    info.difficulty = _endless->difficulty;
    // Seed and difficulty for the next build are read before info is moved away. PrepareEndless
    // then replaces the slot and may free the future behind built, so built must not be used after
    // that call.
    const std::uint64_t next = NextEndlessSeed(info.seed);
    const Difficulty difficulty = info.difficulty;
    StartPlay(std::move(info));
    // The run goes on with the next seed: built while this stage is played.
    PrepareEndless(next, difficulty);
}

// Opening the play screen (again, when it shows) builds the board from the current stage.
void GeneratedStages::StartPlay(GeneratedStageInfo info) {
    // Begin must come before the window opens, or the board would be built from the stage before.
    GeneratedPlay::Begin(std::move(info));
    WindowManager::OpenWindow(WindowName::GW_PLAY);
}

}  // namespace Game
