// Global game state and the player's saved progress: loading, checking and saving the record.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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

    // ---- a level's life: select, complete, unlock the next, go to the next ----
    // The level grid picked `level` to play.
    static void SelectLevel(int level);
    // The current level was solved with `kept` of the `made` moves still on the board (the others
    // undone or taken back) against a shortest known solution of `shortest`: the kept moves earn the
    // stars; it becomes lastResult, and the level's best (stored at once) when it kept fewer moves.
    static void CompleteLevel(int made, int kept, int shortest);
    // A generated stage (not one of the levels) was solved: judged as a level is and shown as
    // lastResult; its own record keeps it (see DailyRecord), not the levels' best results.
    static const LevelResult& CompleteGeneratedStage(int made, int kept, int shortest);
    // After a win: when the level just won is the highest unlocked one, the next one unlocks and the
    // record is saved; replaying an older level unlocks nothing. False on the last of `totalLevels`
    // (there is no next level), which unlocks nothing either.
    static bool UnlockNextLevel(int totalLevels);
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
    static void RecordResult(int level, int made, int kept, int shortest);
    // The kept moves earn the stars; the result becomes lastResult.
    static const LevelResult& Judge(int made, int kept, int shortest);
    // The one writer of the engine preference store's progress keys: sets each and saves the store.
    static void Store(std::initializer_list<std::pair<std::string_view, std::string>> entries);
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
