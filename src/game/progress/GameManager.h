// Global game state and the player's saved progress: loading, checking and saving the record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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
    static DataSaveModule dataSave;
    static int currentLevel;  // 1-based; set by the level grid
    static GameState gameState;
    static LevelResults bestResults;               // loaded with the progress
    static std::optional<LevelResult> lastResult;  // the solve the win popup shows

    // Loads, checks or creates the record, and reads the best results; called once when the
    // definitions holder is created.
    static void LoadDataSave();
    // A level was solved in `moves` moves; its stage's shortest known solution takes `shortest`.
    // Becomes lastResult, and the level's best (stored at once) when it took fewer moves.
    static void RecordResult(int level, int moves, int shortest);
    // Stamps the record, writes it with its digest and saves the engine preference store.
    static void SaveData();
    // Holds the highest unlocked level within 1 ... levels (a record may name levels that do not
    // exist); nothing changes when there are no levels. Logged when it changes the level.
    static void HoldLevelMaxTo(int levels);
    // MD5 (RFC 1321) of the UTF-8 bytes, as 32 lower-case hexadecimal digits.
    static std::string Md5Sum(std::string_view strToEncrypt);

  private:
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
