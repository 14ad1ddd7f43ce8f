// The daily keys in the engine preference store: read back with the game's own parsers, written at once.
#include "game/daily/DailyRecord.h"

#include <string>

#include "game/model/StageGenerator.h"
#include "game/model/StageParser.h"
#include "game/model/StageProof.h"
#include "game/model/StageWriter.h"
#include "platform/log/Log.h"
#include "platform/storage/PlayerPrefs.h"

namespace Game {

// Keeps the day's stage and the best daily solves as text in the preference store, and counts the
// streak of solved days. A stage takes two entries, its text and its date, and is handed back only
// if the date matches and its steps pass the checks. Results are read whole, changed by
// OfferResult and written back whole. SolvedStreak walks back day by day: with the 1st to 3rd
// solved and today, the 4th, still open, it starts at the 3rd and returns 3; with yesterday open
// too it returns 0.
int SolvedStreak(const LevelResults& days, const CivilDate& today) {
    CivilDate day = days.Best(DateLevelId(today)) ? today : AddDays(today, -1);
    int streak = 0;
    while (days.Best(DateLevelId(day))) {
        ++streak;
        day = AddDays(day, -1);
    }
    return streak;
}

std::optional<StageModule> DailyRecord::LoadStage(const CivilDate& date) {
    const Engine::PlayerPrefs* prefs = Engine::PlayerPrefs::Current();
    if (!prefs || prefs->GetString(kDailyStageDateKey) != DateText(date)) return std::nullopt;
    const ParseResult<StageModule> stage = ParseStage(prefs->GetString(kDailyStageKey));
    // Holds either the parse error or what CheckSteps found, so the stage is looked into only
    // after it has parsed.
    std::optional<std::string> problem = stage ? CheckSteps(*stage.value) : std::optional<std::string>(stage.error);
    if (stage && !problem && stage.value->steps.size() > static_cast<std::size_t>(kProofDepth))
        problem = "more steps than a daily stage has";
    if (problem) {
        Engine::Log::Error("The stored daily stage of " + DateText(date) + " cannot be played (" + *problem +
                           "); it is built again");
        return std::nullopt;
    }
    return stage.value;
}

void DailyRecord::SaveStage(const CivilDate& date, const StageModule& stage) {
    Engine::PlayerPrefs* prefs = Engine::PlayerPrefs::Current();
    if (!prefs) return;
    // Text and date are both set before the one Save, since LoadStage trusts the text only by the
    // date beside it.
    prefs->SetString(kDailyStageKey, StageFileText(stage));
    prefs->SetString(kDailyStageDateKey, DateText(date));
    prefs->Save();
}

LevelResults DailyRecord::LoadResults() {
    Engine::PlayerPrefs* prefs = Engine::PlayerPrefs::Current();
    const std::string raw = prefs ? prefs->GetString(kDailyResultsKey) : std::string();
    if (raw.empty()) return {};
    ParseResult<LevelResults> results = LevelResults::FromJson(raw);
    if (results) return std::move(*results.value);
    const std::string aside = std::string(kDailyResultsKey) + ".unreadable";
    // The copy is needed because the next solve that OfferResult stores overwrites the main key.
    // prefs cannot be null here, as raw would then have been empty.
    prefs->SetString(aside, raw);
    Engine::Log::Error("Daily results under \"" + std::string(kDailyResultsKey) + "\" cannot be read (" +
                       results.error + "); kept them under \"" + aside + "\"");
    return {};
}

LevelResults DailyRecord::OfferResult(const CivilDate& date, const LevelResult& result) {
    LevelResults results = LoadResults();
    Engine::PlayerPrefs* prefs = Engine::PlayerPrefs::Current();
    // Offer stands first so that the returned results take in this solve even when there is no
    // store to write to.
    if (results.Offer(DateLevelId(date), result) && prefs) {
        prefs->SetString(kDailyResultsKey, results.ToJson());
        prefs->Save();
    }
    return results;
}

}  // namespace Game
