// The current generated stage, and its win: results kept apart from the shipped levels' progress.
#include "game/daily/GeneratedPlay.h"

#include <limits>

#include "game/daily/DailyRecord.h"
#include "game/progress/GameManager.h"
#include "game/uikit/LocalizedTexts.h"

namespace Game {
namespace {

// One optional slot holds the generated stage in play, and the other methods derive their answers
// from it. Begin fills it and End empties it; while it is empty the queries return an empty value,
// zero or, for ad pacing, the shipped level. The slot and the counter are function-local statics,
// so they last for the whole run and are shared by all callers without a lock.
std::optional<GeneratedStageInfo>& Slot() {
    static std::optional<GeneratedStageInfo> current;
    return current;
}

// Generated stages begun this run: the current one's number.
int& Begun() {
    static int count = 0;
    return count;
}

}  // namespace

const std::optional<GeneratedStageInfo>& GeneratedPlay::Current() { return Slot(); }

void GeneratedPlay::Begin(GeneratedStageInfo info) {
    Slot() = std::move(info);
    // End does not reset the count, so a stage begun after a return to shipped levels continues
    // the numbering. It stops at the largest int because signed overflow is undefined.
    if (Begun() < std::numeric_limits<int>::max()) ++Begun();
}

int GeneratedPlay::AdPacingLevel() { return Slot() ? Begun() : GameManager::currentLevel; }

void GeneratedPlay::End() { Slot().reset(); }

std::optional<StageRef> GeneratedPlay::Stage() {
    const std::optional<GeneratedStageInfo>& info = Slot();
    if (!info) return std::nullopt;
    if (info->kind == GeneratedKind::Daily) return DailyStageRef(info->date);
    return EndlessStageRef(info->seed, info->difficulty);
}

int GeneratedPlay::LevelId() {
    const std::optional<StageRef> stage = Stage();
    return stage ? stage->levelId : 0;
}

std::string GeneratedPlay::Caption() {
    const std::optional<GeneratedStageInfo>& info = Slot();
    if (!info) return {};
    if (info->kind == GeneratedKind::Daily) return DateText(info->date);
    const std::string difficulty = Ui::TextOf("endless." + std::string(DifficultyName(info->difficulty)),
                                              std::string(DifficultyName(info->difficulty)));
    return Ui::WithValue(Ui::TextOf("endless.seed", "Seed {0}"), std::to_string(info->seed)) + " · " + difficulty;
}

std::string GeneratedPlay::ShortName() {
    const std::optional<GeneratedStageInfo>& info = Slot();
    if (!info) return {};
    // Cutting five characters drops the year and its dash, so "2027-01-04" becomes "01-04"; this
    // relies on DateText keeping that layout.
    return info->kind == GeneratedKind::Daily ? DateText(info->date).substr(5) : std::to_string(info->seed);
}

std::optional<LevelResult> GeneratedPlay::Best() {
    const std::optional<GeneratedStageInfo>& info = Slot();
    if (!info) return std::nullopt;
    if (info->kind == GeneratedKind::Daily) return DailyRecord::LoadResults().Best(DateLevelId(info->date));
    // Endless solves have no entry in the daily results, so the last result is used.
    return GameManager::lastResult;
}

}  // namespace Game
