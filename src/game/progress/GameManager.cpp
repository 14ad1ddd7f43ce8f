// Progress record loading (current Base64 form and the older unencoded form), digest check and saving.
#include "game/progress/GameManager.h"

#include <limits>
#include <string>
#include <vector>

#include "game/progress/Ticks.h"
#include "platform/log/Log.h"
#include "platform/storage/Crypto.h"
#include "platform/storage/PlayerPrefs.h"

namespace Game {

Engine::Ref<GameManager> GameManager::instance;
DataSaveModule GameManager::dataSave;
int GameManager::currentLevel = 1;
GameState GameManager::gameState = GameState::MENU;
LevelResults GameManager::bestResults;
std::optional<LevelResult> GameManager::lastResult;

namespace {

constexpr std::string_view kMissingDateLine = "data cu chua co date  , tao moi date";
constexpr std::string_view kEditedLine = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaa Phat hien nghi van hack";

// Without a preference store the result is empty, which LoadRecord treats as a first start and
// LoadBestResults as having no results.
std::string StoredString(std::string_view key) {
    const Engine::PlayerPrefs* prefs = Engine::PlayerPrefs::Current();
    return prefs ? prefs->GetString(key) : std::string();
}

// Records written by older versions lack the time stamps; they load with first-start values.
void ReportDefaulted(const std::vector<std::string_view>& defaulted) {
    if (defaulted.empty()) return;
    std::string names;
    for (const std::string_view name : defaulted) names += (names.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    Engine::Log::Warning("Saved progress has no " + names + "; loaded with the first-start value 0");
}

// The count comes from the save file, which may hold any int: it stops at the largest instead of overflowing.
void CountThisStart(DataSaveModule& record) {
    if (record.openGameCount < std::numeric_limits<std::int32_t>::max()) ++record.openGameCount;
}

}  // namespace

// The manager constructed last is the one `instance` refers to. The progress is static, so it does
// not belong to any one component.
GameManager::GameManager() { instance = this; }

std::string GameManager::Md5Sum(std::string_view strToEncrypt) { return Engine::Md5Hex(strToEncrypt); }

// ---- a level's life ----

void GameManager::SelectLevel(int level) { currentLevel = level; }

void GameManager::CompleteLevel(const LevelResult& result, int totalLevels) {
    lastResult = result;
    Entries entries;
    // Offer updates `bestResults` itself and tells whether it did, so the JSON taken after it
    // already holds the new best.
    if (bestResults.Offer(currentLevel, result)) entries.emplace_back(kBestResultsKey, bestResults.ToJson());
    // Replaying a lower level unlocks nothing: with levelMax 5, solving level 3 leaves it at 5.
    // `currentLevel` stays on the solved level until GoToNextLevel.
    if (HasNextLevel(totalLevels) && currentLevel == dataSave.levelMax.GetValue()) {
        ++dataSave.levelMax;
        const Entries record = RecordEntries();
        entries.insert(entries.end(), record.begin(), record.end());
    }
    if (!entries.empty()) Store(entries);
}

void GameManager::CompleteGeneratedStage(const LevelResult& result) { lastResult = result; }

bool GameManager::HasNextLevel(int totalLevels) { return currentLevel != totalLevels; }

// No bound is applied here; HasNextLevel is the test for whether there is a level to go to.
void GameManager::GoToNextLevel() { ++currentLevel; }

// ---- the stored record ----

void GameManager::Store(const Entries& entries) {
    // Every value is set before the single Save, so a record and its digest are written out
    // together. Without a store nothing is written and the state stays in memory.
    Engine::PlayerPrefs* prefs = Engine::PlayerPrefs::Current();
    if (!prefs) return;
    for (const auto& [key, value] : entries) prefs->SetString(key, value);
    prefs->Save();
}

// The order matters: the stamp and the second copy go in before the JSON is made, and the digest
// is taken from that JSON, before Base64, followed by the level's text. DigestMatches must build
// the same text, or every stored record would fail its check. With todayDate 1000 and level 7 the
// second copy is 1007.
GameManager::Entries GameManager::RecordEntries() {
    dataSave.todayDate = NowTicks();
    dataSave.numBlockInDayCount = dataSave.todayDate + dataSave.levelMax.GetValue();
    const std::string json = dataSave.ToJson();
    return {{kSaveHashKey, Md5Sum(json + dataSave.levelMax.ToString())}, {kSaveDataKey, Engine::Base64Encode(json)}};
}

void GameManager::SaveData() { Store(RecordEntries()); }

void GameManager::LoadDataSave() {
    LoadRecord();
    LoadBestResults();
}

// Unreadable results are kept aside and the player starts without any; the progress is not touched.
void GameManager::LoadBestResults() {
    // Cleared first, so a repeated load that finds nothing or cannot read the text does not keep
    // results from before.
    bestResults = LevelResults{};
    lastResult.reset();
    const std::string raw = StoredString(kBestResultsKey);
    if (raw.empty()) return;
    ParseResult<LevelResults> results = LevelResults::FromJson(raw);
    if (results) {
        bestResults = std::move(*results.value);
        return;
    }
    const std::string aside = std::string(kBestResultsKey) + ".unreadable";
    // Only the copy is written; the original key keeps its text until CompleteLevel next stores a
    // best result.
    Store({{aside, raw}});
    Engine::Log::Error("Best results under \"" + std::string(kBestResultsKey) + "\" cannot be read (" + results.error +
                       "); kept them under \"" + aside + "\"");
}

void GameManager::LoadRecord() {
    Engine::Log::Info("load data coroutine");
    const std::string raw = StoredString(kSaveDataKey);
    std::vector<std::string_view> defaulted;
    if (raw.empty()) {
        StartNewRecord();
        SaveData();
        return;
    }
    // The two forms are told apart by trying them: a JSON object opens with a brace, which is not
    // in the Base64 alphabet, so an encoded record fails here and goes on to LoadEncoded.
    if (ParseResult<DataSaveModule> unencoded = DataSaveModule::FromJson(raw, &defaulted)) {
        ReportDefaulted(defaulted);
        // Set before LoadUnencoded, which counts, checks and saves `dataSave` rather than taking a
        // record of its own.
        dataSave = *unencoded.value;
        LoadUnencoded(raw);
    } else {
        LoadEncoded(raw);
    }
}

// Changes memory only; the callers save the new record afterwards.
void GameManager::StartNewRecord() {
    dataSave = DataSaveModule{};
    dataSave.date = NowTicks();
    dataSave.levelMax = SafeInt(1);
}

// A save written before records were encoded: checked, and rewritten only when something changes.
void GameManager::LoadUnencoded(const std::string& raw) {
    CountThisStart(dataSave);
    if (dataSave.date == 0) {
        // Stamping also saves, so a record without a first-start date is rewritten here in the
        // encoded form with a new digest.
        StampDateIfMissing();
        return;
    }
    // In this form the stored text is the JSON the digest covers. On a match nothing is written,
    // and the raised start count waits in memory for the next SaveData.
    if (DigestMatches(raw)) return;
    Engine::Log::Warning(kEditedLine);
    TakeLevelFromSecondCopy();
    SaveData();
}

void GameManager::LoadEncoded(const std::string& raw) {
    const std::optional<std::string> json = Engine::Base64Decode(raw);
    std::vector<std::string_view> defaulted;
    ParseResult<DataSaveModule> record =
        json ? DataSaveModule::FromJson(*json, &defaulted) : ParseResult<DataSaveModule>::Fail("not Base64");
    if (record) {
        ReportDefaulted(defaulted);
        dataSave = *record.value;
        // Checked against the decoded text as it was stored, not a fresh ToJson, and only after
        // `dataSave` is set, because DigestMatches adds the level from there.
        if (!DigestMatches(*json)) {
            Engine::Log::Warning(kEditedLine);
            TakeLevelFromSecondCopy();
            SaveData();
        }
        SaveData();
    } else {
        // Keep the player's unreadable data instead of overwriting it with the new record.
        Store({{kUnreadableSaveKey, raw}});
        Engine::Log::Error("Saved progress under \"" + std::string(kSaveDataKey) + "\" cannot be read (" +
                           record.error + "); kept it under \"" + std::string(kUnreadableSaveKey) +
                           "\" and started a new record");
        StartNewRecord();
        SaveData();
    }
    CountThisStart(dataSave);
    StampDateIfMissing();
}

// With 50 levels, a stored 0 becomes 1, 60 becomes 50, and 12 stays without a log line. The held
// value is in memory only until the next SaveData writes it.
void GameManager::HoldLevelMaxTo(int levels) {
    if (levels < 1) return;
    const int stored = dataSave.levelMax.GetValue();
    const int held = stored < 1 ? 1 : (stored > levels ? levels : stored);
    if (held == stored) return;
    Engine::Log::Warning("Saved highest level " + std::to_string(stored) + " is outside 1.." + std::to_string(levels) +
                         "; using " + std::to_string(held));
    dataSave.levelMax = SafeInt(held);
}

bool GameManager::DigestMatches(std::string_view json) {
    return StoredString(kSaveHashKey) == Md5Sum(std::string(json) + dataSave.levelMax.ToString());
}

// The second copy survives an edit of "levelMax" alone; level 1 stays playable when both were edited.
void GameManager::TakeLevelFromSecondCopy() {
    // The reverse of the sum in RecordEntries: 1007 - 1000 gives level 7. The file may hold any
    // 64-bit values, so the subtraction is unsigned, where wrapping is defined and signed overflow
    // is not; the low 32 bits are then read as a signed level. A result of 0 or -3 becomes level
    // 1.
    const auto level = static_cast<std::int32_t>(static_cast<std::uint32_t>(
        static_cast<std::uint64_t>(dataSave.numBlockInDayCount) - static_cast<std::uint64_t>(dataSave.todayDate)));
    dataSave.levelMax = SafeInt(level < 1 ? 1 : level);
}

// A date of 0 means none was recorded. Once set it is kept, so later calls return without saving.
void GameManager::StampDateIfMissing() {
    if (dataSave.date != 0) return;
    dataSave.date = NowTicks();
    SaveData();
    Engine::Log::Info(kMissingDateLine);
}

}  // namespace Game
