// Generation plan (pictures and palettes, chosen in level order) and the scramble-and-prove loop per level.
#include "game/model/StageGenerator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/model/BoardModel.h"
#include "game/model/ParallelFor.h"
#include "game/model/Solver.h"
#include "game/model/SplitMix64.h"
#include "game/model/StagePictures.h"

namespace Game {
namespace {

// Makes stages by scrambling a picture with random line shifts and asking the solver whether the
// way back is long enough. GenerateStages first plans all levels in order from one random stream,
// then builds them in parallel, each with a generator seeded from the run's seed and its level, so
// the thread count does not change the result. GenerateStage makes a single plan and goes through
// the same Build.
constexpr int kMaxShifts = 12;
constexpr int kScramblesPerPicture = 12;
constexpr int kRecentFamilies = 6;  // a drawing is not reused, turned or not, within this many levels
constexpr std::int32_t kColorIds[] = {1, 2, 3, 4, 5, 6, 7};

using Random = SplitMix64;

// What Build needs to know about a level, settled before any scrambling. GenerateStage leaves
// level at 0.
struct LevelPlan {
    int level = 0;
    int shifts = 0;
    std::vector<std::int32_t> palette;
    std::vector<int> pictures;  // indexes into the library, in the order they are tried
};

int PaletteSize(int level, int levelCount, Random& random) {
    if (level <= 5) return 2;
    // From 2 colours early to 4-5 at the end, with a little variety between neighbouring levels.
    const int base = 2 + (3 * (level - 1)) / levelCount;
    // With 60 levels, level 41 has a base of 2 + 120 / 60 = 4, so it gets 4 or 5 colours.
    return std::min(5, base + random.Below(2));
}

std::vector<LevelPlan> Plan(std::uint64_t seed, int levelCount, const std::vector<Picture>& library) {
    // Every level draws from this one stream, so an added or dropped draw changes the plans that
    // follow it.
    Random random(seed);
    std::vector<LevelPlan> plans;
    std::vector<std::string> recent;
    for (int level = 1; level <= levelCount; ++level) {
        LevelPlan plan;
        plan.level = level;
        plan.shifts = TargetShifts(level, levelCount);
        const int colors = PaletteSize(level, levelCount, random);
        std::vector<std::int32_t> ids(std::begin(kColorIds), std::end(kColorIds));
        random.Shuffle(ids);
        plan.palette.assign(ids.begin(), ids.begin() + colors);

        std::vector<int> fresh, used;
        for (int i = 0; i < static_cast<int>(library.size()); ++i) {
            if (library[i].colorCount != colors) continue;
            const bool seen = std::find(recent.begin(), recent.end(), library[i].family) != recent.end();
            (seen ? used : fresh).push_back(i);
        }
        random.Shuffle(fresh);
        random.Shuffle(used);
        // Recently seen drawings go last, so Build reaches them only when every fresh picture has
        // failed.
        plan.pictures = fresh;
        plan.pictures.insert(plan.pictures.end(), used.begin(), used.end());
        // The call to front() below needs at least one picture.
        if (plan.pictures.empty()) throw std::logic_error("no picture in " + std::to_string(colors) + " colours");
        recent.push_back(library[plan.pictures.front()].family);
        if (static_cast<int>(recent.size()) > kRecentFamilies) recent.erase(recent.begin());
        plans.push_back(std::move(plan));
    }
    return plans;
}

PackedBoard PackPositions(const std::array<std::int32_t, kStageCells>& cells) {
    PackedBoard packed;
    // Cell numbers are packed as they stand, with no palette lookup; SetCell keeps their low three
    // bits.
    for (int k = 0; k < kStageCells; ++k) packed.SetCell(k % kStageSize, k / kStageSize, cells[k]);
    return packed;
}

// Random shifts, never two in a row on the same line (they would merge into one). Single-shift
// levels teach the drag, so their shift is one cell either way.
std::vector<int> Scramble(int shifts, Random& random) {
    std::vector<int> moves;
    int lastLine = -1;
    while (static_cast<int>(moves.size()) < shifts) {
        const int move = random.Below(kMoveCount);
        const int line = move / (kStageSize - 1);  // the rows, then the columns
        const int amount = move % (kStageSize - 1) + 1;
        // A shift of size - 1 cells is one cell the other way. Rejected draws are repeated, so the
        // result still has the full count.
        if (shifts == 1 && amount != 1 && amount != kStageSize - 1) continue;
        if (line == lastLine) continue;
        moves.push_back(move);
        lastLine = line;
    }
    return moves;
}

std::vector<HintStepModule> ToSteps(const std::vector<LineShift>& path) {
    std::vector<HintStepModule> steps;
    steps.reserve(path.size());
    for (const LineShift& shift : path) steps.push_back(ToHintStep(shift));
    return steps;
}

GeneratedStage Build(const LevelPlan& plan, const std::vector<Picture>& library, std::uint64_t seed) {
    // A generator per level keeps the scrambles independent of the order in which threads take the
    // jobs.
    Random random(seed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(plan.level)));
    GeneratedStage result;
    result.level = plan.level;
    // The search never goes deeper than kProofDepth; longer scrambles are only shown to have no
    // solution within it.
    const int depth = std::min(plan.shifts, kProofDepth);
    for (const int index : plan.pictures) {
        const Picture& picture = library[index];
        const PackedBoard target = PackPositions(picture.cells);
        for (int attempt = 0; attempt < kScramblesPerPicture; ++attempt) {
            ++result.attempts;
            const std::vector<int> moves = Scramble(plan.shifts, random);
            PackedBoard start = target;
            for (const int move : moves) ApplyMove(start, move);
            const SolveResult solved = SolveShortest(start, target, depth);

            std::vector<LineShift> path;
            if (plan.shifts <= kProofDepth) {
                // Keep only scrambles whose shortest way back is exactly as long as the scramble.
                if (!solved.path || static_cast<int>(solved.path->size()) != plan.shifts) continue;
                // The solver's path is stored, which may differ from the scramble undone but has
                // the same length.
                path = *solved.path;
                result.shortestProven = true;
            } else {
                if (solved.path) continue;  // a way back within the proof depth: too easy
                // Undoing runs from the last shift to the first with the amounts negated: Right 2
                // becomes Right -2, which ShortestForm turns into Left 2. This path may be longer
                // than the shortest one, so shortestProven is not set here.
                for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
                    const LineShift forward = MoveShift(*it);
                    path.push_back(ShortestForm({forward.direction, forward.line, -forward.positions}));
                }
            }
            BoardModel startBoard = BoardModel::Unpack(start);
            result.pictureName = picture.name;
            result.stage.colors = plan.palette;
            result.stage.solution.assign(picture.cells.begin(), picture.cells.end());
            result.stage.start.assign(startBoard.Cells().begin(), startBoard.Cells().end());
            result.stage.steps = ToSteps(path);
            return result;
        }
    }
    // Reached when every scramble of every picture was rejected, or when the plan has no pictures.
    // The stage is left unfilled, so error tells the outcome.
    result.error = "level " + std::to_string(plan.level) + ": no picture gives a stage of " +
                   std::to_string(plan.shifts) + " shifts";
    return result;
}

}  // namespace

