// Stage lookup, replay and judgement of posted solves.
#include "SolveCheck.h"

#include "StageFiles.h"
#include "game/model/RandomStages.h"
#include "game/model/ShiftText.h"
#include "game/model/StageIds.h"

namespace Scores {
namespace {

// Judges posted solves by replaying them on the board of the stage they name. Judge turns away
// future days and unreadable text first, then gets the stage, replays the shifts and compares the
// claim with what the replay earned. Shipped stages are prepared in Open and later only read;
// daily and endless ones are built on demand and shared through a cache of futures. One mutex
// guards that cache and its age list, another the count of running builds, and neither is held
// while a stage is generated.
std::shared_ptr<const CheckedStage> Checked(const Game::StageModule& stage) {
    const std::optional<Game::BoardModel> start = Game::BoardModel::StartOf(stage);
    const std::optional<Game::BoardModel> target = Game::BoardModel::TargetOf(stage);
    if (!start || !target) return nullptr;
    std::vector<Game::LineShift> solution;
    for (const Game::HintStepModule& step : stage.steps)
        if (const std::optional<Game::LineShift> shift = Game::FromHintStep(step)) solution.push_back(*shift);
    // The length comes from the stored steps, not from the converted shifts, so a step skipped
    // above still counts towards shortestMoves.
    return std::make_shared<const CheckedStage>(
        CheckedStage{*start, *target, std::move(solution), static_cast<int>(stage.steps.size())});
}

// Moves and earned score keep their defaults, so a refusal made here carries only its kind and
// reason.
SolveVerdict Refusal(SolveVerdict::Kind kind, std::string why) {
    SolveVerdict verdict;
    verdict.kind = kind;
    verdict.why = std::move(why);
    return verdict;
}

}  // namespace

SolveVerdict ReplaySolve(const CheckedStage& stage, std::string_view shifts) {
    const std::optional<std::vector<Game::LineShift>> parsed = Game::ParseShifts(shifts);
    if (!parsed) return Refusal(SolveVerdict::Kind::Unreadable, "shifts are not readable");
    // A copy, since the stage is const and may be shared with other threads replaying it.
    Game::BoardModel board = stage.start;
    for (const Game::LineShift& shift : *parsed) board.Shift(shift);
    // Only the final board counts: any route to the target is accepted, but passing through it and
    // moving on is not.
    if (!(board == stage.target)) return Refusal(SolveVerdict::Kind::NotSolved, "the shifts do not solve the stage");
    SolveVerdict verdict;
    verdict.moves = static_cast<int>(parsed->size());
    verdict.earned = Game::ScoreOfSolve(verdict.moves, stage.shortestMoves);
    return verdict;
}

// If today is day 20000, day 20001 is accepted and day 20002 is refused. An id that names no stage
// gives false here and is left for the stage lookup to refuse.
bool IsFutureDay(std::int32_t levelId, const Game::CivilDate& today) {
    const std::optional<Game::StageRef> ref = Game::StageRefOfLevelId(levelId);
    // A player a few hours ahead of UTC is already on tomorrow's stage.
    return ref && ref->kind == Game::StageKind::Daily &&
           Game::DaysSinceEpoch(ref->date) > Game::DaysSinceEpoch(today) + 1;
}

std::unique_ptr<SolveCheck> SolveCheck::Open(const std::filesystem::path& stagesDir, Options options,
                                             std::string& error, std::vector<std::string>& problems) {
    StageTool::LoadedStages loaded = StageTool::LoadStages(stagesDir);
    if (loaded.stages.empty()) {
        error = loaded.errors.empty() ? "no stages in " + stagesDir.string() : loaded.errors.front();
        return nullptr;
    }
    problems = std::move(loaded.errors);
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<SolveCheck> check(new SolveCheck(options));
    for (const StageTool::LoadedStage& stage : loaded.stages) {
        // Grows to the highest level seen, leaving null in the gaps: levels 1, 2 and 5 give five
        // slots, with 3 and 4 empty. shippedCount() counts those slots too.
        if (check->_shipped.size() < static_cast<std::size_t>(stage.level)) check->_shipped.resize(stage.level);
        check->_shipped[static_cast<std::size_t>(stage.level) - 1] = Checked(stage.stage);
    }
    return check;
}

std::shared_ptr<const CheckedStage> SolveCheck::Stage(std::int32_t levelId) {
    const std::optional<Game::StageRef> ref = Game::StageRefOfLevelId(levelId);
    if (!ref) return nullptr;
    if (ref->kind == Game::StageKind::Shipped)
        return static_cast<std::size_t>(levelId) <= _shipped.size() ? _shipped[static_cast<std::size_t>(levelId) - 1]
                                                                     : nullptr;
    Shared stage;
    std::promise<std::shared_ptr<const CheckedStage>> building;
    bool mine = false;
    {
        std::lock_guard lock(_mutex);
        if (const auto found = _cache.find(levelId); found != _cache.end()) {
            // Moves the entry to the front without invalidating list iterators, so the one stored
            // in the cache entry stays valid.
            _ages.splice(_ages.begin(), _ages, found->second.age);
            stage = found->second.stage;
        } else {
            // The first asker builds; whoever asks meanwhile waits for the same build.
            mine = true;
            // The future enters the cache before the build starts, under the same lock as the
            // lookup, so two askers cannot both become the builder.
            stage = building.get_future().share();
            _ages.push_front(levelId);
            _cache.emplace(levelId, Entry{stage, _ages.begin()});
            // Map and age list shrink together. With room for 2 and ages 7, 5, asking for 9 gives
            // 9, 7, 5 and drops 5. Threads already waiting on a dropped entry hold their own copy
            // of the future and still get its result.
            while (_cache.size() > _options.cacheSize) {
                _cache.erase(_ages.back());
                _ages.pop_back();
            }
        }
    }
    // Runs outside the lock, so lookups of other stages go on during a slow build.
    if (mine) building.set_value(Build(levelId));
    return stage.get();
}

std::shared_ptr<const CheckedStage> SolveCheck::Build(std::int32_t levelId) {
    {
        std::unique_lock gate(_buildMutex);
        // With a limit of 2, a third build sleeps here until one of the running two gives up its
        // slot.
        _buildDone.wait(gate, [this] { return _building < _options.concurrentBuilds; });
        ++_building;
    }
    // Stage has already resolved this id, so the reference is present.
    const Game::StageRef ref = *Game::StageRefOfLevelId(levelId);
    Game::GeneratedStage generated;
    try {
        generated = ref.kind == Game::StageKind::Daily ? Game::BuildDailyStage(ref.date)
                                                       : Game::BuildEndlessStage(ref.seed, ref.difficulty);
    } catch (...) {
        // Out of memory: this post is refused, not the server, and the next one tries again.
        generated.error = "the stage could not be built";
        // Removing the entry lets a later request build again. Those already waiting still receive
        // null through the promise. A generator that reports an error without throwing does not
        // come here, and its null result stays cached.
        std::lock_guard lock(_mutex);
        if (const auto found = _cache.find(levelId); found != _cache.end()) {
            _ages.erase(found->second.age);
            _cache.erase(found);
        }
    }
    {
        std::lock_guard gate(_buildMutex);
        --_building;
    }
    // One slot came free and all waiters want the same thing, so waking one is enough.
    _buildDone.notify_one();
    return generated.error.empty() ? Checked(generated.stage) : nullptr;
}

SolveVerdict SolveCheck::Judge(std::int32_t levelId, std::string_view shifts, int claimedScore, int claimedStars,
                               const Game::CivilDate& today) {
    if (IsFutureDay(levelId, today))
        return Refusal(SolveVerdict::Kind::FutureDay, "level " + std::to_string(levelId) + " is a day still to come");
    // Unreadable shifts are refused before any stage is built for them.
    if (!Game::ParseShifts(shifts)) return Refusal(SolveVerdict::Kind::Unreadable, "shifts are not readable");
    const std::shared_ptr<const CheckedStage> stage = Stage(levelId);
    if (!stage)
        return Refusal(SolveVerdict::Kind::UnknownStage,
                       "level " + std::to_string(levelId) + " is not a stage this server knows");
    // Parses the text a second time; the check above only decided whether looking up a stage was
    // worthwhile.
    SolveVerdict verdict = ReplaySolve(*stage, shifts);
    if (verdict.kind == SolveVerdict::Kind::Solved &&
        (verdict.earned.score != claimedScore || verdict.earned.stars != claimedStars)) {
        // Moves and earned score stay in the verdict, so the caller can still see what the solve
        // was worth.
        verdict.kind = SolveVerdict::Kind::ClaimDiffers;
        verdict.why = "the solve earns score " + std::to_string(verdict.earned.score) + " and " +
                      std::to_string(verdict.earned.stars) + " stars";
    }
    return verdict;
}

}  // namespace Scores
