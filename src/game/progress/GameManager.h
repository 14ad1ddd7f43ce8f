// Global game state and the player's saved progress: loading, checking and saving the record.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/progress/DataSaveModule.h"
#include "game/progress/GameState.h"
#include "game/progress/LevelResults.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"

namespace Game {

// Keys in the engine preference store. The record's text and digest formats are fixed by saves
// already on players' devices.
inline constexpr std::string_view kSaveDataKey = "fuckingHack";
inline constexpr std::string_view kSaveHashKey = "Data_Hash";
// Where a stored record that can be read in neither form is kept before a new one replaces it.
inline constexpr std::string_view kUnreadableSaveKey = "fuckingHack.unreadable";

class GameManager : public Engine::Component {
  public:
    GameManager();

    static Engine::Ref<GameManager> instance;
    // Read by the screens; written by loading, by the level operations below, and by the audio player's
    // sound and music switches (AudioManager), which stay in memory until the next SaveData.
    static DataSaveModule dataSave;
    static int currentLevel;  // 1-based
    static GameState gameState;
    static LevelResults bestResults;               // loaded with the progress
    static std::optional<LevelResult> lastResult;  // the solve the win popup shows

    // ---- a level's life: select, complete (which unlocks the next), go to the next ----
    // The level grid picked `level` to play.
    static void SelectLevel(int level);
    // The current level was solved (the solve's owner judged it, see SolveRecorder): it becomes
    // lastResult and the level's best when it beats the stored one (LevelResults::Offer); when the level
    // is the highest unlocked one and not the last of `totalLevels`, the next one unlocks. Whatever
    // changed is written in one save, so a run that ends right after the winning move keeps it all.
    static void CompleteLevel(const LevelResult& result, int totalLevels);
    // A generated stage (not one of the levels) was solved: shown as lastResult; its own record keeps
    // it (see DailyRecord), not the levels' best results.
    static void CompleteGeneratedStage(const LevelResult& result);
    // A level after the current one exists (NEXT can go on): false on the last of `totalLevels`.
    static bool HasNextLevel(int totalLevels);
    // The level after the current one becomes current.
    static void GoToNextLevel();

    // Loads, checks or creates the record, and reads the best results; called once when the
    // definitions holder is created.
    static void LoadDataSave();
    // Stamps the record, writes it with its digest and saves the engine preference store.
    static void SaveData();
    // Holds the highest unlocked level within 1 ... levels (a record may name levels that do not
    // exist); nothing changes when there are no levels. Logged when it changes the level.
    static void HoldLevelMaxTo(int levels);
    // MD5 (RFC 1321) of the UTF-8 bytes, as 32 lower-case hexadecimal digits.
    static std::string Md5Sum(std::string_view strToEncrypt);

  private:
    using Entries = std::vector<std::pair<std::string_view, std::string>>;
    // The one writer of the engine preference store's progress keys: sets each and saves the store once.
    static void Store(const Entries& entries);
    // The stamped record and its digest, as SaveData stores them.
    static Entries RecordEntries();
    static void LoadRecord();
    static void LoadBestResults();
    static void StartNewRecord();
    static void LoadUnencoded(const std::string& raw);
    static void LoadEncoded(const std::string& raw);
    static bool DigestMatches(std::string_view json);
    static void TakeLevelFromSecondCopy();
    static void StampDateIfMissing();
};

}  // namespace Game