int TargetShifts(int level, int levelCount) {
    if (level <= 1 || levelCount <= 1) return 1;
    // The floor of 2 keeps the divisor below at 1 or more in very short runs.
    const double last = std::max(2.0, 0.9 * levelCount);  // from here on: the most shifts
    const double t = std::min(1.0, (level - 1) / (last - 1));
    // With 100 levels, last is 90; level 46 has t = 45 / 89, about 0.51, which gives 1 + 6 = 7
    // shifts, and level 90 onwards gives 12.
    return std::clamp(1 + static_cast<int>(std::lround((kMaxShifts - 1) * std::pow(t, 0.9))), 1, kMaxShifts);
}

GeneratedStage GenerateStage(std::uint64_t seed, int shifts, int colors) {
    if (shifts < 1 || shifts > kProofDepth)
        throw std::invalid_argument("shifts outside 1.." + std::to_string(kProofDepth));
    const std::vector<Picture> library = AllPictures();
    Random random(seed ^ 0x5851F42D4C957F2Dull);  // the plan draws from another stream than the scrambles
    LevelPlan plan;
    plan.shifts = shifts;
    std::vector<std::int32_t> ids(std::begin(kColorIds), std::end(kColorIds));
    random.Shuffle(ids);
    // The colour count is forced into 2..5, and the picture filter below compares with the
    // resulting palette size, not the argument.
    plan.palette.assign(ids.begin(), ids.begin() + std::clamp(colors, 2, 5));
    for (int i = 0; i < static_cast<int>(library.size()); ++i) {
        if (library[i].colorCount == static_cast<int>(plan.palette.size())) plan.pictures.push_back(i);
    }
    random.Shuffle(plan.pictures);
    return Build(plan, library, seed);
}

std::vector<GeneratedStage> GenerateStages(std::uint64_t seed, int levelCount, int threads) {
    const std::vector<Picture> library = AllPictures();
    const std::vector<LevelPlan> plans = Plan(seed, levelCount, library);
    std::vector<GeneratedStage> stages(plans.size());
    // Each job writes only its own slot in a vector sized beforehand and just reads the plans and
    // library, so no lock is needed.
    ParallelFor(static_cast<int>(plans.size()), threads, [&](int i) { stages[i] = Build(plans[i], library, seed); });
    return stages;
}

}  // namespace Game
