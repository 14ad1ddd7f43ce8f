// The server's own judgement of a posted solve: the stage rebuilt from its level id (shipped stage
// files, the day's stage, an endless seed and difficulty), the kept shifts replayed on the board model,
// and the moves, stars and score worked out with the game's own scoring. No HTTP here.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/model/BoardModel.h"
#include "game/model/CivilDate.h"
#include "game/model/LineShift.h"
#include "game/model/SolveScore.h"

namespace Scores {

// What a replay needs of a stage.
struct CheckedStage {
    Game::BoardModel start;
    Game::BoardModel target;
    std::vector<Game::LineShift> solution;  // the stored one
    int shortestMoves = 0;                  // its length
};

struct SolveVerdict {
    enum class Kind {
        Solved,        // the shifts solve the stage and the claim matches
        Unreadable,    // the shifts text is not one the game writes
        UnknownStage,  // the level id names no stage this server can build
        FutureDay,     // a day after the server's tomorrow
        NotSolved,     // the shifts do not end on the stage's target
        ClaimDiffers,  // solved, but the posted score or stars are not what the solve earns
    } kind = Kind::Solved;
    int moves = 0;
    Game::LevelScore earned;  // when solved (ClaimDiffers too)
    std::string why;          // for the reply, when not Solved
};

// Replays `shifts` (ShiftText) from the stage's start: pure, for the tests and for SolveCheck.
SolveVerdict ReplaySolve(const CheckedStage& stage, std::string_view shifts);

// Whether a level id's day lies more than a day after `today` (UTC); false for other stage kinds.
bool IsFutureDay(std::int32_t levelId, const Game::CivilDate& today);

// Stages by level id, thread-safe. Shipped stages are read once at Open; the day's and endless stages
// run the solver, so they are built on the calling thread (a worker, never the front's event loop),
// at most a few at once, and the last `cacheSize` kept.
class SolveCheck {
  public:
    struct Options {
        std::size_t cacheSize = 512;
        int concurrentBuilds = 2;  // each build may take a second and a few hundred MB
    };
    // Reads `stagesDir`/stageInfo.json and the stage files it lists; nullptr with `error` when the index
    // cannot be read. Stage files that do not parse are skipped and listed in `problems`.
    static std::unique_ptr<SolveCheck> Open(const std::filesystem::path& stagesDir, Options options,
                                            std::string& error, std::vector<std::string>& problems);

    int shippedCount() const { return static_cast<int>(_shipped.size()); }

    // Null for an id that names no stage here (a shipped level without a readable file included).
    std::shared_ptr<const CheckedStage> Stage(std::int32_t levelId);

    // The whole judgement of a post: the stage, the replay and the claim.
    SolveVerdict Judge(std::int32_t levelId, std::string_view shifts, int claimedScore, int claimedStars,
                       const Game::CivilDate& today);

  private:
    explicit SolveCheck(Options options) : _options(options) {}
    std::shared_ptr<const CheckedStage> Build(std::int32_t levelId);

    using Shared = std::shared_future<std::shared_ptr<const CheckedStage>>;
    struct Entry {
        Shared stage;
        std::list<std::int32_t>::iterator age;
    };

    Options _options;
    std::vector<std::shared_ptr<const CheckedStage>> _shipped;  // level n at n - 1; null when unreadable
    std::mutex _mutex;
    std::unordered_map<std::int32_t, Entry> _cache;
    std::list<std::int32_t> _ages;  // most recently used first
    std::mutex _buildMutex;
    std::condition_variable _buildDone;
    int _building = 0;  // under _buildMutex
};

}  // namespace Scores
